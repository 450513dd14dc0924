/*
 * Splits the process arguments into parameters, each kept in three parallel vectors or lists: the
 * UTF-16 text, a switch flag, and, for non-switches, the raw bytes as a file. A first "--" ends
 * switch detection.
 */
#include "s/process/commandline/win/CommandLine.h"

#include "s/str/Utf.h"

namespace s::process::commandline::win {

CommandLine::CommandLine(int argc, const char* const* argv) {
  bool filesOnly = false;
  // Starts at 1 to skip the program's own name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view parameter = argv[i] != nullptr ? argv[i] : "";
    // Only the first "--" is consumed. A later one is stored as a file.
    if (!filesOnly && parameter == "--") {
      filesOnly = true;
      continue;
    }
    // A lone "-" is a file. "---x" strips one dash to give "--x" and is stored as "--x".
    const bool isSwitch = !filesOnly && parameter.size() > 1 && parameter[0] == '-';
    if (isSwitch) {
      // "--name" and "-name" are the same switch.
      std::string_view name = parameter.substr(1);
      if (name.size() > 1 && name[0] == '-') name.remove_prefix(1);
      parameters_.push_back(u"-" + str::nativeToUtf16(name));
    } else {
      parameters_.push_back(str::nativeToUtf16(parameter));
      files_.emplace_back(parameter);
    }
    switches_.push_back(isSwitch);
  }
}

std::u16string_view CommandLine::get(std::int32_t index) const {
  // Negative indexes also get the empty view.
  if (index < 0 || index >= getCount()) return {};
  return parameters_[static_cast<std::size_t>(index)];
}

bool CommandLine::isSwitch(std::int32_t index) const {
  return index >= 0 && index < getCount() && switches_[static_cast<std::size_t>(index)];
}

}  // namespace s::process::commandline::win
