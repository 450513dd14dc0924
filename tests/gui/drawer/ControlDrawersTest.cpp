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

constexpr Color kBack = rgb(255, 255, 255);
constexpr Color kLine = rgb(200, 0, 0);
constexpr Color kMark = rgb(0, 0, 200);
constexpr Color kInk = rgb(0, 90, 0);
constexpr Color kDim = rgb(130, 130, 130);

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
  box->setColor(CHECK_LINE, kLine);
  box->setColor(CHECK_MARK, kMark);
  box->getTextDrawer()->setColor(TEXT_DIM, kDim);
  auto font = tintery::test::crispFont(kInk);
  MemDC dc;
  const DrawRect all{0, 0, 60, 21};
  EXPECT_EQ(box->getMarkRect(all), (DrawRect{0, 4, 13, 17}));

  prepare(dc, 60, 21, kBack);
  box->paint(dc, all, checkLook(*font, false));
  EXPECT_EQ(colorAt(dc, 0, 4), kLine);
  EXPECT_EQ(colorAt(dc, 12, 16), kLine);
  EXPECT_EQ(colorAt(dc, 1, 5), kBack);
  EXPECT_EQ(countColor(dc, all, kMark), 0);
  EXPECT_GT(countColor(dc, {17, 0, 60, 21}, kInk), 5);  // the text, right of the box
  EXPECT_EQ(countColor(dc, {0, 0, 17, 21}, kInk), 0);

  prepare(dc, 60, 21, kBack);
  box->paint(dc, all, checkLook(*font, true, false, LOOK_HOVER));
  EXPECT_GT(countColor(dc, {2, 6, 11, 15}, kMark), 4);  // the check inside the box
  EXPECT_EQ(colorAt(dc, 1, 5), kLine);                  // second ring while hovered
  EXPECT_EQ(countColor(dc, all, kInk), 0);              // disabled: dim text
  EXPECT_GT(countColor(dc, all, kDim), 5);
}

TEST(CheckDrawers, RadioButtonIsRoundWithADot) {
  auto radio = obtainOwned<radiobutton::win::Thin>();
  radio->setColor(CHECK_LINE, kLine);
  radio->setColor(CHECK_MARK, kMark);
  auto font = tintery::test::crispFont(kInk);
  MemDC dc;
  const DrawRect all{0, 0, 60, 13};
  prepare(dc, 60, 13, kBack);
  radio->paint(dc, all, checkLook(*font, false));
  EXPECT_EQ(colorAt(dc, 6, 0), kLine);  // top
  EXPECT_EQ(colorAt(dc, 0, 6), kLine);  // left
  EXPECT_EQ(colorAt(dc, 0, 0), kBack);  // round: no corner
  EXPECT_EQ(colorAt(dc, 6, 6), kBack);
  prepare(dc, 60, 13, kBack);
  radio->paint(dc, all, checkLook(*font, true));
  EXPECT_EQ(colorAt(dc, 6, 6), kMark);
  EXPECT_GT(countColor(dc, {3, 3, 10, 10}, kMark), 12);
  EXPECT_EQ(countColor(dc, {0, 0, 3, 13}, kMark), 0);
}

TEST(ComboDrawer, FrameArrowAndText) {
  auto combo = obtainOwned<combo::win::Thin>();
  combo->setColor(0, kLine);
  combo->getTextDrawer()->setColor(TEXT_NORMAL, kInk);
  auto font = tintery::test::crispFont(rgb(1, 1, 1));
  MemDC dc;
  prepare(dc, 100, 22, kBack);
  ComboLook look;
  look.text = u"Hue";
  look.font = font.get();
  combo->paint(dc, {0, 0, 100, 22}, look);
  EXPECT_EQ(colorAt(dc, 0, 0), kLine);
  EXPECT_EQ(colorAt(dc, 84, 10), kLine);  // the arrow part's left edge
  EXPECT_EQ(colorAt(dc, 92, 10), kLine);  // the arrow
  EXPECT_GT(countColor(dc, {4, 1, 82, 21}, kInk), 5);
  EXPECT_EQ(countColor(dc, {84, 0, 100, 22}, kInk), 0);
}

TEST(SliderDrawer, ThumbAndLimitMarkerSitWhereTheirValuesSay) {
  auto slider = obtainOwned<slider::win::Thin>();
  slider->setColor(0, kLine);
  slider->setColor(1, kMark);
  slider->getTextDrawer()->setColor(TEXT_DIM, kDim);
  MemDC dc;
  SliderLook look;
  look.minimum = 20;
  look.maximum = 120;
  look.position = 70;  // halfway: (110 - 10) x 50 / 100 = 50
  look.limitMode = true;
  look.limit = 100;  // x = 80
  look.markColor = kInk;
  prepare(dc, 110, 20, kBack);
  slider->paint(dc, {0, 0, 110, 20}, look);
  EXPECT_EQ(colorAt(dc, 55, 10), kMark);
  EXPECT_EQ(colorAt(dc, 50, 10), kLine);  // the thumb's frame
  EXPECT_EQ(colorAt(dc, 59, 10), kLine);
  EXPECT_EQ(colorAt(dc, 60, 9), kLine);  // the track
  EXPECT_EQ(colorAt(dc, 80, 0), kInk);   // the limit marker
  EXPECT_EQ(colorAt(dc, 89, 19), kInk);
  EXPECT_EQ(countColor(dc, {0, 0, 110, 20}, kMark), 8 * 14);

  look.enabled = false;
  prepare(dc, 110, 20, kBack);
  slider->paint(dc, {0, 0, 110, 20}, look);
  EXPECT_EQ(colorAt(dc, 55, 10), kDim);
  EXPECT_EQ(countColor(dc, {0, 0, 110, 20}, kLine) + countColor(dc, {0, 0, 110, 20}, kMark), 0);
}

TEST(ScrollBarDrawer, ThumbLengthAndPlaceFollowThePageAndPosition) {
  auto bar = obtainOwned<scrollbar::win::Thin>();
  bar->setColor(0, kLine);
  bar->setColor(1, kMark);
  const DrawRect rect{0, 0, 16, 100};  // arrows 16 long, track 68
  ScrollLook look;
  look.minimum = 0;
  look.maximum = 60;
  look.page = 40;  // 68 x 40 / 100 = 27
  look.position = 0;
  EXPECT_EQ(bar->getThumbRect(rect, look), (DrawRect{0, 16, 16, 43}));
  look.position = 60;
  EXPECT_EQ(bar->getThumbRect(rect, look), (DrawRect{0, 57, 16, 84}));
  look.position = 30;
  EXPECT_EQ(bar->getThumbRect(rect, look), (DrawRect{0, 36, 16, 63}));
  look.position = 1000;  // beyond the range: at the end
  EXPECT_EQ(bar->getThumbRect(rect, look).bottom, 84);
  look.page = 1;  // never shorter than 8 pixels
  EXPECT_EQ(bar->getThumbRect(rect, look).height(), 8);
  look.maximum = -1;
  EXPECT_TRUE(bar->getThumbRect(rect, look).isEmpty());

  ScrollLook across;
  across.vertical = false;
  across.maximum = 60;
  across.page = 40;
  const DrawRect wide{0, 0, 100, 16};
  EXPECT_EQ(bar->getThumbRect(wide, across), (DrawRect{16, 0, 43, 16}));

  MemDC dc;
  prepare(dc, 16, 100, kBack);
  look = ScrollLook{};
  look.maximum = 60;
  look.page = 40;
  bar->paint(dc, rect, look);
  EXPECT_EQ(colorAt(dc, 8, 30), kMark);
  EXPECT_EQ(colorAt(dc, 8, 16), kLine);  // the thumb's frame
  EXPECT_EQ(colorAt(dc, 0, 50), kLine);
  EXPECT_EQ(colorAt(dc, 8, 60), kBack);
  EXPECT_EQ(colorAt(dc, 7, 7), kLine);  // the up arrow
  look.enabled = false;
  prepare(dc, 16, 100, kBack);
  bar->paint(dc, rect, look);
  EXPECT_EQ(countColor(dc, rect, kMark), 0);
}

TEST(CounterDrawer, DonePartAndMark) {
  auto counter = obtainOwned<counter::win::Basic>();
  counter->setColor(counter::win::COUNTER_BAR, kLine);
  counter->setColor(counter::win::COUNTER_MARK, kMark);
  MemDC dc;
  prepare(dc, 104, 10, kBack);
  counter->paint(dc, {0, 0, 104, 10}, 0, 100, 50);  // inner 100 wide from x = 2
  EXPECT_EQ(colorAt(dc, 0, 0), kLine);
  EXPECT_EQ(colorAt(dc, 2, 5), kLine);
  EXPECT_EQ(colorAt(dc, 49, 5), kLine);
  EXPECT_EQ(colorAt(dc, 50, 5), kMark);
  EXPECT_EQ(colorAt(dc, 51, 5), kMark);
  EXPECT_EQ(colorAt(dc, 52, 5), kBack);
  EXPECT_EQ(counter::win::Basic::doneWidth(100, 10, 10, 10), 0);
  EXPECT_EQ(counter::win::Basic::doneWidth(100, 0, 100, 250), 100);
  EXPECT_EQ(counter::win::Basic::doneWidth(100, 0, 100, -5), 0);
  EXPECT_EQ(counter::win::Basic::doneWidth(100, -2147483647, 2147483647, 0), 50);
}

}  // namespace
