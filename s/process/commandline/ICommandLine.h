#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace s::process::commandline {

// The parameters the process was started with, in order. A parameter given
// as a switch ("-x", "--name") is kept with one leading "-" ("-x", "-name").
class ICommandLine {
 public:
  virtual ~ICommandLine() = default;
  virtual std::int32_t getCount() const = 0;
  // Empty for an index out of range.
  virtual std::u16string_view get(std::int32_t index) const = 0;
  virtual bool isSwitch(std::int32_t index) const = 0;
  bool hasParameters() const { return getCount() > 0; }
};

}  // namespace s::process::commandline
