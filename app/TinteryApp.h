#pragma once

#include <functional>
#include <ostream>

namespace s::gui::native {
class INativeToolkit;
}

namespace tintery::app {

// Exit statuses of the program.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_NO_DISPLAY = 1;

// The program's start-up and shut-down: the program's base (language pack,
// settings, skins), the main window's record, the colour-variant window
// shown until it closes, then everything released in reverse order. Files
// given on the command line are converted as if they had been dropped.
int runTintery(int argc, const char* const* argv, std::ostream& err,
               const std::function<s::gui::native::INativeToolkit&()>& openToolkit);

}  // namespace tintery::app
