/*
 * Builds every theme of the "ThinWindow" and "Thin" skin families and checks each drawer's colour
 * slots and text colours against the rows in ThemeRows, passing table text colours through the
 * same contrast rule the skins are expected to apply. Small helpers turn table Rgb values into
 * native colours, compute luminance and contrast ratios, and compare a drawer's slots in order.
 * One check paints the window drawer into a memory context and samples pixels from it. Further
 * tests pin the counter mark colour per theme, check that a menu copies its whole font settings
 * into two fonts, and check that every text drawn on a fill reads at 3:1 or as well as black or
 * white can.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/drawer/DrawerFixture.h"
#include "gui/drawer/ThemeRows.h"
#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/IButton.h"
#include "s/gui/drawer/ICheckBox.h"
#include "s/gui/drawer/ICombo.h"
#include "s/gui/drawer/ICounter.h"
#include "s/gui/drawer/IGroupBox.h"
#include "s/gui/drawer/IListBox.h"
#include "s/gui/drawer/IListHeader.h"
#include "s/gui/drawer/IMenu.h"
#include "s/gui/drawer/IRadioButton.h"
#include "s/gui/drawer/IScrollBar.h"
#include "s/gui/drawer/ISlider.h"
#include "s/gui/drawer/IStatusBar.h"
#include "s/gui/drawer/ITabBox.h"
#include "s/gui/drawer/IText.h"
#include "s/gui/drawer/Skinner.h"
#include "s/gui/drawer/button/win/Thin.h"
#include "s/gui/drawer/menu/win/Basic.h"
#include "s/gui/win/FontSetting.h"

// Every drawer of every theme holds the colours the theme tables give it.
// The expected wiring is written out here from the tables' "given to"
// columns, independently of how the skins are built.
namespace {

using namespace s::gui::drawer;
using s::base::isA;
using s::thread::own;
using s::thread::Owned;
using tintery::test::Rgb;

// Builds the native colour through the same rgb call the drawers' colours are compared with, so
// each EXPECT_EQ compares like values.
Color toColor(Rgb c) {
  return s::gui::native::rgb(c.r, c.g, c.b);
}

// Casts each UTF-16 unit to one byte and stops at the terminating zero; ASCII theme names come
// through unchanged as trace labels.
std::string utf8(const char16_t* text) {
  std::string out;
  for (; *text != 0; ++text)
    out += static_cast<char>(*text);
  return out;
}

// Relative luminance and contrast as the readability guideline defines them.
double luminance(Rgb c) {
  // Linearises one 0–255 sRGB channel: 0 maps to 0 and 255 maps to 1, with a straight segment
  // below the 0.03928 threshold and a 2.4 power curve above it.
  auto channel = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  // The weights sum to 1, so white has luminance 1.0 and black has 0.0.
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  // The result does not depend on argument order and runs from 1 (equal colours) to 21 (black on
  // white: 1.05 / 0.05).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A text colour as the skins write it on `fill`: the table's when it
// contrasts 3:1 or more, else black or white, whichever contrasts more.
Rgb readable(Rgb text, Rgb fill) {
  // A table colour that already reaches 3:1 on the fill is kept as it is.
  if (contrast(text, fill) >= 3.0) return text;
  // On a tie, black wins because the comparison is >=.
  return contrast({0, 0, 0}, fill) >= contrast({255, 255, 255}, fill) ? Rgb{0, 0, 0}
                                                                       : Rgb{255, 255, 255};
}

// Expects the drawer's colour slots to hold `want` in order.
void expectSlots(const IDrawer* drawer, const char* what, std::initializer_list<Rgb> want) {
  // A failing ASSERT here returns only from this helper, and the trace attaches the drawer's name
  // to every failure reported inside it.
  SCOPED_TRACE(what);
  ASSERT_NE(drawer, nullptr);
  // Slots are numbered from 0 in the order of `want`; slots beyond the list's length are not
  // checked.
  int slot = 0;
  for (Rgb c : want) {
    EXPECT_EQ(drawer->getColor(slot), toColor(c)) << "slot " << slot;
    ++slot;
  }
}

// Checks a single slot of the drawer's text drawer; a missing text drawer stops the helper before
// it is dereferenced.
void expectText(const IDrawer* drawer, const char* what, std::int32_t slot, Rgb want) {
  SCOPED_TRACE(what);
  ASSERT_NE(drawer, nullptr);
  ASSERT_NE(drawer->getTextDrawer(), nullptr);
  EXPECT_EQ(drawer->getTextDrawer()->getColor(slot), toColor(want)) << "text slot " << slot;
}

// The window drawer paints its frame along the edge and its background inside.
void expectWindowPainted(IBorder* window, Rgb frame, Rgb background) {
  // prepare is given a 12 by 10 size and rgb(1, 2, 3); the opposite corners (0,0) and (11,9) must
  // then show the frame, and the centre (6,5) the background.
  s::gui::win::MemDC dc;
  tintery::test::prepare(dc, 12, 10, s::gui::native::rgb(1, 2, 3));
  window->paint(dc, {0, 0, 12, 10});
  EXPECT_EQ(tintery::test::colorAt(dc, 0, 0), toColor(frame));
  EXPECT_EQ(tintery::test::colorAt(dc, 11, 9), toColor(frame));
  EXPECT_EQ(tintery::test::colorAt(dc, 6, 5), toColor(background));
}

TEST(ThemeColors, EveryThinWindowDrawerHoldsItsTableColours) {
  Owned<Skinner> skinner = own(Skinner::createSkinner(u"ThinWindow"));
  // The theme count must equal the row count, so the running index below pairs row n with theme n.
  ASSERT_EQ(skinner->getThemeCount(), static_cast<int>(std::size(tintery::test::THIN_WINDOW_ROWS)));
  int index = 0;
  for (const auto& row : tintery::test::THIN_WINDOW_ROWS) {
    SCOPED_TRACE(utf8(row.name));
    // Themes are fetched by position and their names are checked against the row, so the table's
    // order must match the skinner's.
    ISkin* skin = skinner->getTheme(index++);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getName(), row.name);
    // Texts are written in readable colours: normal text on the
    // background, highlight text on the highlight, list text on the list.
    auto table = [&](int n) { return row.colors[n - 1]; };
    // Only the text columns 6, 10 and 12 are adjusted, against their fills in columns 1, 9 and 11;
    // every other column is used as written.
    auto c = [&](int n) {
      if (n == 6) return readable(table(6), table(1));
      if (n == 10) return readable(table(10), table(9));
      if (n == 12) return readable(table(12), table(11));
      return table(n);
    };
    // The menu's hover text is the background column made readable on the line column, which
    // serves as the hover fill.
    const Rgb menuHoverText = readable(table(1), table(4));

    // Frame (column 2) comes first and background (column 1) second, the same order the painted
    // pixels are checked in.
    expectSlots(skin->getWindow(), "window", {c(2), c(1)});
    expectWindowPainted(skin->getWindow(), c(2), c(1));

    // Line for enabled, disabled and latched buttons, then the fill.
    expectSlots(skin->getButton(), "button", {c(4), c(3), c(4), c(9)});
    // Normal, dim and on-fill text take columns 6, 3 and 10.
    expectText(skin->getButton(), "button", TEXT_NORMAL, c(6));
    expectText(skin->getButton(), "button", TEXT_DIM, c(3));
    expectText(skin->getButton(), "button", TEXT_ON_FILL, c(10));
    EXPECT_TRUE(skin->getButton()->isPressOffset());
    // Only the Thin button has a second text drawer; the ASSERT ends this test if a theme's button
    // is of another type.
    auto* thinButton = dynamic_cast<button::win::Thin*>(skin->getButton());
    ASSERT_NE(thinButton, nullptr);
    EXPECT_EQ(thinButton->getSecondTextDrawer()->getColor(TEXT_ON_FILL), toColor(c(10)));

    const IText* text = skin->getText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getColor(TEXT_FIELD), toColor(c(1)));
    EXPECT_EQ(text->getColor(TEXT_DIM), toColor(c(3)));
    EXPECT_EQ(text->getColor(TEXT_LINE), toColor(c(4)));
    EXPECT_EQ(text->getColor(TEXT_NORMAL), toColor(c(6)));
    EXPECT_EQ(text->getColor(TEXT_CAPTION), toColor(c(6)));
    EXPECT_EQ(text->getColor(TEXT_FIELD2), toColor(c(7)));

    expectSlots(skin->getScrollBar(), "scroll bar", {c(4), c(8)});
    expectSlots(skin->getCheckBox(), "check box", {c(4), c(6)});
    expectText(skin->getCheckBox(), "check box", TEXT_DIM, c(3));
    expectSlots(skin->getRadioButton(), "radio button", {c(4), c(6)});
    expectText(skin->getRadioButton(), "radio button", TEXT_DIM, c(3));
    expectSlots(skin->getSlider(), "slider", {c(4), c(8)});
    expectText(skin->getSlider(), "slider", TEXT_DIM, c(3));
    expectSlots(skin->getListHeader(), "list header", {c(4), c(9)});
    expectText(skin->getListHeader(), "list header", TEXT_NORMAL, c(10));
    // In order: list fill 11, list text 12, selection fill 9, selection text 10, then column 13.
    expectSlots(skin->getListBox(), "list box", {c(11), c(12), c(9), c(10), c(13)});
    expectSlots(skin->getStatusBar(), "status bar", {c(4)});
    // The two font settings must carry the same text colours as menu slots 0 and 2.
    expectSlots(skin->getMenu(), "menu", {c(6), c(4), menuHoverText});
    EXPECT_EQ(skin->getMenu()->getFontSetting(0).textColor, toColor(c(6)));
    EXPECT_EQ(skin->getMenu()->getFontSetting(1).textColor, toColor(menuHoverText));
    EXPECT_FALSE(skin->getMenu()->isHoverFill());
    EXPECT_TRUE(skin->getMenu()->isPressOffset());
    expectSlots(skin->getGroupBox(), "group box", {c(4)});
    expectText(skin->getGroupBox(), "group box", TEXT_CAPTION, c(6));
    expectSlots(skin->getCombo(), "combo", {c(5)});
    expectText(skin->getCombo(), "combo", TEXT_NORMAL, c(6));
    expectSlots(skin->getTabBox(), "tab box", {c(4)});
    expectText(skin->getTabBox(), "tab box", TEXT_NORMAL, c(6));
    expectSlots(skin->getCounter(), "counter", {c(14), c(15)});
  }
}

TEST(ThemeColors, EveryThinDrawerHoldsItsTableColours) {
  Owned<Skinner> skinner = own(Skinner::createSkinner(u"Thin"));
  // Thin rows give named fields rather than numbered columns; the same count and order rules
  // apply.
  ASSERT_EQ(skinner->getThemeCount(), static_cast<int>(std::size(tintery::test::THIN_ROWS)));
  int index = 0;
  for (const auto& row : tintery::test::THIN_ROWS) {
    SCOPED_TRACE(utf8(row.name));
    ISkin* skin = skinner->getTheme(index++);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getName(), row.name);
    // Every text-bearing slot below uses T, the row's text made readable on its background.
    const Rgb B = row.background, L = row.line, T = readable(row.text, row.background),
              H = row.thumb, C = row.counter, M = row.mark;

    expectSlots(skin->getWindow(), "window", {L, B});
    expectWindowPainted(skin->getWindow(), L, B);
    EXPECT_EQ(skin->getButton()->getColor(button::win::BUTTON_LINE), toColor(L));
    EXPECT_EQ(skin->getButton()->getColor(button::win::BUTTON_LATCHED_LINE), toColor(L));
    expectText(skin->getButton(), "button", TEXT_NORMAL, T);
    EXPECT_EQ(skin->getText()->getColor(TEXT_NORMAL), toColor(T));
    EXPECT_EQ(skin->getText()->getColor(TEXT_CAPTION), toColor(T));
    expectSlots(skin->getScrollBar(), "scroll bar", {L, B});
    expectSlots(skin->getCheckBox(), "check box", {L, T});
    expectSlots(skin->getRadioButton(), "radio button", {L, T});
    expectSlots(skin->getSlider(), "slider", {L, H});
    expectSlots(skin->getCounter(), "counter", {C, M});
    expectSlots(skin->getListHeader(), "list header", {L, B});
    expectText(skin->getListHeader(), "list header", TEXT_NORMAL, T);
    // The fifth list box slot is the fixed rgb(243, 243, 243) for every Thin theme.
    expectSlots(skin->getListBox(), "list box", {B, T, L, B, {243, 243, 243}});
    expectSlots(skin->getStatusBar(), "status bar", {L});
    // The hover text is the background made readable on the line colour, since the line colour is
    // the hover fill.
    expectSlots(skin->getMenu(), "menu", {T, L, readable(B, L)});
    EXPECT_FALSE(skin->getMenu()->isHoverFill());
    EXPECT_TRUE(skin->getMenu()->isPressOffset());
    expectSlots(skin->getGroupBox(), "group box", {L});
    expectText(skin->getGroupBox(), "group box", TEXT_CAPTION, T);
    expectSlots(skin->getCombo(), "combo", {L});
    expectSlots(skin->getTabBox(), "tab box", {L});
  }
}

// Each theme is selected by name and then read back through getCurrentTheme, which checks
// selectTheme as well as the colour in counter slot 1.
TEST(ThemeColors, OnlyClassicLgHasADarkCounterMark) {
  Owned<Skinner> skinner = own(Skinner::createSkinner(u"ThinWindow"));
  for (int i = 0; i < skinner->getThemeCount(); ++i) {
    skinner->selectTheme(skinner->getThemeName(i));
    const bool classic = skinner->getThemeName(i) == u"Classic LG";
    EXPECT_EQ(skinner->getCurrentTheme()->getCounter()->getColor(1),
              classic ? s::gui::native::rgb(25, 25, 25) : s::gui::native::rgb(255, 165, 0))
        << i;
  }
}

// Khaki is selected by name; the first font is made bold beforehand so the copy can be shown to
// replace more than its colour.
TEST(ThemeColors, MenuDrawersHandTheirFontSettingsToABar) {
  Owned<Skinner> skinner = own(Skinner::createSkinner(u"ThinWindow"));
  skinner->selectTheme(u"Khaki");
  IMenu* menu = skinner->getCurrentTheme()->getMenu();
  auto first = s::thread::obtainOwned<s::gui::win::Font>();
  auto second = s::thread::obtainOwned<s::gui::win::Font>();
  first->setBold(true);
  menu->copyFontsTo(*first, *second);
  // The two fonts receive the menu's first and second settings in that order.
  EXPECT_EQ(first->getTextColor(), s::gui::native::rgb(255, 255, 255));
  EXPECT_EQ(second->getTextColor(), s::gui::native::rgb(62, 92, 0));
  EXPECT_FALSE(first->isBold());  // the whole setting, not only its colour
}

// Nine themes wrote text on fills it barely stood out from (white on
// yellow at 1.6:1): every text a skin writes on a fill now reads at 3:1 or
// better, or as well as black or white can.
TEST(ThemeColors, EveryTextOnAFillIsReadable) {
  for (const char16_t* family : {u"ThinWindow", u"Thin"}) {
    Owned<Skinner> skinner = own(Skinner::createSkinner(family));
    for (int i = 0; i < skinner->getThemeCount(); ++i) {
      ISkin* skin = skinner->getTheme(i);
      SCOPED_TRACE(utf8(skin->getName().data()));
      // Reads red from the low byte, green from the next byte and blue from the third.
      auto fromColor = [](Color c) {
        return Rgb{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                   static_cast<int>((c >> 16) & 0xFF)};
      };
      // best can never fall below about 4.58, because black's and white's ratios meet where (L +
      // 0.05)² = 0.0525. The bar min(3, best) therefore always works out to 3.0.
      auto expectReadable = [&](Color text, Color fill, const char* what) {
        const double best = std::max(contrast({0, 0, 0}, fromColor(fill)),
                                     contrast({255, 255, 255}, fromColor(fill)));
        EXPECT_GE(contrast(fromColor(text), fromColor(fill)), std::min(3.0, best)) << what;
      };
      // Window slot 1 is the background, as the window checks above expect.
      const Color background = skin->getWindow()->getColor(1);
      expectReadable(skin->getText()->getColor(TEXT_NORMAL), background, "text");
      IMenu* menu = skin->getMenu();
      // Checks the menu's hover text against the menu's hover fill.
      expectReadable(menu->getColor(MENU_HOVER_TEXT), menu->getColor(MENU_HOVER_FILL), "menu");
      // Button, list header and list box pairs are checked only for the ThinWindow family.
      if (std::u16string_view(family) == u"ThinWindow") {
        const Color fill = skin->getButton()->getColor(button::win::BUTTON_FILL);
        expectReadable(skin->getButton()->getTextDrawer()->getColor(TEXT_ON_FILL), fill,
                       "pressed button");
        expectReadable(skin->getListHeader()->getTextDrawer()->getColor(TEXT_NORMAL),
                       skin->getListHeader()->getColor(1), "list header");
        // Slot 3 (selection text) is read on slot 2 (selection fill); the next check reads slot 1
        // (list text) on slot 0 (list fill).
        expectReadable(skin->getListBox()->getColor(3), skin->getListBox()->getColor(2),
                       "selected row");
        expectReadable(skin->getListBox()->getColor(1), skin->getListBox()->getColor(0),
                       "list");
      }
    }
  }
}

}  // namespace
