#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <vector>

#include "s/gui/native/NativeWindow.h"

// A top-level window's icon as the window manager reads it.
namespace s::gui::native::x11 {

// The items of _NET_WM_ICON (CARDINAL, format 32) for the usable pictures:
// width, height, then the pixels row by row, for each picture in turn. Xlib
// takes format 32 data as longs, one item each, whatever the size of long.
// A picture that would take the items past `maxItems` is left out (one
// request carries the property).
std::vector<unsigned long> netWmIconItems(const std::vector<IconPicture>& pictures,
                                          std::size_t maxItems);

// Writes _NET_WM_ICON, or deletes it when no picture is usable.
void setWindowIcon(Display* display, Window window, Atom netWmIcon,
                   const std::vector<IconPicture>& pictures);

}  // namespace s::gui::native::x11
