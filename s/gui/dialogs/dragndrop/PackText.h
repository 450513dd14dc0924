#pragma once

#include <cstdint>
#include <string_view>

#include "s/lang/Localizer.h"

namespace s::gui::dialogs::dragndrop {

// Text `id` of the language pack when it has a non-empty one, else the
// English words the program carries for it.
inline std::u16string_view packTextOr(lang::Localizer* texts, std::int32_t id,
                                      std::u16string_view english) {
  if (texts != nullptr && texts->hasText(id) && !texts->getText(id).empty()) {
    return texts->getText(id);
  }
  return english;
}

}  // namespace s::gui::dialogs::dragndrop
