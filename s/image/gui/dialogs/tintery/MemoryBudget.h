#pragma once

#include <cstdint>

namespace s::image::gui::dialogs::tintery {

// Bytes this process can still take without the system running out: the
// smallest of the memory the machine has available, what is left under the
// process's control group limit and what is left under its address-space
// limit, less a margin for everything else. -1 when none of these can be
// read.
std::int64_t availableMemory();

}  // namespace s::image::gui::dialogs::tintery
