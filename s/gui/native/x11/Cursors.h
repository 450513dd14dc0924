#pragma once

#include <X11/Xlib.h>

#include <array>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

// The pointer shapes of one connection, made from the cursor font on first
// use and freed with the connection.
class Cursors {
 public:
  ::Cursor get(Display* display, native::Cursor shape);
  void free(Display* display);

 private:
  std::array<::Cursor, 8> cursors_{};
};

}  // namespace s::gui::native::x11
