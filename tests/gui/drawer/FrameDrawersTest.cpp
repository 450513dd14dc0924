/*
 * Tests the border, status bar, group box, list, list header, tab box, text and image drawers, and
 * the basic drawers used by controls without a skin. Each test paints into a memory area prefilled
 * by prepare and checks single pixels or counts of one exact colour, with a crisp font so text
 * pixels are exact too. Expected positions are derived from measured text sizes where text is
 * involved, so the checks hold for any font metrics. The last test changes the system settings and
 * restores the saved ones, so later tests see the usual colours.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gui/drawer/DrawerFixture.h"
#include "s/gui/drawer/BasicLook.h"
#include "s/gui/drawer/border/win/Thin.h"
#include "s/gui/drawer/groupbox/win/Thin.h"
#include "s/gui/drawer/image/win/Basic.h"
#include "s/gui/drawer/listbox/win/Thin.h"
#include "s/gui/drawer/listheader/win/Thin.h"
#include "s/gui/drawer/statusbar/win/Thin.h"
#include "s/gui/drawer/tabbox/win/Thin.h"
#include "s/gui/drawer/text/win/Basic.h"
#include "s/image/win/BufferedImage.h"

// Borders, status bars and grips, group boxes, lists, tabs, texts, images and
// the drawers of controls without a skin.
namespace {

using namespace s::gui::drawer;
using s::gui::ALIGN_LEFT;
using s::gui::native::Color;
using s::gui::native::rgb;
using s::gui::win::MemDC;
using s::thread::obtainOwned;
using tintery::test::colorAt;
using tintery::test::countColor;
using tintery::test::prepare;

// Distinct colours, so each pixel tells which slot painted it.
constexpr Color BACK = rgb(255, 255, 255);
constexpr Color LINE = rgb(200, 0, 0);
constexpr Color OTHER = rgb(0, 0, 200);
constexpr Color INK = rgb(0, 90, 0);

TEST(BorderDrawers, PlainThinAndUnderMenuBorders) {
  MemDC dc;
  auto plain = obtainOwned<border::win::Plain>();
  plain->setColor(0, LINE);
  prepare(dc, 10, 8, BACK);
  plain->paint(dc, {0, 0, 10, 8});
  // A plain border is one ring: 2 x 10 for the top and bottom rows plus 2 x 6 for the sides = 32.
  EXPECT_EQ(countColor(dc, {0, 0, 10, 8}, LINE), 2 * 10 + 2 * 6);

  auto under = obtainOwned<border::win::UnderWindowMenu>();
  under->setColor(0, LINE);
  prepare(dc, 10, 8, BACK);
  under->paint(dc, {0, 0, 10, 8});
  // The under-menu border draws only the top row.
  EXPECT_EQ(countColor(dc, {0, 0, 10, 1}, LINE), 10);
  EXPECT_EQ(countColor(dc, {0, 1, 10, 8}, LINE), 0);

  auto thin = obtainOwned<border::win::Thin>();
  prepare(dc, 10, 8, BACK);
  // A flat outline leaves out the four corners: 2 x 8 + 2 x 6 = 28, and (0,0) stays BACK.
  thin->drawOutline(dc, {0, 0, 10, 8}, OUTLINE_FLAT, 1, OTHER);
  EXPECT_EQ(countColor(dc, {0, 0, 10, 8}, OTHER), 2 * 8 + 2 * 6);
  EXPECT_EQ(colorAt(dc, 0, 0), BACK);
  prepare(dc, 10, 8, BACK);
  thin->drawOutline(dc, {0, 0, 10, 8}, OUTLINE_NORMAL, 0, OTHER);  // no rings
  EXPECT_EQ(countColor(dc, {0, 0, 10, 8}, OTHER), 0);
}

TEST(StatusBarDrawers, TopLineAndTheTwoGrips) {
  MemDC dc;
  auto thin = obtainOwned<statusbar::win::Thin>();
  thin->setColor(0, LINE);
  prepare(dc, 40, 20, BACK);
  thin->paint(dc, {0, 0, 40, 20});
  // The thin status bar draws only its top line.
  EXPECT_EQ(countColor(dc, {0, 0, 40, 1}, LINE), 40);
  EXPECT_EQ(countColor(dc, {0, 1, 40, 20}, LINE), 0);
  thin->paintGrip(dc, {0, 0, 40, 20});
  EXPECT_GT(countColor(dc, {28, 8, 40, 20}, LINE), 8);  // strokes in the corner
  // The grip adds nothing outside its corner or below the top line.
  EXPECT_EQ(countColor(dc, {0, 1, 28, 20}, LINE), 0);

  // The classic grip: grey squares over white ones one pixel lower right.
  auto resizer = obtainOwned<statusbar::win::BasicResizer>();
  prepare(dc, 20, 20, rgb(0, 0, 0));
  resizer->paint(dc, {0, 0, 20, 20});
  // The resizer gets no colours from the test; these are the ones it is expected to use.
  const Color grey = rgb(184, 181, 161), white = rgb(255, 255, 255);
  // Top-left corners of the six 2 x 2 grey squares, stepping in a staircase toward the lower
  // right.
  const int corners[6][2] = {{16, 8}, {16, 12}, {12, 12}, {16, 16}, {12, 16}, {8, 16}};
  for (const auto& c : corners) {
    SCOPED_TRACE(testing::Message() << c[0] << "," << c[1]);
    EXPECT_EQ(countColor(dc, {c[0], c[1], c[0] + 2, c[1] + 2}, grey), 4);
    // Each white square lies one pixel lower and to the right, so (x + 2, y + 2) is white.
    EXPECT_EQ(colorAt(dc, c[0] + 2, c[1] + 2), white);
  }
  EXPECT_EQ(countColor(dc, {0, 0, 20, 20}, grey), 6 * 4);
  EXPECT_EQ(countColor(dc, {0, 0, 20, 20}, white), 6 * 4 - 6);  // each loses one to the next
  // (15,7) lies just outside the top square.
  EXPECT_EQ(colorAt(dc, 15, 7), rgb(0, 0, 0));

  // In a smaller corner only the squares that fit are painted.
  prepare(dc, 20, 20, rgb(0, 0, 0));
  // In a 9 x 9 corner only four squares fit, and all of them fall inside it.
  resizer->paintGrip(dc, {0, 0, 9, 9});
  EXPECT_EQ(countColor(dc, {0, 0, 20, 20}, grey), 4 * 4);
  EXPECT_EQ(countColor(dc, {0, 0, 9, 9}, grey), 4 * 4);
}

TEST(GroupBoxDrawers, FrameIsOpenBehindTheTitle) {
  MemDC dc;
  auto group = obtainOwned<groupbox::win::Thin>();
  group->setColor(0, LINE);
  group->getTextDrawer()->setColor(TEXT_CAPTION, INK);
  auto font = tintery::test::crispFont(OTHER);
  prepare(dc, 120, 60, BACK);
  const s::gui::TextSize title = dc.measureText(u"Convert", *font);
  // The frame's top line runs through the middle of the title's height.
  const int top = title.height / 2;
  group->paint(dc, {0, top, 120, 60}, u"Convert", *font, title.width, title.height, true);
  // The title starts at x = 10 with a 2-pixel gap on each side: the line ends at x 7 and resumes
  // at 10 + width + 2.
  EXPECT_EQ(colorAt(dc, 7, top), LINE);
  EXPECT_EQ(colorAt(dc, 8, top), BACK);                     // the gap: 2 pixels before the text...
  EXPECT_EQ(colorAt(dc, 10 + title.width + 1, top), BACK);  // ...and 2 after it
  EXPECT_EQ(colorAt(dc, 10 + title.width + 2, top), LINE);
  EXPECT_EQ(colorAt(dc, 0, 59), LINE);
  EXPECT_EQ(colorAt(dc, 119, 30), LINE);
  EXPECT_GT(countColor(dc, {10, 0, 10 + title.width, title.height}, INK), 5);
  // The title takes the text drawer's TEXT_CAPTION colour; the font's own colour never appears.
  EXPECT_EQ(countColor(dc, {0, 0, 120, 60}, OTHER), 0);

  // Without a title the frame is closed.
  prepare(dc, 120, 60, BACK);
  group->paint(dc, {0, top, 120, 60}, u"", *font, 0, title.height, true);
  // Without a title the whole top row, all 120 pixels, is LINE.
  EXPECT_EQ(countColor(dc, {0, top, 120, top + 1}, LINE), 120);
}

TEST(ListDrawers, RowsAlternateAndSelectionsStandOut) {
  MemDC dc;
  auto list = obtainOwned<listbox::win::Thin>();
  const Color background = rgb(250, 250, 250), alternate = rgb(230, 230, 230);
  list->setColor(LIST_BACKGROUND, background);
  list->setColor(LIST_TEXT, INK);
  list->setColor(LIST_SELECTION, LINE);
  list->setColor(LIST_SELECTION_TEXT, OTHER);
  list->setColor(LIST_ALTERNATE, alternate);
  auto font = tintery::test::crispFont(rgb(1, 2, 3));
  prepare(dc, 80, 60, BACK);
  list->paintBackground(dc, {0, 0, 80, 60});
  EXPECT_EQ(colorAt(dc, 0, 0), LINE);  // thin lists are framed
  EXPECT_EQ(colorAt(dc, 40, 30), background);
  // Row 0 takes the background colour and row 1 the alternate one; row 2 is passed true for both
  // flags and shows the selection and focus frame.
  list->paintItem(dc, {1, 1, 79, 19}, u"one", *font, 0, false, false);
  list->paintItem(dc, {1, 19, 79, 37}, u"two", *font, 1, false, false);
  list->paintItem(dc, {1, 37, 79, 55}, u"three", *font, 2, true, true);
  EXPECT_EQ(colorAt(dc, 70, 10), background);
  EXPECT_EQ(colorAt(dc, 70, 28), alternate);
  EXPECT_EQ(colorAt(dc, 70, 45), LINE);
  EXPECT_GT(countColor(dc, {1, 1, 79, 37}, INK), 5);
  EXPECT_GT(countColor(dc, {1, 38, 78, 54}, OTHER), 5);
  EXPECT_EQ(colorAt(dc, 1, 37), OTHER);  // the focus frame
  // The font's own colour never appears; the list's slots decide every text colour.
  EXPECT_EQ(countColor(dc, {0, 0, 80, 60}, rgb(1, 2, 3)), 0);

  auto basic = obtainOwned<listbox::win::Basic>();
  prepare(dc, 20, 20, BACK);
  basic->paintBackground(dc, {0, 0, 20, 20});
  // A basic list fills all 400 pixels in its background colour, with no frame.
  EXPECT_EQ(countColor(dc, {0, 0, 20, 20}, basic->getColor(LIST_BACKGROUND)), 400);
}

TEST(ListDrawers, HeaderColumnsAndSortMarks) {
  MemDC dc;
  auto header = obtainOwned<listheader::win::Thin>();
  header->setColor(0, LINE);
  header->setColor(1, rgb(240, 240, 200));
  header->getTextDrawer()->setColor(TEXT_NORMAL, INK);
  auto font = tintery::test::crispFont(rgb(1, 2, 3));
  prepare(dc, 80, 20, BACK);
  header->paintColumn(dc, {0, 0, 80, 20}, u"Name", *font, LOOK_NORMAL, SORT_UP);
  // Slot 1 fills the column; slot 0 draws the bottom row and the right column.
  EXPECT_EQ(colorAt(dc, 3, 3), rgb(240, 240, 200));
  EXPECT_EQ(countColor(dc, {0, 19, 80, 20}, LINE), 80);
  EXPECT_EQ(countColor(dc, {79, 0, 80, 20}, LINE), 20);
  // In the normal state the top row keeps the fill.
  EXPECT_EQ(colorAt(dc, 40, 0), rgb(240, 240, 200));
  EXPECT_GT(countColor(dc, {4, 0, 60, 19}, INK), 5);
  EXPECT_GT(countColor(dc, {66, 5, 78, 15}, INK), 3);  // the sort mark
  header->paintColumn(dc, {0, 0, 80, 20}, u"Name", *font, LOOK_HOVER, SORT_NONE);
  // Hovered, the top row takes the line colour.
  EXPECT_EQ(colorAt(dc, 40, 0), LINE);
  // SORT_NONE draws no sort mark.
  EXPECT_EQ(countColor(dc, {66, 5, 78, 15}, INK), 0);
}

TEST(TabBoxDrawer, TabsSitInARowAndTheSelectedOneOpensIntoThePage) {
  MemDC dc;
  auto tabs = obtainOwned<tabbox::win::Thin>();
  tabs->setColor(0, LINE);
  tabs->getTextDrawer()->setColor(TEXT_NORMAL, INK);
  auto font = tintery::test::crispFont(rgb(1, 2, 3));
  prepare(dc, 160, 80, BACK);
  TabTitle titles[] = {{u"Hue", {}}, {u"Saturation", {}}};
  // measure fills each title's rect and returns the height of the tab row.
  const int row = tabs->measure(dc, titles, *font);
  const s::gui::TextSize hue = dc.measureText(u"Hue", *font);
  // The first tab starts at x = 2, is the text width + 12 wide and ends at the row height, which
  // is the text height + 6; the next tab starts where it ends.
  EXPECT_EQ(titles[0].rect, (DrawRect{2, 0, 2 + hue.width + 12, row}));
  EXPECT_EQ(titles[1].rect.left, titles[0].rect.right);
  EXPECT_EQ(row, hue.height + 6);
  tabs->paint(dc, {0, 0, 160, 80}, titles, 1, *font);
  // The page's frame starts on the last line of the tab row.
  const int pageTop = row - 1;
  EXPECT_EQ(colorAt(dc, 1, pageTop), LINE);
  EXPECT_EQ(colorAt(dc, titles[1].rect.left + 5, pageTop), BACK);  // open under the selection
  EXPECT_EQ(colorAt(dc, titles[0].rect.left + 5, pageTop), LINE);
  EXPECT_EQ(colorAt(dc, titles[1].rect.left + 5, 0), LINE);  // the selected tab reaches the top
  // An unselected tab starts lower: its top line is at y = 2, not y = 0.
  EXPECT_EQ(colorAt(dc, titles[0].rect.left + 5, 0), BACK);
  EXPECT_EQ(colorAt(dc, titles[0].rect.left + 5, 2), LINE);
  EXPECT_GT(countColor(dc, {0, 0, 160, row}, INK), 10);
}

TEST(TextDrawer, WritesInItsSlotsOrTheFontsColourAndDrawsFields) {
  MemDC dc;
  auto text = obtainOwned<text::win::Basic>();
  text->setColor(TEXT_NORMAL, INK);
  text->setColor(TEXT_FIELD, rgb(250, 250, 200));
  text->setColor(TEXT_FIELD2, rgb(200, 200, 200));
  text->setColor(TEXT_LINE, LINE);
  auto font = tintery::test::crispFont(OTHER);
  s::gui::TextSize minimum, preferred;
  text->measure(dc, u"Hue", *font, minimum, preferred);
  EXPECT_EQ(minimum, dc.measureText(u"Hue", *font));
  // The basic text drawer prefers exactly the text's measured size.
  EXPECT_EQ(preferred, minimum);

  prepare(dc, 60, 20, BACK);
  text->draw(dc, {0, 0, 60, 20}, u"Hue", *font, ALIGN_LEFT, TEXT_NORMAL);
  EXPECT_GT(countColor(dc, {0, 0, 60, 20}, INK), 5);
  EXPECT_EQ(countColor(dc, {0, 0, 60, 20}, OTHER), 0);
  prepare(dc, 60, 20, BACK);
  // TEXT_FONT_COLOR writes in the font's colour, and the font keeps that colour afterwards.
  text->draw(dc, {0, 0, 60, 20}, u"Hue", *font, ALIGN_LEFT, TEXT_FONT_COLOR);
  EXPECT_GT(countColor(dc, {0, 0, 60, 20}, OTHER), 5);
  EXPECT_EQ(font->getTextColor(), OTHER);

  prepare(dc, 60, 20, BACK);
  // true fills with TEXT_FIELD inside a TEXT_LINE frame; false fills with TEXT_FIELD2.
  text->drawField(dc, {0, 0, 60, 20}, true);
  EXPECT_EQ(colorAt(dc, 0, 0), LINE);
  EXPECT_EQ(colorAt(dc, 30, 10), rgb(250, 250, 200));
  text->drawField(dc, {0, 0, 60, 20}, false);
  EXPECT_EQ(colorAt(dc, 30, 10), rgb(200, 200, 200));
}

TEST(ImageDrawer, PicturesAreCentredShrunkOrStretched) {
  auto picture = s::thread::own(s::image::win::BufferedImage::create(8, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t pixel[4] = {0, 0, 255, 255};  // red, opaque
      std::memcpy(picture->getRow(y) + 4 * x, pixel, 4);
    }
  auto drawer = obtainOwned<image::win::Basic>();
  drawer->setColor(image::win::IMAGE_BACKGROUND, BACK);
  MemDC dc;
  const Color red = rgb(255, 0, 0);
  prepare(dc, 20, 20, rgb(0, 0, 0));
  drawer->paint(dc, {0, 0, 20, 20}, picture.get(), FIT_CENTER);
  // FIT_CENTER keeps the 8 x 4 picture at its size, centred in 20 x 20: x 6..13, y 8..11, 32
  // pixels; the other 368 take IMAGE_BACKGROUND.
  EXPECT_EQ(countColor(dc, {6, 8, 14, 12}, red), 32);
  EXPECT_EQ(countColor(dc, {0, 0, 20, 20}, BACK), 400 - 32);

  prepare(dc, 20, 20, rgb(0, 0, 0));
  drawer->paint(dc, {0, 0, 4, 20}, picture.get(), FIT_SHRINK);  // to 4 x 2, centred
  EXPECT_EQ(countColor(dc, {0, 0, 20, 20}, red), 8);
  // The shrunk 4 x 2 picture lies at y 9..10, centred in the height of 20.
  EXPECT_EQ(countColor(dc, {0, 9, 4, 11}, red), 8);

  prepare(dc, 20, 20, rgb(0, 0, 0));
  // Framed: a one-pixel IMAGE_FRAME border, with the picture stretched to the 8 x 8 inside, 64
  // pixels.
  drawer->setFramed(true);
  drawer->setColor(image::win::IMAGE_FRAME, OTHER);
  drawer->paint(dc, {0, 0, 10, 10}, picture.get(), FIT_STRETCH);
  EXPECT_EQ(countColor(dc, {1, 1, 9, 9}, red), 64);
  EXPECT_EQ(colorAt(dc, 0, 0), OTHER);
  drawer->paint(dc, {0, 0, 10, 10}, nullptr, FIT_CENTER);  // background only
  EXPECT_EQ(colorAt(dc, 5, 5), BACK);
}

TEST(BasicLook, ControlsWithoutASkinTakeTheSystemColours) {
  // The settings are saved first and restored after the checks, so later tests see the originals.
  const s::gui::native::SystemSettings saved = s::gui::native::systemSettings();
  s::gui::native::SystemSettings changed = saved;
  changed.buttonFace = rgb(12, 34, 56);
  s::gui::native::setSystemSettings(changed);
  auto status = s::thread::own(basic::obtainStatusBar());
  MemDC dc;
  prepare(dc, 30, 10, BACK);
  status->paint(dc, {0, 0, 30, 10});
  // The basic status bar fills with the changed buttonFace.
  EXPECT_EQ(colorAt(dc, 15, 5), rgb(12, 34, 56));
  auto window = s::thread::own(basic::obtainWindow());
  // The basic window's slot 1 takes buttonFace as well.
  EXPECT_EQ(window->getColor(1), rgb(12, 34, 56));
  s::gui::native::setSystemSettings(saved);

  // Every kind has a drawer without a skin.
  EXPECT_NE(s::thread::own(basic::obtainText()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainMenu()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainCounter()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainListBox()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainGroupBox()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainImage()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainCheckBox()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainRadioButton()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainCombo()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainScrollBar()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainSlider()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainListHeader()), nullptr);
  EXPECT_NE(s::thread::own(basic::obtainTabBox()), nullptr);
  auto button = s::thread::own(basic::obtainButton());
  ASSERT_NE(button, nullptr);
  ButtonLook look;
  look.state = LOOK_HOVER;
  prepare(dc, 30, 10, BACK);
  button->paint(dc, {0, 0, 30, 10}, look);
  // Colours expected from the basic button after the settings were restored: a grey corner and a
  // white hover fill.
  EXPECT_EQ(colorAt(dc, 0, 0), rgb(122, 122, 122));
  EXPECT_EQ(colorAt(dc, 5, 5), rgb(255, 255, 255));  // the hover fill
}

}  // namespace
