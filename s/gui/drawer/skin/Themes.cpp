/*
 * Builds the two kinds of skin from a colour theme. Each builder first passes the theme through
 * readable, so text colours that barely contrast with their fills become black or white. It then
 * obtains the skin and fills each drawer slot with a fresh drawer: colored sets its colour slots
 * in order, textColors adjusts its text drawer, and colorButton colours buttons. The menu drawer's
 * own button drawer gets the same button colours as the skin's button. The caller receives the
 * skin, or null when the skin cannot be obtained.
 */
#include "s/gui/drawer/skin/Themes.h"

#include "s/gui/drawer/button/win/Thin.h"
#include "s/gui/drawer/checkbox/win/Thin.h"
#include "s/gui/drawer/combo/win/Thin.h"
#include "s/gui/drawer/counter/win/Basic.h"
#include "s/gui/drawer/groupbox/win/Thin.h"
#include "s/gui/drawer/listbox/win/Thin.h"
#include "s/gui/drawer/listheader/win/Thin.h"
#include "s/gui/drawer/menu/win/Basic.h"
#include "s/gui/drawer/radiobutton/win/Thin.h"
#include "s/gui/drawer/scrollbar/win/Thin.h"
#include "s/gui/drawer/skin/Contrast.h"
#include "s/gui/drawer/skin/Skins.h"
#include "s/gui/drawer/slider/win/Thin.h"
#include "s/gui/drawer/statusbar/win/Thin.h"
#include "s/gui/drawer/tabbox/win/Thin.h"
#include "s/gui/drawer/text/win/Basic.h"
#include "s/gui/drawer/window/win/Thin.h"

namespace s::gui::drawer::skin {

namespace {

// A fresh drawer with its colour slots set in order.
template <class D>
D* colored(std::initializer_list<Color> colors) {
  // Returns null when no drawer can be obtained; the skin is then given null for that slot.
  D* drawer = D::obtain();
  if (drawer == nullptr) return nullptr;
  // Slots are numbered from 0 in list order. An empty list keeps all of the drawer's defaults, and
  // slots past the end of the list are left alone.
  std::int32_t slot = 0;
  for (Color color : colors)
    drawer->setColor(slot++, color);
  return drawer;
}

// Sets text colour slots of a drawer's text drawer (when it has one).
void textColors(IDrawer* drawer, std::initializer_list<std::pair<std::int32_t, Color>> colors) {
  // A null drawer and a drawer without a text drawer are both skipped.
  IText* text = drawer != nullptr ? drawer->getTextDrawer() : nullptr;
  if (text == nullptr) return;
  for (const auto& [slot, color] : colors)
    text->setColor(slot, color);
}

// The button colours shared by the skin's button drawer and the menu's
// single-button drawer.
void colorButton(button::win::Thin* button, const ThinWindowTheme& t) {
  if (button == nullptr) return;
  button->setColor(button::win::BUTTON_LINE, t[TW_LINE]);
  button->setColor(button::win::BUTTON_LATCHED_LINE, t[TW_LINE]);
  button->setColor(button::win::BUTTON_DISABLED_LINE, t[TW_DIM]);
  button->setColor(button::win::BUTTON_FILL, t[TW_HIGHLIGHT]);
  // Both of the button's text drawers get the same colours; a missing one is skipped.
  for (IText* text : {button->getTextDrawer(), button->getSecondTextDrawer()}) {
    if (text == nullptr) continue;
    text->setColor(TEXT_NORMAL, t[TW_TEXT]);
    text->setColor(TEXT_DIM, t[TW_DIM]);
    text->setColor(TEXT_ON_FILL, t[TW_HIGHLIGHT_TEXT]);
  }
  button->setPressOffset(true);
}

// The plain theme sets only the two line colours and the normal text; every other button colour
// keeps its default.
void colorButton(button::win::Thin* button, const ThinTheme& t) {
  if (button == nullptr) return;
  button->setColor(button::win::BUTTON_LINE, t.line);
  button->setColor(button::win::BUTTON_LATCHED_LINE, t.line);
  for (IText* text : {button->getTextDrawer(), button->getSecondTextDrawer()})
    if (text != nullptr) text->setColor(TEXT_NORMAL, t.text);
}

// Colour slots 0, 1 and 2 are the menu text, hover fill and hover text. With hover fill off, bar
// titles are never filled. The fill slot still colours hot pop-up items, because paintItem fills
// them whatever the flag says.
menu::win::Basic* menuDrawer(Color text, Color hoverFill, Color hoverText) {
  auto* menu = colored<menu::win::Basic>({text, hoverFill, hoverText});
  if (menu == nullptr) return nullptr;
  menu->setHoverFill(false);
  menu->setPressOffset(true);
  return menu;
}

// The theme with every text colour that barely contrasts with the fill it is
// written on replaced by black or white.
ThinWindowTheme readable(const ThinWindowTheme& theme) {
  ThinWindowTheme t = theme;
  auto fix = [&](ThinWindowSlot text, ThinWindowSlot fill) {
    // Each result is written to colors at one below the slot number and read from the unchanged
    // input, so each pair is judged against the original fill.
    t.colors[text - 1] = readableOn(theme[text], theme[fill]);
  };
  fix(TW_TEXT, TW_BACKGROUND);
  fix(TW_HIGHLIGHT_TEXT, TW_HIGHLIGHT);
  fix(TW_LIST_TEXT, TW_LIST_BACKGROUND);
  return t;
}

ThinTheme readable(const ThinTheme& theme) {
  ThinTheme t = theme;
  t.text = readableOn(theme.text, theme.background);
  return t;
}

}  // namespace

ThinWindowTheme readableTheme(const ThinWindowTheme& theme) {
  return readable(theme);
}
ThinTheme readableTheme(const ThinTheme& theme) {
  return readable(theme);
}

ThinWindow* buildThinWindowSkin(const ThinWindowTheme& table) {
  // Every drawer below takes its colours from this adjusted copy, not from the table passed in.
  const ThinWindowTheme t = readable(table);
  ThinWindow* skin = ThinWindow::obtain();
  // A failure here returns before any drawer is obtained.
  if (skin == nullptr) return nullptr;
  skin->setName(t.name);
  skin->setWindow(colored<window::win::Thin>({t[TW_FRAME], t[TW_BACKGROUND]}));

  auto* button = button::win::Thin::obtain();
  colorButton(button, t);
  skin->setButton(button);

  // This drawer's colours are set by slot name, so the list given to colored is empty.
  auto* text = colored<text::win::Basic>({});
  if (text != nullptr) {
    text->setColor(TEXT_FIELD, t[TW_BACKGROUND]);
    text->setColor(TEXT_DIM, t[TW_DIM]);
    text->setColor(TEXT_LINE, t[TW_LINE]);
    text->setColor(TEXT_NORMAL, t[TW_TEXT]);
    text->setColor(TEXT_CAPTION, t[TW_TEXT]);
    text->setColor(TEXT_FIELD2, t[TW_FIELD]);
  }
  skin->setText(text);

  skin->setScrollBar(colored<scrollbar::win::Thin>({t[TW_LINE], t[TW_THUMB]}));
  auto* checkBox = colored<checkbox::win::Thin>({t[TW_LINE], t[TW_TEXT]});
  textColors(checkBox, {{TEXT_NORMAL, t[TW_TEXT]}, {TEXT_DIM, t[TW_DIM]}});
  skin->setCheckBox(checkBox);
  auto* radioButton = colored<radiobutton::win::Thin>({t[TW_LINE], t[TW_TEXT]});
  textColors(radioButton, {{TEXT_NORMAL, t[TW_TEXT]}, {TEXT_DIM, t[TW_DIM]}});
  skin->setRadioButton(radioButton);
  auto* slider = colored<slider::win::Thin>({t[TW_LINE], t[TW_THUMB]});
  textColors(slider, {{TEXT_DIM, t[TW_DIM]}});
  skin->setSlider(slider);
  skin->setCounter(colored<counter::win::Basic>({t[TW_COUNTER], t[TW_COUNTER_MARK]}));
  // The header fills with the highlight colour, so its text takes the highlight text colour.
  auto* header = colored<listheader::win::Thin>({t[TW_LINE], t[TW_HIGHLIGHT]});
  textColors(header, {{TEXT_NORMAL, t[TW_HIGHLIGHT_TEXT]}});
  skin->setListHeader(header);
  skin->setListBox(
      colored<listbox::win::Thin>({t[TW_LIST_BACKGROUND], t[TW_LIST_TEXT], t[TW_HIGHLIGHT],
                                   t[TW_HIGHLIGHT_TEXT], t[TW_LIST_ALTERNATE]}));
  skin->setStatusBar(colored<statusbar::win::Thin>({t[TW_LINE]}));

  // The hover text is the background colour made readable on the line colour that fills hot items.
  auto* menu = menuDrawer(t[TW_TEXT], t[TW_LINE], readableOn(t[TW_BACKGROUND], t[TW_LINE]));
  if (menu != nullptr) colorButton(menu->getButtonDrawer(), t);
  skin->setMenu(menu);

  auto* groupBox = colored<groupbox::win::Thin>({t[TW_LINE]});
  textColors(groupBox, {{TEXT_CAPTION, t[TW_TEXT]}});
  skin->setGroupBox(groupBox);
  auto* combo = colored<combo::win::Thin>({t[TW_COMBO]});
  textColors(combo, {{TEXT_NORMAL, t[TW_TEXT]}});
  skin->setCombo(combo);
  auto* tabBox = colored<tabbox::win::Thin>({t[TW_LINE]});
  textColors(tabBox, {{TEXT_NORMAL, t[TW_TEXT]}});
  skin->setTabBox(tabBox);
  return skin;
}

Thin* buildThinSkin(const ThinTheme& table) {
  const ThinTheme t = readable(table);
  Thin* skin = Thin::obtain();
  if (skin == nullptr) return nullptr;
  skin->setName(t.name);
  skin->setWindow(colored<window::win::Thin>({t.line, t.background}));

  auto* button = button::win::Thin::obtain();
  colorButton(button, t);
  skin->setButton(button);

  // Slots 0 and 1 both take the text colour.
  auto* text = colored<text::win::Basic>({t.text, t.text});
  skin->setText(text);

  skin->setScrollBar(colored<scrollbar::win::Thin>({t.line, t.background}));
  auto* checkBox = colored<checkbox::win::Thin>({t.line, t.text});
  textColors(checkBox, {{TEXT_NORMAL, t.text}});
  skin->setCheckBox(checkBox);
  auto* radioButton = colored<radiobutton::win::Thin>({t.line, t.text});
  textColors(radioButton, {{TEXT_NORMAL, t.text}});
  skin->setRadioButton(radioButton);
  skin->setSlider(colored<slider::win::Thin>({t.line, t.thumb}));
  skin->setCounter(colored<counter::win::Basic>({t.counter, t.counterMark}));
  auto* header = colored<listheader::win::Thin>({t.line, t.background});
  textColors(header, {{TEXT_NORMAL, t.text}});
  skin->setListHeader(header);
  // Selected rows fill with the line colour and use the background as their text colour; slot 4
  // takes a fixed colour rather than one from the theme.
  skin->setListBox(colored<listbox::win::Thin>(
      {t.background, t.text, t.line, t.background, native::rgb(243, 243, 243)}));
  skin->setStatusBar(colored<statusbar::win::Thin>({t.line}));

  auto* menu = menuDrawer(t.text, t.line, readableOn(t.background, t.line));
  if (menu != nullptr) colorButton(menu->getButtonDrawer(), t);
  skin->setMenu(menu);

  auto* groupBox = colored<groupbox::win::Thin>({t.line});
  textColors(groupBox, {{TEXT_CAPTION, t.text}});
  skin->setGroupBox(groupBox);
  // Unlike the window-theme builder, this one leaves the combo and tab box text drawers at their
  // defaults.
  skin->setCombo(colored<combo::win::Thin>({t.line}));
  skin->setTabBox(colored<tabbox::win::Thin>({t.line}));
  return skin;
}

}  // namespace s::gui::drawer::skin
