/*
 * Writes contact sheets of every theme in the "ThinWindow" skin family as PNG files, for a person
 * to inspect, and only when the TINTERY_DRAWER_SHOTS environment variable names a folder. One test
 * paints a panel of sample controls for each theme into skins.png. Another paints a pop-up menu
 * for each theme at scales 1 and 2 into menus-96.png and menus-192.png. Both lay the themes out in
 * a grid of 8 columns, with the column given by i % 8 and the row by i / 8. The tests assert only
 * that the DC was created and the PNG was written, not how anything looks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/drawer/DrawerFixture.h"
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
#include "s/gui/drawer/window/win/Thin.h"
#include "s/gui/win/Font.h"
#include "s/str/Utf.h"

// With TINTERY_DRAWER_SHOTS naming a folder, paints one panel of every
// control per "ThinWindow" theme into skins.png there, for looking at them.
namespace {

using namespace s::gui::drawer;
using s::gui::win::MemDC;

// The panel is 220×250 and sits in a 226×256 grid cell, which leaves a 6-pixel gap between panels.
void paintPanel(MemDC& dc, ISkin& skin, int left, int top) {
  constexpr int WIDTH = 220, HEIGHT = 250;
  auto font = s::thread::obtainOwned<s::gui::win::Font>();
  // Text is drawn in the theme's normal text colour, taken from its text drawer.
  font->setTextColor(skin.getText()->getColor(TEXT_NORMAL));
  skin.getWindow()->paint(dc, {left, top, left + WIDTH, top + HEIGHT});

  std::array<MenuTitle, 3> titles{MenuTitle{u"File", {}}, MenuTitle{u"View", {}},
                                  MenuTitle{u"Help", {}}};
  // The titles are measured before painting so that they carry their rects, the same order the
  // menu drawer's tests follow.
  skin.getMenu()->measure(dc, titles, *font, 6, 2, false);
  auto menuFont = s::thread::obtainOwned<s::gui::win::Font>();
  auto hoverFont = s::thread::obtainOwned<s::gui::win::Font>();
  // The menu drawer fills both fonts itself, so the bar uses the theme's own menu fonts rather
  // than the panel font.
  skin.getMenu()->copyFontsTo(*menuFont, *hoverFont);
  MenuBarLook bar;
  bar.titles = titles;
  bar.font = menuFont.get();
  bar.hoverFont = hoverFont.get();
  bar.horizontalMargin = 6;
  bar.verticalMargin = 2;
  bar.hot = 1;
  bar.lastRight = true;
  // The bar is 20 pixels high and inset 2 from the panel's edges. Title 1 is hot, and the last
  // title is aligned to the right.
  skin.getMenu()->paint(dc, {left + 2, top + 2, left + WIDTH - 2, top + 22}, bar);

  const int x = left + 8;
  int y = top + 26;
  // The same look is reused for each button, changing only the fields that differ: a plain button,
  // a latched one, a hovered one and a disabled one.
  ButtonLook button;
  button.text = u"Convert";
  button.font = font.get();
  skin.getButton()->paint(dc, {x, y, x + 70, y + 22}, button);
  button.text = u"#X";
  button.latched = true;
  skin.getButton()->paint(dc, {x + 76, y, x + 98, y + 22}, button);
  button.text = u"#Play";
  button.latched = false;
  button.state = LOOK_HOVER;
  skin.getButton()->paint(dc, {x + 104, y, x + 126, y + 22}, button);
  button.text = u"Off";
  button.state = LOOK_NORMAL;
  button.enabled = false;
  skin.getButton()->paint(dc, {x + 132, y, x + 200, y + 22}, button);

  y += 28;
  CheckLook check;
  check.text = u"Hue";
  check.font = font.get();
  check.checked = true;
  skin.getCheckBox()->paint(dc, {x, y, x + 90, y + 18}, check);
  skin.getRadioButton()->paint(dc, {x + 100, y, x + 200, y + 18}, check);
  y += 22;
  ComboLook combo;
  combo.text = u"Brightness";
  combo.font = font.get();
  skin.getCombo()->paint(dc, {x, y, x + 120, y + 22}, combo);
  y += 28;
  SliderLook slider;
  slider.position = 40;
  slider.limitMode = true;
  slider.limit = 80;
  skin.getSlider()->paint(dc, {x, y, x + 150, y + 18}, slider);
  ScrollLook scroll;
  scroll.maximum = 60;
  scroll.page = 40;
  scroll.position = 20;
  skin.getScrollBar()->paint(dc, {x + 185, top + 80, x + 201, top + 200}, scroll);
  y += 24;
  const s::gui::TextSize title = dc.measureText(u"Options", *font);
  // The measured title width and height are passed to the group box, and its top edge is moved
  // down by half the title height.
  skin.getGroupBox()->paint(dc, {x, y + title.height / 2, x + 170, y + 60}, u"Options", *font,
                            title.width, title.height, true);
  skin.getListHeader()->paintColumn(dc, {x + 6, y + 16, x + 90, y + 34}, u"Name", *font,
                                    LOOK_NORMAL, SORT_UP);
  // The list header and list item are placed inside the group box drawn just above.
  skin.getListBox()->paintItem(dc, {x + 6, y + 34, x + 160, y + 46}, u"one", *font, 0, true, false);
  y += 66;
  std::array<TabTitle, 2> tabs{TabTitle{u"Hue", {}}, TabTitle{u"Saturation", {}}};
  skin.getTabBox()->measure(dc, tabs, *font);
  skin.getTabBox()->paint(dc, {x, y, x + 170, y + 50}, tabs, 1, *font);
  skin.getCounter()->paint(dc, {x, top + HEIGHT - 34, x + 170, top + HEIGHT - 24}, 0, 100, 60);
  // The status bar and its grip share the bottom 17 rows of the panel.
  skin.getStatusBar()->paint(dc, {left + 1, top + HEIGHT - 18, left + WIDTH - 1, top + HEIGHT - 1});
  skin.getStatusBar()->paintGrip(dc,
                                 {left + 1, top + HEIGHT - 18, left + WIDTH - 1, top + HEIGHT - 1});
}

// Skipped unless the environment variable is set, so ordinary runs write no files.
TEST(SkinSheet, EveryControlInEveryThemeForLookingAt) {
  const char* folder = std::getenv("TINTERY_DRAWER_SHOTS");
  if (folder == nullptr) GTEST_SKIP() << "TINTERY_DRAWER_SHOTS not set";
  auto skinner = s::thread::own(Skinner::createSkinner(u"ThinWindow"));
  MemDC dc;
  // The sheet holds 8 by 2 cells, room for 16 themes, and the ThinWindow family registers 16.
  ASSERT_TRUE(dc.create(8 * 226, 2 * 256));
  for (int i = 0; i < skinner->getThemeCount(); ++i)
    paintPanel(dc, *skinner->getTheme(i), (i % 8) * 226, (i / 8) * 256);
  const auto path = std::filesystem::path(folder) / "skins.png";
  // Any earlier sheet is deleted first, so a failed write cannot leave an old image in its place.
  std::filesystem::remove(path);
  // The path is handed to writePng as a UTF-16 string.
  EXPECT_TRUE(dc.writePng(s::str::utf8ToUtf16(path.string())));
}

// A pop-up menu in a theme's colours: the window's background and frame,
// then the menu drawer's items (checked, hot with a sub-menu, a separator,
// greyed).
void paintPopup(MemDC& dc, ISkin& skin, int left, int top) {
  // Two passes are made over the same items. The first finds the widest item and the total height,
  // and the second paints each item at its own height with that common width.
  IMenu& menu = *skin.getMenu();
  auto font = s::thread::obtainOwned<Font>();
  auto hoverFont = s::thread::obtainOwned<Font>();
  menu.copyFontsTo(*font, *hoverFont);
  const Color background = skin.getWindow()->getColor(window::win::WINDOW_BACKGROUND);
  struct Item {
    std::u16string_view text;
    bool separator, checked, enabled, hot, subMenu;
  };
  const Item items[] = {{u"Keep on top", false, true, true, false, false},
                        {u"Language", false, false, true, true, true},
                        {u"", true, false, true, false, false},
                        {u"Translate? (online)", false, false, false, false, false},
                        {u"About", false, false, true, false, false}};
  int width = 0;
  int height = 0;
  for (const Item& item : items) {
    // The braced values follow MenuItemLook's member order, from text and the two fonts through
    // background to the five flags.
    MenuItemLook look{item.text,    font.get(),   hoverFont.get(), background,  item.separator,
                      item.checked, item.enabled, item.hot,        item.subMenu};
    const MenuItemSize size = menu.measureItem(dc, look);
    width = std::max(width, size.width);
    height += size.height;
  }
  dc.fillRect({left, top, width + 2, height + 2}, background);
  dc.drawFrame({left, top, width + 2, height + 2},
               skin.getWindow()->getColor(window::win::WINDOW_FRAME));
  // Painting starts one pixel inside the frame on the top and left sides.
  int y = top + 1;
  for (const Item& item : items) {
    MenuItemLook look{item.text,    font.get(),   hoverFont.get(), background,  item.separator,
                      item.checked, item.enabled, item.hot,        item.subMenu};
    const int itemHeight = menu.measureItem(dc, look).height;
    menu.paintItem(dc, {left + 1, y, left + 1 + width, y + itemHeight}, look);
    y += itemHeight;
  }
}

// Pop-up menus of every theme, at 96 dpi and at twice that, for looking at.
TEST(SkinSheet, PopupMenusInEveryThemeForLookingAt) {
  const char* folder = std::getenv("TINTERY_DRAWER_SHOTS");
  if (folder == nullptr) GTEST_SKIP() << "TINTERY_DRAWER_SHOTS not set";
  auto skinner = s::thread::own(Skinner::createSkinner(u"ThinWindow"));
  // Each scale gets its own DC, sized in device pixels. setScale lets all drawing below keep the
  // logical coordinates of a 1600×280 sheet.
  for (const int scale : {1, 2}) {
    MemDC dc;
    ASSERT_TRUE(dc.create(scale * 8 * 200, scale * 2 * 140));
    dc.setScale(scale);
    // A mid-grey backdrop sets each pop-up's own background and frame apart.
    dc.fillRect({0, 0, 8 * 200, 2 * 140}, s::gui::native::rgb(128, 128, 128));
    for (int i = 0; i < skinner->getThemeCount(); ++i)
      paintPopup(dc, *skinner->getTheme(i), (i % 8) * 200 + 10, (i / 8) * 140 + 10);
    const auto path =
        std::filesystem::path(folder) / ("menus-" + std::to_string(96 * scale) + ".png");
    std::filesystem::remove(path);
    EXPECT_TRUE(dc.writePng(s::str::utf8ToUtf16(path.string())));
  }
}

}  // namespace
