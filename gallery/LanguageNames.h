#pragma once

#include <string>
#include <vector>

namespace tintery::gallery {

// Every language's own name from the language pack compiled into the
// program, in the pack's order; empty when the pack cannot be read.
std::vector<std::u16string> languageTrueNames();

}  // namespace tintery::gallery
