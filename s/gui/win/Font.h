/*
 * Holds one set of logical font values and a revision counter. Every single-field setter goes
 * through an equality check, so the revision moves only on a real change; clear is the exception
 * and always moves it. The constructor calls clear, so a new font starts at revision 1. Whole sets
 * are copied in through setValues (restore) and out through a slice assignment into a
 * FontSetting's FontValues base (store).
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "s/gui/win/FontSetting.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// A control's font. The drawing layer builds the native font from the values
// whenever it draws or measures with it; `getRevision` changes with every
// change of a value, so that a native layer keeping a built font knows when
// to build it again. Recycling destroys the font at once.
class Font final : public thread::PooledObject<Font> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_Font";
  static constexpr std::int32_t POOL_CAPACITY = 0;

  Font() { clear(); }
  void clear() override;

  const FontValues& getValues() const { return values_; }
  void setValues(const FontValues& values);
  // Passes the setting as its FontValues base, so restoring values equal to the current ones
  // leaves the revision alone.
  void restore(const FontSetting& setting) { setValues(setting); }
  // Overwrites only the FontValues base of the setting.
  void store(FontSetting& setting) const { static_cast<FontValues&>(setting) = values_; }
  std::uint32_t getRevision() const { return revision_; }

  const std::u16string& getFaceName() const { return values_.faceName; }
  void setFaceName(std::u16string_view faceName);
  std::int32_t getHeight() const { return values_.height; }
  void setHeight(std::int32_t height) { change(values_.height, height); }
  std::int32_t getWidth() const { return values_.width; }
  void setWidth(std::int32_t width) { change(values_.width, width); }
  std::int32_t getEscapement() const { return values_.escapement; }
  void setEscapement(std::int32_t escapement) { change(values_.escapement, escapement); }
  std::int32_t getOrientation() const { return values_.orientation; }
  void setOrientation(std::int32_t orientation) { change(values_.orientation, orientation); }
  std::int32_t getWeight() const { return values_.weight; }
  void setWeight(std::int32_t weight) { change(values_.weight, weight); }
  // Weight 600 reads as not bold, and so does weight 0. setBold(false) sets 400, so a weight of
  // 300 does not come back as 300.
  bool isBold() const { return values_.weight >= FONT_WEIGHT_BOLD; }
  void setBold(bool bold) { setWeight(bold ? FONT_WEIGHT_BOLD : FONT_WEIGHT_NORMAL); }
  bool isItalic() const { return values_.italic != 0; }
  // Any nonzero stored byte reads as true, but setting true stores 1: a font whose italic byte is
  // 2 changes to 1 and gets a new revision.
  void setItalic(bool italic) { change(values_.italic, std::uint8_t{italic}); }
  bool isUnderline() const { return values_.underline != 0; }
  void setUnderline(bool underline) { change(values_.underline, std::uint8_t{underline}); }
  bool isStrikeOut() const { return values_.strikeOut != 0; }
  void setStrikeOut(bool strikeOut) { change(values_.strikeOut, std::uint8_t{strikeOut}); }
  std::uint8_t getCharSet() const { return values_.charSet; }
  void setCharSet(std::uint8_t charSet) { change(values_.charSet, charSet); }
  std::uint8_t getOutPrecision() const { return values_.outPrecision; }
  void setOutPrecision(std::uint8_t precision) { change(values_.outPrecision, precision); }
  std::uint8_t getClipPrecision() const { return values_.clipPrecision; }
  void setClipPrecision(std::uint8_t precision) { change(values_.clipPrecision, precision); }
  std::uint8_t getQuality() const { return values_.quality; }
  void setQuality(std::uint8_t quality) { change(values_.quality, quality); }
  std::uint8_t getPitchAndFamily() const { return values_.pitchAndFamily; }
  void setPitchAndFamily(std::uint8_t pitchAndFamily) {
    change(values_.pitchAndFamily, pitchAndFamily);
  }
  native::Color getTextColor() const { return values_.textColor; }
  void setTextColor(native::Color color) { change(values_.textColor, color); }
  native::Color getBackColor() const { return values_.backColor; }
  void setBackColor(native::Color color) { change(values_.backColor, color); }
  native::Color getBackColor2() const { return values_.backColor2; }
  void setBackColor2(native::Color color) { change(values_.backColor2, color); }

 private:
  // Every single-field setter uses this: compare, assign, bump. The revision is unsigned, so after
  // 2^32 changes it wraps to 0.
  template <class T>
  void change(T& field, T value) {
    if (field == value) return;
    field = value;
    ++revision_;
  }

  FontValues values_;
  std::uint32_t revision_ = 0;
};

}  // namespace s::gui::win
