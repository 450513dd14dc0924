#pragma once

#include "s/gui/drawer/ICheckBox.h"
#include "s/gui/drawer/TextHolder.h"

namespace s::gui::drawer {

// Colour slots of check-box and radio-button drawers.
enum CheckColorSlot : std::int32_t { CHECK_LINE = 0, CHECK_MARK = 1, CHECK_COLOR_SLOTS = 2 };

// The square or round mark of a check control: 13 pixels (less when the
// control is lower), at the left, centred vertically.
DrawRect checkMarkRect(const DrawRect& rect);

}  // namespace s::gui::drawer

namespace s::gui::drawer::checkbox::win {

// A one-pixel box (a second ring while hovered or pressed) with the check
// glyph inside when checked; the text 4 pixels to the right of the box.
class Thin final : public TextDrawerOwner<Thin, ICheckBox, CHECK_COLOR_SLOTS> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_checkbox_win_Thin";

  Thin() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, const CheckLook& look) override;
  DrawRect getMarkRect(const DrawRect& rect) const override { return checkMarkRect(rect); }
};

}  // namespace s::gui::drawer::checkbox::win
