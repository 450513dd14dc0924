#pragma once

#include <X11/Xlib.h>

#include "s/gui/native/x11/Atoms.h"

// Hints a top-level window gives the window manager, and what the running
// manager says it can do.
namespace s::gui::native::x11 {

// The manager's frame around the window, or none (_MOTIF_WM_HINTS with no
// decorations; removed when decorated).
void setDecorated(Display* display, Window window, const Atoms& atoms, bool decorated);

// PMinSize of WM_NORMAL_HINTS, the other size hints kept; 0, 0 removes it.
void setMinimumSize(Display* display, Window window, int width, int height);

// Whether a running EWMH window manager lists `feature` in _NET_SUPPORTED.
// The manager is running when the root's _NET_SUPPORTING_WM_CHECK names a
// window that names itself the same way: a manager that died leaves its
// root properties behind, but not that window.
bool windowManagerSupports(Display* display, Window root, const Atoms& atoms, Atom feature);

}  // namespace s::gui::native::x11
