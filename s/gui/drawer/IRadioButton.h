#pragma once

#include "s/gui/drawer/ICheckBox.h"

namespace s::gui::drawer {

// Radio buttons: a round mark, a dot when checked, the text beside it. Slots
// and text colours as for check boxes.
class IRadioButton : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IRadioButton";

  virtual void paint(IDrawContext& dc, const DrawRect& rect, const CheckLook& look) = 0;
  virtual DrawRect getMarkRect(const DrawRect& rect) const = 0;
};

}  // namespace s::gui::drawer
