// Monitors and work areas from what the window system reports: struts of
// docks and panels (EWMH) against monitors, and the fall-backs when little
// is reported. No display needed.
#include <gtest/gtest.h>

#include <vector>

#include "SeamPrinters.h"
#include "s/gui/native/x11/WorkArea.h"

namespace s::gui::native::x11 {
namespace {

using Edge = ReservedArea::Edge;

// A 1000 x 600 screen: a left monitor of 600 x 600 and a right one of
// 400 x 300 at its top.
constexpr Rect SCREEN{0, 0, 1000, 600};
constexpr Rect LEFT{0, 0, 600, 600};
constexpr Rect RIGHT{600, 0, 400, 300};

// The strut values of a window: left, right, top, bottom; then the first
// and last row of the left and right strips and the first and last column
// of the top and bottom ones.
struct StrutCase {
  const char* name;
  std::vector<unsigned long> strut;
  std::vector<ReservedArea> areas;
  Rect leftWorkArea;
  Rect rightWorkArea;
};

const StrutCase STRUT_CASES[] = {
    {"no strut", {0, 0, 0, 0}, {}, LEFT, RIGHT},
    {"a top panel along the whole edge (old four values)",
     {0, 0, 24, 0},
     {{Edge::Top, {0, 0, 1000, 24}}},
     {0, 24, 600, 576},
     {600, 24, 400, 276}},
    {"a dock at the bottom of the left monitor only",
     {0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 100, 499},
     {{Edge::Bottom, {100, 552, 400, 48}}},
     {0, 0, 600, 552},
     RIGHT},
    // The right monitor ends at row 299: a strip below it keeps nothing of
    // it, though it lies along the screen's right edge.
    {"a right strip beside the empty part of the screen",
     {0, 30, 0, 0, 0, 0, 350, 599, 0, 0, 0, 0},
     {{Edge::Right, {970, 350, 30, 250}}},
     LEFT,
     RIGHT},
    {"a right strip along the right monitor",
     {0, 30, 0, 0, 0, 0, 0, 299, 0, 0, 0, 0},
     {{Edge::Right, {970, 0, 30, 300}}},
     LEFT,
     {600, 0, 370, 300}},
    {"a left panel and a top bar together",
     {64, 0, 20, 0, 0, 599, 0, 0, 0, 999, 0, 0},
     {{Edge::Left, {0, 0, 64, 600}}, {Edge::Top, {0, 0, 1000, 20}}},
     {64, 20, 536, 580},
     {600, 20, 400, 280}},
    {"widths beyond the screen are cut to it, and a monitor claimed whole keeps its bounds",
     {5000, 0, 0, 0, 0, 599, 0, 0, 0, 0, 0, 0},
     {{Edge::Left, {0, 0, 1000, 600}}},
     LEFT,
     RIGHT},
    {"a span ending before it starts keeps nothing",
     {0, 0, 30, 0, 0, 0, 0, 0, 500, 100, 0, 0},
     {},
     LEFT,
     RIGHT},
    {"a wrong count of values keeps nothing", {0, 0, 30, 0, 0}, {}, LEFT, RIGHT},
};

TEST(WorkAreaTest, StrutsAgainstMonitors) {
  for (const StrutCase& c : STRUT_CASES) {
    SCOPED_TRACE(c.name);
    const std::vector<ReservedArea> areas = reservedAreas(c.strut, SCREEN);
    EXPECT_EQ(areas, c.areas);
    EXPECT_EQ(workAreaOf(LEFT, areas), c.leftWorkArea);
    EXPECT_EQ(workAreaOf(RIGHT, areas), c.rightWorkArea);
  }
}

// Struts of several windows add up; a monitor's work area is cut by the
// largest from each side.
TEST(WorkAreaTest, SeveralDocks) {
  std::vector<ReservedArea> areas = reservedAreas({0, 0, 20, 0}, SCREEN);
  const std::vector<ReservedArea> taller =
      reservedAreas({0, 0, 35, 0, 0, 0, 0, 0, 0, 99, 0, 0}, SCREEN);
  areas.insert(areas.end(), taller.begin(), taller.end());
  EXPECT_EQ(workAreaOf(LEFT, areas), (Rect{0, 35, 600, 565}));
  EXPECT_EQ(workAreaOf(RIGHT, areas), (Rect{600, 20, 400, 280}));
}

TEST(WorkAreaTest, IntersectionAndBoundingBox) {
  EXPECT_EQ(intersection(LEFT, {500, 100, 300, 50}), (Rect{500, 100, 100, 50}));
  EXPECT_EQ(intersection(LEFT, RIGHT), Rect{});
  EXPECT_EQ(boundingBox({}), Rect{});
  EXPECT_EQ(boundingBox({{LEFT, LEFT, true}, {RIGHT, RIGHT, false}}), SCREEN);
  EXPECT_EQ(boundingBox({{{-300, -100, 300, 200}, {}, false}, {RIGHT, RIGHT, true}}),
            (Rect{-300, -100, 1300, 400}));
}

// Nothing reported: the screen is the monitor. None primary: the first is.
// Work areas start as the bounds.
TEST(WorkAreaTest, CompletedMonitors) {
  EXPECT_EQ(completeMonitors({}, SCREEN), (std::vector<Monitor>{{SCREEN, SCREEN, true}}));
  const std::vector<Monitor> noPrimary = {{LEFT, {}, false}, {RIGHT, {}, false}};
  EXPECT_EQ(completeMonitors(noPrimary, SCREEN),
            (std::vector<Monitor>{{LEFT, LEFT, true}, {RIGHT, RIGHT, false}}));
  const std::vector<Monitor> secondPrimary = {{LEFT, {}, false}, {RIGHT, {}, true}};
  EXPECT_EQ(completeMonitors(secondPrimary, SCREEN),
            (std::vector<Monitor>{{LEFT, LEFT, false}, {RIGHT, RIGHT, true}}));
}

}  // namespace
}  // namespace s::gui::native::x11
