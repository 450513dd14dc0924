#pragma once

#include <string>
#include <string_view>

namespace s::gui::dialogs::dragndrop {

// The folder that holds `path` (without a trailing "/"; "/" for a file in
// the root); empty when the path names no folder (empty, or a bare name).
std::u16string folderHolding(std::u16string_view path);

// Whether variant folders can be made in `folder`: an existing folder must
// be readable, writable and searchable by this process; a missing one is
// accepted when its parent folder is.
bool canWriteInto(std::u16string_view folder);

// The message shown when a batch's folder is refused: `message`, then a
// carriage return and line feed and the folder in double quotes (nothing
// of the folder when it is empty).
std::u16string folderMessage(std::u16string_view message, std::u16string_view folder);

}  // namespace s::gui::dialogs::dragndrop
