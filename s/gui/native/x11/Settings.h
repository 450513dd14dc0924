#pragma once

#include <X11/Xlib.h>

namespace s::gui::native::x11 {

// Fills in native::systemSettings() from the user's X resources, where set:
//   Tintery.buttonFace, Tintery.inactiveCaptionText  (colour names or #rrggbb)
//   Tintery.wheelScrollLines                          (1 to 100)
// Values not set keep their defaults.
void readSystemSettings(Display* display);

}  // namespace s::gui::native::x11
