#pragma once

#include "s/gui/drawer/IRadioButton.h"
#include "s/gui/drawer/TextHolder.h"
#include "s/gui/drawer/checkbox/win/Thin.h"

namespace s::gui::drawer::radiobutton::win {

// A one-pixel round mark (an octagon on a 12 x 12 grid; a second ring while
// hovered or pressed) with a filled dot when checked; the text as for check
// boxes.
class Thin final : public TextDrawerOwner<Thin, IRadioButton, CHECK_COLOR_SLOTS> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_radiobutton_win_Thin";

  Thin() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, const CheckLook& look) override;
  DrawRect getMarkRect(const DrawRect& rect) const override { return checkMarkRect(rect); }
};

}  // namespace s::gui::drawer::radiobutton::win
