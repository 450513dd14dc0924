#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/IComponent.h"
#include "s/gui/native/NativeWindow.h"

namespace s::gui {

namespace win {
class Font;
}

// A control that writes a text in a font of its own. Every font setter
// applies the font at once and lays the control out again.
class ITextControl : public IComponent {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_ITextControl";

  // The control's normal font.
  virtual win::Font& getFont() = 0;
  virtual std::int32_t getFontHeight() const = 0;
  virtual void setFontHeight(std::int32_t height) = 0;
  virtual std::int32_t getFontWidth() const = 0;
  virtual void setFontWidth(std::int32_t width) = 0;
  virtual std::int32_t getFontEscapement() const = 0;
  virtual void setFontEscapement(std::int32_t escapement) = 0;
  virtual std::int32_t getFontWeight() const = 0;
  virtual void setFontWeight(std::int32_t weight) = 0;
  virtual bool isFontItalic() const = 0;
  virtual void setFontItalic(bool on) = 0;
  virtual bool isFontUnderline() const = 0;
  virtual void setFontUnderline(bool on) = 0;
  virtual bool isFontStrikeOut() const = 0;
  virtual void setFontStrikeOut(bool on) = 0;
  virtual std::uint8_t getFontCharSet() const = 0;
  virtual void setFontCharSet(std::uint8_t charSet) = 0;
  virtual std::uint8_t getFontOutPrecision() const = 0;
  virtual void setFontOutPrecision(std::uint8_t precision) = 0;
  virtual std::uint8_t getFontClipPrecision() const = 0;
  virtual void setFontClipPrecision(std::uint8_t precision) = 0;
  virtual std::uint8_t getFontQuality() const = 0;
  virtual void setFontQuality(std::uint8_t quality) = 0;
  virtual std::uint8_t getFontPitchAndFamily() const = 0;
  virtual void setFontPitchAndFamily(std::uint8_t pitchAndFamily) = 0;
  virtual std::u16string_view getFontFaceName() const = 0;
  virtual void setFontFaceName(std::u16string_view faceName) = 0;
  virtual native::Color getFontTextColor() const = 0;
  virtual void setFontTextColor(native::Color color) = 0;
  // Weight 700 when on, 400 when off.
  virtual void setBold(bool on) = 0;
  virtual bool isBold() const = 0;

  // The text: literal (text id -1) or the localizer's text `textId`, fetched
  // again after every language change.
  virtual void setText(std::u16string_view text) = 0;
  virtual void setTextId(std::int32_t textId) = 0;
  virtual std::u16string_view getText() const = 0;
  virtual std::int32_t getTextId() const = 0;
};

}  // namespace s::gui
