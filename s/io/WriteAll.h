#pragma once

#include <cstddef>
#include <cstdint>

#include "s/io/IOutputStream.h"

namespace s::io {

// Hands every byte to the stream, however few it takes at a time; false as
// soon as a write fails or takes nothing.
inline bool writeAll(IOutputStream& stream, const void* bytes, std::size_t count) {
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  while (count > 0) {
    std::size_t taken = 0;
    if (!stream.write(at, count, &taken) || taken == 0 || taken > count) return false;
    at += taken;
    count -= taken;
  }
  return true;
}

}  // namespace s::io
