#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

class UiThread;
class X11Window;

// Paints a rectangle of a window now: the window's hook paints the whole
// client area into an off-screen MemDC (which starts in the button face
// colour), then the rectangle is copied to the window in one request.
void paintWindow(X11Window& window, const Rect& rect, bool erase);

// Copies the `rect` part of a picture of `width` x `height` pixels (32-bit
// words 0xAARRGGBB in the machine's byte order, `stride` bytes a row, colours
// premultiplied) to the same place in an X window of the default visual.
void copyPixelsToWindow(UiThread& thread, Window window, const std::uint8_t* pixels,
                        std::int32_t stride, std::int32_t width, std::int32_t height,
                        const Rect& rect);

}  // namespace s::gui::native::x11
