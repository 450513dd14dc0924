#include "s/gui/drawer/BasicLook.h"

#include "s/gui/drawer/SystemColors.h"
#include "s/gui/drawer/button/win/Thin.h"
#include "s/gui/drawer/checkbox/win/Thin.h"
#include "s/gui/drawer/combo/win/Thin.h"
#include "s/gui/drawer/counter/win/Basic.h"
#include "s/gui/drawer/groupbox/win/Thin.h"
#include "s/gui/drawer/image/win/Basic.h"
#include "s/gui/drawer/listbox/win/Thin.h"
#include "s/gui/drawer/listheader/win/Thin.h"
#include "s/gui/drawer/menu/win/Basic.h"
#include "s/gui/drawer/radiobutton/win/Thin.h"
#include "s/gui/drawer/scrollbar/win/Thin.h"
#include "s/gui/drawer/slider/win/Thin.h"
#include "s/gui/drawer/statusbar/win/Thin.h"
#include "s/gui/drawer/tabbox/win/Thin.h"
#include "s/gui/drawer/text/win/Basic.h"
#include "s/gui/drawer/window/win/Thin.h"

namespace s::gui::drawer::basic {

IText* obtainText() {
  return text::win::Basic::obtain();
}
IMenu* obtainMenu() {
  return menu::win::Basic::obtain();
}
ICounter* obtainCounter() {
  return counter::win::Basic::obtain();
}
IListBox* obtainListBox() {
  return listbox::win::Basic::obtain();
}
IStatusBar* obtainStatusBar() {
  return statusbar::win::Basic::obtain();
}
IGroupBox* obtainGroupBox() {
  return groupbox::win::Basic::obtain();
}
IImage* obtainImage() {
  return image::win::Basic::obtain();
}

// The thin drawers start in the system's colours; a button also gets the
// system's face as its fill and hover colour.
IButton* obtainButton() {
  auto* button = button::win::Thin::obtain();
  if (button == nullptr) return nullptr;
  button->setColor(button::win::BUTTON_LINE, SystemColors::frame);
  button->setColor(button::win::BUTTON_LATCHED_LINE, SystemColors::frame);
  button->setColor(button::win::BUTTON_DISABLED_LINE, SystemColors::shadow);
  button->setColor(button::win::BUTTON_FILL, SystemColors::shadow);
  button->setColor(button::win::BUTTON_HOVER, SystemColors::light);
  button->setHoverFill(true);
  return button;
}

ICheckBox* obtainCheckBox() {
  return checkbox::win::Thin::obtain();
}
IRadioButton* obtainRadioButton() {
  return radiobutton::win::Thin::obtain();
}
ICombo* obtainCombo() {
  return combo::win::Thin::obtain();
}
IScrollBar* obtainScrollBar() {
  return scrollbar::win::Thin::obtain();
}
ISlider* obtainSlider() {
  return slider::win::Thin::obtain();
}
IListHeader* obtainListHeader() {
  return listheader::win::Thin::obtain();
}
ITabBox* obtainTabBox() {
  return tabbox::win::Thin::obtain();
}
IBorder* obtainWindow() {
  return window::win::Thin::obtain();
}

}  // namespace s::gui::drawer::basic
