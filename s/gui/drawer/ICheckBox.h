#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/drawer/IButton.h"

namespace s::gui::drawer {

// What a check box or radio button hands its drawer when it paints.
struct CheckLook {
  std::int32_t state = LOOK_NORMAL;
  std::u16string_view text;
  const Font* font = nullptr;
  bool enabled = true;
  bool checked = false;
  std::int32_t align = ALIGN_LEFT | ALIGN_MIDDLE;
};

// Check boxes: a square box, the check mark when checked, the text beside it.
// Slot 0 is the box's line colour, slot 1 the mark; the text drawer writes
// the text in the font's colour, or in its dim colour when disabled.
class ICheckBox : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_ICheckBox";

  virtual void paint(IDrawContext& dc, const DrawRect& rect, const CheckLook& look) = 0;
  // Where the box goes in the control's rectangle.
  virtual DrawRect getMarkRect(const DrawRect& rect) const = 0;
};

}  // namespace s::gui::drawer
