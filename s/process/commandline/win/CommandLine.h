#pragma once

#include <string>
#include <vector>

#include "s/process/commandline/ICommandLine.h"

namespace s::process::commandline::win {

// The command line of this process. Parameters keep their bytes: each one
// becomes UTF-16 through the file-name conversion, so a path that is not
// UTF-8 still names the same file when it goes back to the system.
class CommandLine final : public ICommandLine {
 public:
  CommandLine() = default;
  CommandLine(int argc, const char* const* argv);

  std::int32_t getCount() const override { return static_cast<std::int32_t>(parameters_.size()); }
  std::u16string_view get(std::int32_t index) const override;
  bool isSwitch(std::int32_t index) const override;

  // The parameters that are not switches (the files given), in order, as
  // the system's bytes. After a lone "--" every parameter counts as a file.
  const std::vector<std::string>& getFiles() const { return files_; }

 private:
  std::vector<std::u16string> parameters_;
  std::vector<bool> switches_;
  std::vector<std::string> files_;
};

}  // namespace s::process::commandline::win
