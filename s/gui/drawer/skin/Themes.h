#pragma once

#include <array>
#include <span>
#include <string_view>

#include "s/gui/drawer/DrawRect.h"

namespace s::gui::drawer::skin {

class Thin;
class ThinWindow;

// Colour slots of a "ThinWindow" theme, numbered as the theme table numbers
// them (1 to 15); `colors[slot - 1]` holds each.
enum ThinWindowSlot : std::int32_t {
  TW_BACKGROUND = 1,
  TW_FRAME = 2,
  TW_DIM = 3,
  TW_LINE = 4,
  TW_COMBO = 5,
  TW_TEXT = 6,
  TW_FIELD = 7,
  TW_THUMB = 8,
  TW_HIGHLIGHT = 9,
  TW_HIGHLIGHT_TEXT = 10,
  TW_LIST_BACKGROUND = 11,
  TW_LIST_TEXT = 12,
  TW_LIST_ALTERNATE = 13,
  TW_COUNTER = 14,
  TW_COUNTER_MARK = 15,
};

struct ThinWindowTheme {
  std::u16string_view name;
  std::array<Color, 15> colors;

  Color operator[](ThinWindowSlot slot) const { return colors[slot - 1]; }
};

struct ThinTheme {
  std::u16string_view name;
  Color background;
  Color line;
  Color text;
  Color thumb;
  Color counter;
  Color counterMark;
};

// The themes of the two families, in registration order.
std::span<const ThinWindowTheme> thinWindowThemes();
std::span<const ThinTheme> thinThemes();

// The colours a skin is built with: the table's, except that a text colour
// that barely contrasts with the fill it is written on becomes black or
// white, whichever reads better.
ThinWindowTheme readableTheme(const ThinWindowTheme& theme);
ThinTheme readableTheme(const ThinTheme& theme);

// A skin of the family named and coloured by the theme, every drawer obtained
// fresh from its pool; null when the skin cannot be had. The caller owns it.
ThinWindow* buildThinWindowSkin(const ThinWindowTheme& theme);
Thin* buildThinSkin(const ThinTheme& theme);

}  // namespace s::gui::drawer::skin
