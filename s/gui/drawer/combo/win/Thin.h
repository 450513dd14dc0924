#pragma once

#include "s/gui/drawer/ICombo.h"
#include "s/gui/drawer/TextHolder.h"

namespace s::gui::drawer::combo::win {

// A one-pixel frame in slot 0 (raised while hovered, sunken while pressed or
// open), a drop-down arrow in a part of its own at the right, and the text.
class Thin final : public TextDrawerOwner<Thin, ICombo, 1> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_combo_win_Thin";
  // Width of the arrow part.
  static constexpr std::int32_t ARROW_WIDTH = 16;

  Thin() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, const ComboLook& look) override;
};

}  // namespace s::gui::drawer::combo::win
