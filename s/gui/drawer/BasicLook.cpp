/*
 * Hands out each default drawer from its pool through the one template fresh, which clears it on
 * the way out. Only the button gets more setup: its colour slots and the hover fill. The caller
 * receives the pooled pointer, or null.
 */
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

namespace {

// A drawer from its pool, cleared again now: a spare drawer was cleared when
// it was recycled, and the system's colours may have changed since.
template <class D>
D* fresh() {
  D* drawer = D::obtain();
  // When the pool gives nothing, the result is null, and every obtain function passes that on to
  // its caller.
  if (drawer != nullptr) drawer->clear();
  return drawer;
}

}  // namespace

IText* obtainText() {
  return fresh<text::win::Basic>();
}
IMenu* obtainMenu() {
  return fresh<menu::win::Basic>();
}
ICounter* obtainCounter() {
  return fresh<counter::win::Basic>();
}
IListBox* obtainListBox() {
  return fresh<listbox::win::Basic>();
}
IStatusBar* obtainStatusBar() {
  return fresh<statusbar::win::Basic>();
}
IGroupBox* obtainGroupBox() {
  return fresh<groupbox::win::Basic>();
}
IImage* obtainImage() {
  return fresh<image::win::Basic>();
}

// The thin drawers start in the system's colours; a button also gets the
// system's face as its fill and hover colour.
IButton* obtainButton() {
  // Colours are set after the clear, so these settings are what the caller receives; a null drawer
  // returns before any is set.
  auto* button = fresh<button::win::Thin>();
  if (button == nullptr) return nullptr;
  // Both line slots take the frame colour, so a latched button keeps the normal outline. Disabled
  // lines and the fill take the shadow colour, and hover takes the light colour.
  button->setColor(button::win::BUTTON_LINE, SystemColors::FRAME);
  button->setColor(button::win::BUTTON_LATCHED_LINE, SystemColors::FRAME);
  button->setColor(button::win::BUTTON_DISABLED_LINE, SystemColors::SHADOW);
  button->setColor(button::win::BUTTON_FILL, SystemColors::SHADOW);
  button->setColor(button::win::BUTTON_HOVER, SystemColors::LIGHT);
  button->setHoverFill(true);
  return button;
}

ICheckBox* obtainCheckBox() {
  return fresh<checkbox::win::Thin>();
}
IRadioButton* obtainRadioButton() {
  return fresh<radiobutton::win::Thin>();
}
ICombo* obtainCombo() {
  return fresh<combo::win::Thin>();
}
IScrollBar* obtainScrollBar() {
  return fresh<scrollbar::win::Thin>();
}
ISlider* obtainSlider() {
  return fresh<slider::win::Thin>();
}
IListHeader* obtainListHeader() {
  return fresh<listheader::win::Thin>();
}
ITabBox* obtainTabBox() {
  return fresh<tabbox::win::Thin>();
}
// The window frame is the thin window drawer, handed out as an IBorder.
IBorder* obtainWindow() {
  return fresh<window::win::Thin>();
}

}  // namespace s::gui::drawer::basic
