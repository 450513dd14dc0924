/*
 * Tests the thin check box, radio button, combo, slider and scroll bar drawers and the basic
 * counter drawer. Each test gives the drawer distinct colours, paints into an area that prepare
 * fills with a known colour, using a crisp font where text is drawn, and checks single pixels or
 * counts of one colour in chosen rectangles. The scroll bar and counter are also checked through
 * their pure geometry functions, getThumbRect and doneWidth, with worked positions and clamped
 * edge values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gui/drawer/DrawerFixture.h"
#include "s/gui/drawer/checkbox/win/Thin.h"
#include "s/gui/drawer/combo/win/Thin.h"
#include "s/gui/drawer/counter/win/Basic.h"
#include "s/gui/drawer/radiobutton/win/Thin.h"
#include "s/gui/drawer/scrollbar/win/Thin.h"
#include "s/gui/drawer/slider/win/Thin.h"

// Check boxes, radio buttons, combo boxes, sliders, scroll bars and counters
// painted into a drawing area, with chosen pixels checked.
namespace {

using namespace s::gui::drawer;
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
constexpr Color MARK = rgb(0, 0, 200);
constexpr Color INK = rgb(0, 90, 0);
constexpr Color DIM = rgb(130, 130, 130);

// Builds the look used by the check box and radio tests: the label "Hue", the given font and the
// check state; the look keeps a pointer to the font, so the font must outlive it.
CheckLook checkLook(const s::gui::win::Font& font, bool checked, bool enabled = true,
                    std::int32_t state = LOOK_NORMAL) {
  CheckLook look;
  look.text = u"Hue";
  look.font = &font;
  look.checked = checked;
  look.enabled = enabled;
  look.state = state;
  return look;
}

TEST(CheckDrawers, CheckBoxShowsBoxMarkAndTextInTheirColours) {
  auto box = obtainOwned<checkbox::win::Thin>();
  box->setColor(CHECK_LINE, LINE);
  box->setColor(CHECK_MARK, MARK);
  box->getTextDrawer()->setColor(TEXT_DIM, DIM);
  // The text takes the drawer's (the skin's) text colour, not the font's,
  // so that it reads on the skin's background as labels do.
  box->getTextDrawer()->setColor(TEXT_NORMAL, INK);
  auto font = tintery::test::crispFont(s::gui::native::rgb(1, 2, 3));
  MemDC dc;
  const DrawRect all{0, 0, 60, 21};
  // The mark box is 13 pixels square and centred in the 21-pixel height: top (21 - 13) / 2 = 4.
  EXPECT_EQ(box->getMarkRect(all), (DrawRect{0, 4, 13, 17}));

  prepare(dc, 60, 21, BACK);
  box->paint(dc, all, checkLook(*font, false));
  // (0,4) and (12,16) are the box's corners; (1,5) just inside stays BACK while the box is neither
  // hovered nor checked.
  EXPECT_EQ(colorAt(dc, 0, 4), LINE);
  EXPECT_EQ(colorAt(dc, 12, 16), LINE);
  EXPECT_EQ(colorAt(dc, 1, 5), BACK);
  EXPECT_EQ(countColor(dc, all, MARK), 0);
  // The label starts right of the box; no INK falls in x 0..16.
  EXPECT_GT(countColor(dc, {17, 0, 60, 21}, INK), 5);  // the text, right of the box
  EXPECT_EQ(countColor(dc, {0, 0, 17, 21}, INK), 0);

  prepare(dc, 60, 21, BACK);
  // Checked, disabled and hovered at once.
  box->paint(dc, all, checkLook(*font, true, false, LOOK_HOVER));
  EXPECT_GT(countColor(dc, {2, 6, 11, 15}, MARK), 4);  // the check inside the box
  EXPECT_EQ(colorAt(dc, 1, 5), LINE);                  // second ring while hovered
  EXPECT_EQ(countColor(dc, all, INK), 0);              // disabled: dim text
  EXPECT_GT(countColor(dc, all, DIM), 5);
}

TEST(CheckDrawers, RadioButtonIsRoundWithADot) {
  auto radio = obtainOwned<radiobutton::win::Thin>();
  radio->setColor(CHECK_LINE, LINE);
  radio->setColor(CHECK_MARK, MARK);
  auto font = tintery::test::crispFont(INK);
  MemDC dc;
  // 13 pixels high, so the circle's centre is at (6,6).
  const DrawRect all{0, 0, 60, 13};
  prepare(dc, 60, 13, BACK);
  radio->paint(dc, all, checkLook(*font, false));
  EXPECT_EQ(colorAt(dc, 6, 0), LINE);  // top
  EXPECT_EQ(colorAt(dc, 0, 6), LINE);  // left
  EXPECT_EQ(colorAt(dc, 0, 0), BACK);  // round: no corner
  // Unchecked: the centre stays empty.
  EXPECT_EQ(colorAt(dc, 6, 6), BACK);
  prepare(dc, 60, 13, BACK);
  radio->paint(dc, all, checkLook(*font, true));
  // Checked: the dot covers the centre and more than 12 pixels of the 7 x 7 middle, none in the
  // left three columns.
  EXPECT_EQ(colorAt(dc, 6, 6), MARK);
  EXPECT_GT(countColor(dc, {3, 3, 10, 10}, MARK), 12);
  EXPECT_EQ(countColor(dc, {0, 0, 3, 13}, MARK), 0);
}

TEST(ComboDrawer, FrameArrowAndText) {
  auto combo = obtainOwned<combo::win::Thin>();
  // Slot 0 is the line colour for both the frame and the arrow.
  combo->setColor(0, LINE);
  combo->getTextDrawer()->setColor(TEXT_NORMAL, INK);
  auto font = tintery::test::crispFont(rgb(1, 1, 1));
  MemDC dc;
  prepare(dc, 100, 22, BACK);
  ComboLook look;
  look.text = u"Hue";
  look.font = font.get();
  combo->paint(dc, {0, 0, 100, 22}, look);
  EXPECT_EQ(colorAt(dc, 0, 0), LINE);
  EXPECT_EQ(colorAt(dc, 84, 10), LINE);  // the arrow part's left edge
  EXPECT_EQ(colorAt(dc, 92, 10), LINE);  // the arrow
  EXPECT_GT(countColor(dc, {4, 1, 82, 21}, INK), 5);
  // The arrow part, from x = 84, holds no text pixel.
  EXPECT_EQ(countColor(dc, {84, 0, 100, 22}, INK), 0);
}

TEST(SliderDrawer, ThumbAndLimitMarkerSitWhereTheirValuesSay) {
  auto slider = obtainOwned<slider::win::Thin>();
  slider->setColor(0, LINE);
  slider->setColor(1, MARK);
  slider->getTextDrawer()->setColor(TEXT_DIM, DIM);
  MemDC dc;
  SliderLook look;
  look.minimum = 20;
  look.maximum = 120;
  look.position = 70;  // halfway: (110 - 10) x 50 / 100 = 50
  look.limitMode = true;
  look.limit = 100;  // x = 80
  look.markColor = INK;
  prepare(dc, 110, 20, BACK);
  slider->paint(dc, {0, 0, 110, 20}, look);
  // The thumb's frame is at x 50 and 59, so its MARK inside is 8 wide; the count expects 8 x 14 =
  // 112 MARK pixels.
  EXPECT_EQ(colorAt(dc, 55, 10), MARK);
  EXPECT_EQ(colorAt(dc, 50, 10), LINE);  // the thumb's frame
  EXPECT_EQ(colorAt(dc, 59, 10), LINE);
  EXPECT_EQ(colorAt(dc, 60, 9), LINE);  // the track
  // The limit marker reaches from (80,0) to (89,19), drawn in the look's markColor.
  EXPECT_EQ(colorAt(dc, 80, 0), INK);   // the limit marker
  EXPECT_EQ(colorAt(dc, 89, 19), INK);
  EXPECT_EQ(countColor(dc, {0, 0, 110, 20}, MARK), 8 * 14);

  // Disabled: the thumb turns DIM and no LINE or MARK pixel remains.
  look.enabled = false;
  prepare(dc, 110, 20, BACK);
  slider->paint(dc, {0, 0, 110, 20}, look);
  EXPECT_EQ(colorAt(dc, 55, 10), DIM);
  EXPECT_EQ(countColor(dc, {0, 0, 110, 20}, LINE) + countColor(dc, {0, 0, 110, 20}, MARK), 0);
}

TEST(ScrollBarDrawer, ThumbLengthAndPlaceFollowThePageAndPosition) {
  auto bar = obtainOwned<scrollbar::win::Thin>();
  bar->setColor(0, LINE);
  bar->setColor(1, MARK);
  const DrawRect rect{0, 0, 16, 100};  // arrows 16 long, track 68
  ScrollLook look;
  look.minimum = 0;
  look.maximum = 60;
  look.page = 40;  // 68 x 40 / 100 = 27
  look.position = 0;
  // At position 0 the 27-pixel thumb starts at the track's top, 16, and ends at 43.
  EXPECT_EQ(bar->getThumbRect(rect, look), (DrawRect{0, 16, 16, 43}));
  look.position = 60;
  // At the maximum, 60, it ends at the track's end 100 - 16 = 84 and starts at 84 - 27 = 57.
  EXPECT_EQ(bar->getThumbRect(rect, look), (DrawRect{0, 57, 16, 84}));
  look.position = 30;
  // Halfway through 0..60: 16 + (68 - 27) x 30 / 60 = 16 + 20 = 36, with the division truncated.
  EXPECT_EQ(bar->getThumbRect(rect, look), (DrawRect{0, 36, 16, 63}));
  look.position = 1000;  // beyond the range: at the end
  EXPECT_EQ(bar->getThumbRect(rect, look).bottom, 84);
  look.page = 1;  // never shorter than 8 pixels
  EXPECT_EQ(bar->getThumbRect(rect, look).height(), 8);
  // A maximum below the minimum gives no thumb at all.
  look.maximum = -1;
  EXPECT_TRUE(bar->getThumbRect(rect, look).isEmpty());

  ScrollLook across;
  across.vertical = false;
  across.maximum = 60;
  across.page = 40;
  const DrawRect wide{0, 0, 100, 16};
  // A horizontal bar uses the same numbers along x.
  EXPECT_EQ(bar->getThumbRect(wide, across), (DrawRect{16, 0, 43, 16}));

  MemDC dc;
  prepare(dc, 16, 100, BACK);
  look = ScrollLook{};
  look.maximum = 60;
  look.page = 40;
  bar->paint(dc, rect, look);
  EXPECT_EQ(colorAt(dc, 8, 30), MARK);
  EXPECT_EQ(colorAt(dc, 8, 16), LINE);  // the thumb's frame
  EXPECT_EQ(colorAt(dc, 0, 50), LINE);
  // (8,60) lies below the thumb (16..43), on the empty track.
  EXPECT_EQ(colorAt(dc, 8, 60), BACK);
  EXPECT_EQ(colorAt(dc, 7, 7), LINE);  // the up arrow
  look.enabled = false;
  prepare(dc, 16, 100, BACK);
  bar->paint(dc, rect, look);
  // A disabled bar paints no thumb fill.
  EXPECT_EQ(countColor(dc, rect, MARK), 0);
}

TEST(CounterDrawer, DonePartAndMark) {
  auto counter = obtainOwned<counter::win::Basic>();
  counter->setColor(counter::win::COUNTER_BAR, LINE);
  counter->setColor(counter::win::COUNTER_MARK, MARK);
  MemDC dc;
  prepare(dc, 104, 10, BACK);
  counter->paint(dc, {0, 0, 104, 10}, 0, 100, 50);  // inner 100 wide from x = 2
  EXPECT_EQ(colorAt(dc, 0, 0), LINE);
  // A value of 50 out of 0..100 gives 50 done pixels, x 2..51: LINE up to 49, then the two MARK
  // pixels 50 and 51, and x 52 is BACK.
  EXPECT_EQ(colorAt(dc, 2, 5), LINE);
  EXPECT_EQ(colorAt(dc, 49, 5), LINE);
  EXPECT_EQ(colorAt(dc, 50, 5), MARK);
  EXPECT_EQ(colorAt(dc, 51, 5), MARK);
  EXPECT_EQ(colorAt(dc, 52, 5), BACK);
  // doneWidth clamps: an empty range gives 0, a value past the maximum the full 100, a value below
  // the minimum 0.
  EXPECT_EQ(counter::win::Basic::doneWidth(100, 10, 10, 10), 0);
  EXPECT_EQ(counter::win::Basic::doneWidth(100, 0, 100, 250), 100);
  EXPECT_EQ(counter::win::Basic::doneWidth(100, 0, 100, -5), 0);
  // The full int range with value 0 must give 50, so the width arithmetic cannot overflow.
  EXPECT_EQ(counter::win::Basic::doneWidth(100, -2147483647, 2147483647, 0), 50);
}

}  // namespace
