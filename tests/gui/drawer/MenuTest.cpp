/*
 * Tests the basic Windows menu drawer by painting into an in-memory DC and reading pixels back.
 * The fixture prepares a 300×40 white DC and a green hover fill. Each test first calls measure(),
 * which writes a rect into every title, then builds a MenuBarLook with look() and paints it with
 * repaint() into an area whose origin is (10, 5), so title rects are moved by that origin before
 * checks. Where text landed is found by colour, either as the bounding box from inkOf or as a
 * pixel count from countColor.
 */
#include <gtest/gtest.h>

#include <array>

#include "gui/drawer/DrawerFixture.h"
#include "s/gui/drawer/button/win/Thin.h"
#include "s/gui/drawer/menu/win/Basic.h"

namespace {

using namespace s::gui::drawer;
using s::gui::native::Color;
using s::gui::native::rgb;
using s::gui::win::MemDC;
using tintery::test::colorAt;
using tintery::test::countColor;
using MenuDrawer = s::gui::drawer::menu::win::Basic;

// Every colour differs from the others, so each painted pixel can be traced to the background,
// normal text, hover text or hover fill.
constexpr Color BACK = rgb(255, 255, 255);
constexpr Color TITLE = rgb(0, 0, 0);
constexpr Color HOVER_TEXT = rgb(250, 250, 0);
constexpr Color FILL = rgb(0, 128, 0);
constexpr int W = 300, H = 40;

// The smallest rectangle inside `area` holding pixels of `color`.
DrawRect inkOf(MemDC& dc, const DrawRect& area, Color color) {
  // The box starts inverted, with left at the area's right and top at its bottom, so the first
  // matching pixel collapses it onto itself. In area {0,0,10,10} it starts as {10,10,0,0}, and a
  // pixel at (3,4) makes it {3,4,4,5}.
  DrawRect box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (colorAt(dc, x, y) == color) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  // If no pixel matched, the box stays inverted, and a default rect is returned in its place.
  return box.isEmpty() ? DrawRect{} : box;
}

class MenuDrawerTest : public ::testing::Test {
 protected:
  // The fill colour is set once here. Tests that switch the fill off or add a press offset change
  // only their own fixture's drawer.
  void SetUp() override {
    tintery::test::prepare(dc, W, H, BACK);
    menu->setColor(MENU_HOVER_FILL, FILL);
  }

  // The drawer writes each title's rect into the fixture's titles array. hm and vm are the
  // horizontal and vertical margins, and single asks for the single-button layout.
  MenuBarSizes measure(int hm, int vm, bool single = false) {
    return menu->measure(dc, titles, *font, hm, vm, single);
  }

  // A hot value of -1 makes no title hot. The margins 6 and 3 match the ones the tests pass to
  // measure().
  MenuBarLook look(int hot = -1, bool pressed = false) {
    MenuBarLook bar;
    bar.titles = titles;
    bar.font = font.get();
    bar.hoverFont = hoverFont.get();
    bar.horizontalMargin = 6;
    bar.verticalMargin = 3;
    bar.hot = hot;
    bar.pressed = pressed;
    return bar;
  }

  // The whole DC is cleared first, so pixel counts see only this paint and nothing left from an
  // earlier one.
  void repaint(const MenuBarLook& bar, DrawRect area = {10, 5, W - 10, H - 5}) {
    dc.fillRect({0, 0, W, H}, BACK);
    menu->paint(dc, area, bar);
  }

  MemDC dc;
  s::thread::Owned<MenuDrawer> menu = s::thread::obtainOwned<MenuDrawer>();
  s::thread::Owned<s::gui::win::Font> font = tintery::test::crispFont(TITLE);
  s::thread::Owned<s::gui::win::Font> hoverFont = tintery::test::crispFont(HOVER_TEXT);
  std::array<MenuTitle, 3> titles{MenuTitle{u"File", {}}, MenuTitle{u"Edit", {}},
                                  MenuTitle{u"Help", {}}};
};

// Each title is its text width plus 6 on both sides. For example, a 20-pixel text gives a 32-pixel
// title. Titles follow each other, so each left edge is the previous right edge.
TEST_F(MenuDrawerTest, MeasuringLaysTitlesOutWithoutGapsAndSumsTheBar) {
  const MenuBarSizes sizes = measure(6, 3);
  int x = 0, height = 0;
  for (const MenuTitle& title : titles) {
    const s::gui::TextSize text = dc.measureText(title.text, *font);
    EXPECT_EQ(title.rect.left, x);
    EXPECT_EQ(title.rect.top, 0);
    EXPECT_EQ(title.rect.width(), text.width + 12);
    x = title.rect.right;
    height = std::max(height, text.height + 6);
  }
  // All titles share the tallest text height plus 3 above and 3 below.
  for (const MenuTitle& title : titles)
    EXPECT_EQ(title.rect.bottom, height);
  EXPECT_EQ(sizes, (MenuBarSizes{x, height, x, height}));

  // A single-button bar is 15 wider and 4 higher; the titles keep the bar's
  // height without them.
  const MenuBarSizes single = measure(6, 3, true);
  // Even with the wider single-button sizes, the title rects keep the plain bar's height.
  EXPECT_EQ(single, (MenuBarSizes{x + 15, height + 4, x + 15, height + 4}));
  EXPECT_EQ(titles[1].rect.bottom, height);

  const MenuBarSizes bare = measure(0, 0);
  // With no margins, each of the three titles loses 12 in width, which is 36 in total. The bar
  // loses the 6 of vertical margin once.
  EXPECT_EQ(bare.minWidth, x - 36);
  EXPECT_EQ(bare.minHeight, height - 6);
}

TEST_F(MenuDrawerTest, TitlesAreWrittenInsideTheirMarginsInTheFirstFont) {
  measure(6, 3);
  // A zero-width area paints nothing, so every pixel stays background.
  repaint(look(), {0, 0, 0, H});
  EXPECT_EQ(countColor(dc, {0, 0, W, H}, BACK), W * H);  // empty area

  repaint(look());
  for (const MenuTitle& title : titles) {
    // The rect is moved by the paint area's origin and then shrunk by the margins. The text ink
    // must fit inside this inner rect.
    const DrawRect inner = title.rect.moved(10, 5).inset(6, 3, 6, 3);
    const DrawRect ink = inkOf(dc, title.rect.moved(10, 5), TITLE);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left, inner.left);
    EXPECT_GE(ink.top, inner.top);
    EXPECT_LE(ink.right, inner.right);
    EXPECT_LE(ink.bottom, inner.bottom);
  }
  // No title is hot, so no fill may appear.
  EXPECT_EQ(countColor(dc, {0, 0, W, H}, FILL), 0);
}

TEST_F(MenuDrawerTest, HotTitleGetsTheHoverFillExceptTheLastAndMovesWithThePress) {
  measure(6, 3);
  repaint(look(1));
  const DrawRect hot = titles[1].rect.moved(10, 5);
  // A hot title's whole rect is covered, with every pixel either fill or hover text.
  EXPECT_EQ(countColor(dc, hot, FILL) + countColor(dc, hot, HOVER_TEXT),
            hot.width() * hot.height());
  EXPECT_GT(countColor(dc, hot, HOVER_TEXT), 0);
  // The fill never spills outside the hot title.
  EXPECT_EQ(countColor(dc, {0, 0, W, H}, FILL), countColor(dc, hot, FILL));
  const DrawRect released = inkOf(dc, hot, HOVER_TEXT);

  repaint(look(1, true));
  const DrawRect pressed = inkOf(dc, hot, HOVER_TEXT);
  // Without a press offset, pressing does not move the text.
  EXPECT_EQ(pressed, released);  // no press offset yet

  menu->setPressOffset(true);
  repaint(look(1, false));
  const DrawRect up = inkOf(dc, hot, HOVER_TEXT);
  repaint(look(1, true));
  const DrawRect down = inkOf(dc, hot, HOVER_TEXT);
  // With a press offset, a released hot title is drawn one pixel up and left, and a pressed one
  // one pixel down and right. That is 2 pixels apart in each direction.
  EXPECT_EQ(up, released.moved(-1, -1));
  EXPECT_EQ(down, released.moved(1, 1));

  // The last title is never filled; neither is any title with the fill off.
  repaint(look(2));
  // Title 2 is the last one. When it is hot, no fill appears, and its text is still drawn in the
  // normal colour.
  EXPECT_EQ(countColor(dc, {0, 0, W, H}, FILL), 0);
  EXPECT_GT(countColor(dc, {0, 0, W, H}, TITLE), 0);
  menu->setHoverFill(false);
  repaint(look(0));
  EXPECT_EQ(countColor(dc, {0, 0, W, H}, FILL), 0);
  EXPECT_EQ(countColor(dc, {0, 0, W, H}, HOVER_TEXT), 0);
}

TEST_F(MenuDrawerTest, LastTitleMovesToTheRightEdgeAndKeepsItsPlaceWhenPressed) {
  measure(6, 3);
  MenuBarLook bar = look();
  bar.lastRight = true;
  repaint(bar);
  const DrawRect area{10, 5, W - 10, H - 5};
  const int width = titles[2].rect.width();
  // This is where the last title should land: flush with the area's right edge, at the area's top,
  // with its measured width and height.
  const DrawRect moved{area.right - width, area.top, area.right, area.top + titles[2].rect.bottom};
  const DrawRect ink = inkOf(dc, {0, 0, W, H}, TITLE);
  // All normal text stays at least the right margin of 6 away from the area's edge.
  EXPECT_LE(ink.right, moved.right - 6);
  EXPECT_EQ(countColor(dc, moved, TITLE) > 0, true);
  // "File" and "Edit" stay where they were; nothing lies between them and "Help".
  EXPECT_EQ(countColor(dc, {titles[1].rect.right + 10, 0, moved.left, H}, TITLE), 0);

  menu->setPressOffset(true);
  bar.hot = 2;
  repaint(bar);
  const DrawRect released = inkOf(dc, moved, TITLE);
  bar.pressed = true;
  repaint(bar);
  const DrawRect pressed = inkOf(dc, moved, TITLE);
  // A right-aligned last title moves only 2 pixels down when pressed, not sideways as the other
  // titles do.
  EXPECT_EQ(pressed, released.moved(0, 2));
}

TEST_F(MenuDrawerTest, SpecialLastTitleHasItsOwnColourForItselfOnly) {
  measure(6, 3);
  MenuBarLook bar = look();
  bar.specialLast = true;
  repaint(bar);
  const Color special = rgb(0, 0, 204);
  const DrawRect last = titles[2].rect.moved(10, 5);
  EXPECT_GT(countColor(dc, last, special), 0);
  EXPECT_EQ(countColor(dc, last, TITLE), 0);
  EXPECT_EQ(countColor(dc, titles[0].rect.moved(10, 5), special), 0);
  // The special colour is drawn without changing the text colour kept in the shared font.
  EXPECT_EQ(font->getTextColor(), TITLE);  // the bar's font is left alone

  // While hot it is bold, and it never gets the fill.
  const int plain = countColor(dc, last, special);
  bar.hot = 2;
  repaint(bar);
  // Bold text covers more pixels, so the count of the special colour rises when the title is hot.
  EXPECT_GT(countColor(dc, last, special), plain);
  EXPECT_EQ(countColor(dc, last, FILL), 0);
  // The shared font is not left bold after painting.
  EXPECT_FALSE(font->isBold());
}

TEST_F(MenuDrawerTest, SingleButtonBarIsOneButtonOverTheArea) {
  auto* button = menu->getButtonDrawer();
  // Distinct line and fill colours on the drawer's own button drawer show which parts the button
  // painted.
  button->setColor(button::win::BUTTON_LINE, rgb(200, 0, 0));
  button->setColor(button::win::BUTTON_FILL, FILL);
  measure(6, 3, true);
  MenuBarLook bar = look(-1);
  bar.singleButton = true;
  const DrawRect area{10, 5, 110, 35};
  repaint(bar, area);
  // The outer corners of the area carry the button line, so the button spans the whole area.
  EXPECT_EQ(colorAt(dc, 10, 5), rgb(200, 0, 0));
  EXPECT_EQ(colorAt(dc, 109, 34), rgb(200, 0, 0));
  // Unpressed, the button has no fill. The text shown is the first title.
  EXPECT_EQ(countColor(dc, area, FILL), 0);
  EXPECT_GT(countColor(dc, area, TITLE), 0);  // "File", the first title
  bar.hot = 0;
  bar.pressed = true;
  repaint(bar, area);
  // Pixel (30,30) lies well inside the area and away from the text, so it shows the pressed
  // button's fill.
  EXPECT_EQ(colorAt(dc, 30, 30), FILL);  // pressed
  bar.hot = 1;                           // another entry hot: entry 0 is drawn normal
  repaint(bar, area);
  EXPECT_EQ(countColor(dc, area, FILL), 0);
}

// Pop-up items: a separator is a thin line; items are as high as their
// text with margins, wider with a longer text, and every item of one font
// is equally high whatever its marks.
TEST_F(MenuDrawerTest, PopupItemsMeasure) {
  MenuItemLook item;
  item.font = font.get();
  item.text = u"Open";
  const MenuItemSize open = menu->measureItem(dc, item);
  const s::gui::TextSize text = dc.measureText(u"Open", *font);
  // An item is as high as its text plus 3 above and 3 below, the same vertical margin as the bar.
  EXPECT_EQ(open.height, text.height + 6);
  EXPECT_GT(open.width, text.width + text.height);  // check and arrow columns too
  item.text = u"Open recent files";
  EXPECT_GT(menu->measureItem(dc, item).width, open.width);
  item.text = u"Open";
  item.checked = item.subMenu = true;
  item.enabled = false;
  // Check, sub-menu and disabled marks change nothing in the item's size.
  EXPECT_EQ(menu->measureItem(dc, item), open);
  MenuItemLook separator;
  separator.separator = true;
  // A separator measures lower than a text item.
  EXPECT_LT(menu->measureItem(dc, separator).height, open.height);
}

// Painting an item: the hover fill behind a hot one (with the hover text),
// a check mark in its column, greyed text half-way to the background when
// disabled (and no fill even when hot), the arrow of a sub-menu, a line for
// a separator.
TEST_F(MenuDrawerTest, PopupItemsPaint) {
  const DrawRect area{10, 5, 210, 30};
  // The check column is near the area's left edge and the arrow column near its right edge, both
  // inside the item's margins.
  const DrawRect checkColumn{14, 8, 36, 27};
  const DrawRect arrowColumn{192, 8, 206, 27};
  MenuItemLook item;
  item.font = font.get();
  item.hoverFont = hoverFont.get();
  item.background = BACK;
  item.text = u"Keep on top";
  // Each paint clears the DC first, so one look's pixels never mix with the previous one's.
  const auto paint = [&](const MenuItemLook& look) {
    dc.fillRect({0, 0, W, H}, BACK);
    menu->paintItem(dc, area, look);
  };

  paint(item);
  EXPECT_GT(countColor(dc, area, TITLE), 0);
  // An unchecked item without a sub-menu leaves both mark columns empty.
  EXPECT_EQ(countColor(dc, checkColumn, TITLE), 0);
  EXPECT_EQ(countColor(dc, arrowColumn, TITLE), 0);
  EXPECT_EQ(countColor(dc, area, FILL), 0);

  item.hot = true;
  item.checked = true;
  item.subMenu = true;
  paint(item);
  // A hot item is filled right to both corners of its area.
  EXPECT_EQ(colorAt(dc, area.left, area.top), FILL);
  EXPECT_EQ(colorAt(dc, area.right - 1, area.bottom - 1), FILL);
  EXPECT_GT(countColor(dc, checkColumn, HOVER_TEXT), 0);
  EXPECT_GT(countColor(dc, arrowColumn, HOVER_TEXT), 0);
  // While hot, the text and both marks use the hover colour, so no normal text remains.
  EXPECT_EQ(countColor(dc, area, TITLE), 0);

  item.enabled = false;
  paint(item);
  // Grey is the midpoint of black text and white background in each channel, which is 127.
  const Color grey = rgb((0 + 255) / 2, (0 + 255) / 2, (0 + 255) / 2);
  EXPECT_EQ(countColor(dc, area, FILL), 0);
  EXPECT_GT(countColor(dc, checkColumn, grey), 0);
  // Greyed pixels outside the check column come from the text and the arrow, so the whole area
  // holds more of them than the check column alone.
  EXPECT_GT(countColor(dc, area, grey), countColor(dc, checkColumn, grey));
  EXPECT_EQ(countColor(dc, area, TITLE), 0);

  MenuItemLook separator;
  separator.separator = true;
  menu->setColor(MENU_TEXT, rgb(9, 9, 9));
  paint(separator);
  // Row 17 lies in the middle of the area's rows 5 to 29. It carries the line in the text colour,
  // while row 15 just above stays background, so the line is thin.
  EXPECT_EQ(colorAt(dc, 110, 17), rgb(9, 9, 9));
  EXPECT_EQ(colorAt(dc, 110, 15), BACK);
}

}  // namespace
