/*
 * Each setter stores the value and bumps the revision only when it differs; clear bumps it every
 * time, even when the values are already the defaults.
 */
#include "s/gui/win/Font.h"

namespace s::gui::win {

void Font::clear() {
  values_ = FontValues{};
  ++revision_;
}

void Font::setValues(const FontValues& values) {
  if (values_ == values) return;
  values_ = values;
  ++revision_;
}

void Font::setFaceName(std::u16string_view faceName) {
  if (values_.faceName == faceName) return;
  values_.faceName = faceName;
  ++revision_;
}

}  // namespace s::gui::win
