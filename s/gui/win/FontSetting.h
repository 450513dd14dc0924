#pragma once

#include <cstdint>
#include <string>

#include "s/gui/native/NativeWindow.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// The fields of a logical font with their defaults. `Font` holds them for a
// control and builds the native font from them; `FontSetting` keeps them as a
// plain record so that a font can be stored and restored.
struct FontValues {
  // "MS Shell Dlg 2" is the dialog face: the drawing layer shows it in the
  // system's sans-serif family. Other faces go to the font lookup as they are.
  std::u16string faceName = u"MS Shell Dlg 2";
  // Negative: character height in pixels (-13: 13 pixels). Positive: cell
  // height (ascent plus descent) in pixels. 0: the default, 13 pixels.
  std::int32_t height = -13;
  std::int32_t width = 0;
  // Angles in tenths of a degree.
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  // 100 (thin) to 900 (black); 400 normal, 700 bold, 0 the default (400).
  std::int32_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 1;
  std::uint8_t outPrecision = 1;
  std::uint8_t clipPrecision = 2;
  // 3: no anti-aliasing; anything else is drawn smoothed (5: ClearType).
  std::uint8_t quality = 5;
  std::uint8_t pitchAndFamily = 2;
  native::Color textColor = 0;
  // Backgrounds of controls that paint their text themselves.
  native::Color backColor = native::rgb(238, 238, 238);
  native::Color backColor2 = native::rgb(238, 238, 238);

  bool operator==(const FontValues&) const = default;
};

constexpr std::int32_t FONT_WEIGHT_NORMAL = 400;
constexpr std::int32_t FONT_WEIGHT_BOLD = 700;

class FontSetting final : public thread::PooledObject<FontSetting>, public FontValues {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_FontSetting";

  FontSetting() { clear(); }
  void clear() override { static_cast<FontValues&>(*this) = FontValues{}; }
};

}  // namespace s::gui::win
