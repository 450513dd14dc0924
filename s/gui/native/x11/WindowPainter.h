#pragma once

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

class X11Window;

// Paints a rectangle of a window now: the window's hook paints the whole
// client area into an off-screen MemDC (which starts in the button face
// colour), then the rectangle is copied to the window in one request.
void paintWindow(X11Window& window, const Rect& rect, bool erase);

}  // namespace s::gui::native::x11
