#pragma once

#include <functional>
#include <string_view>

namespace s::gui::win::control {

// Opens a web address or a file with the desktop's default handler
// (xdg-open), started apart from this process so that it outlives it and
// leaves no child behind. False when the handler could not be started.
bool openWithDesktop(std::u16string_view target);

// Replaces what openWithDesktop does (tests record the targets instead of
// starting a browser); an empty function restores the desktop handler.
void setDesktopOpener(std::function<bool(std::u16string_view)> opener);

}  // namespace s::gui::win::control
