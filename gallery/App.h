#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "s/gui/native/NativeWindow.h"

namespace tintery::gallery {

// Exit statuses.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;  // no display, or the picture cannot be written
constexpr int EXIT_USAGE = 2;

// The whole program after the program name: parses the arguments, builds the
// gallery with the chosen "ThinWindow" theme, then writes the screenshot or
// shows the window through the toolkit `openToolkit` gives (asked for only
// in window mode). Returns the exit status.
int runGallery(const std::vector<std::string_view>& arguments, std::ostream& out, std::ostream& err,
               const std::function<s::gui::native::INativeToolkit&()>& openToolkit);

}  // namespace tintery::gallery
