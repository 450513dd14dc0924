#include <gtest/gtest.h>

#include <vector>

#include "s/gui/win/ScreenFit.h"

namespace s::gui::test {
namespace {

using native::Monitor;
using native::Rect;

// One 1920 x 1080 monitor with a 40-pixel panel along its bottom edge.
const std::vector<Monitor> ONE = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
// A 1280 x 1024 monitor to the left of a primary 1920 x 1080 one: the
// virtual screen is 3200 x 1080 with an uncovered band below the left one
// (y 1024 to 1080, x 0 to 1280).
const std::vector<Monitor> TWO = {
    {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, false},
    {{1280, 0, 1920, 1080}, {1280, 30, 1920, 1050}, true},
};

TEST(ScreenFit, VirtualScreenAndPrimaryWorkArea) {
  EXPECT_EQ(win::virtualScreen(ONE), (Rect{0, 0, 1920, 1040}));
  EXPECT_EQ(win::virtualScreen(TWO), (Rect{0, 0, 3200, 1080}));
  EXPECT_EQ(win::primaryWorkArea(TWO), (Rect{1280, 30, 1920, 1050}));
  std::vector<Monitor> noPrimary = TWO;
  noPrimary[1].primary = false;
  EXPECT_EQ(win::primaryWorkArea(noPrimary), (Rect{0, 0, 1280, 1024}));
  EXPECT_EQ(win::virtualScreen({}), Rect{});
}

TEST(ScreenFit, ClampKeepsTheWindowInsideTheVirtualScreen) {
  struct Row {
    const char* what;
    const std::vector<Monitor>* monitors;
    Rect window, expected;
  };
  const Row rows[] = {
      {"inside", &ONE, {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"right overflow", &ONE, {1800, 100, 300, 200}, {1620, 100, 300, 200}},
      // One monitor: its work area, above the panel.
      {"bottom overflow", &ONE, {100, 900, 300, 200}, {100, 840, 300, 200}},
      {"both", &ONE, {1900, 1000, 300, 200}, {1620, 840, 300, 200}},
      {"negative origin", &ONE, {-50, -20, 300, 200}, {0, 0, 300, 200}},
      {"wider than the screen", &ONE, {500, 100, 2500, 200}, {0, 100, 2500, 200}},
      {"larger than the screen", &ONE, {-10, 300, 2500, 1500}, {0, 0, 2500, 1500}},
      // Two monitors: the bounding box, monitor bounds rather than work areas.
      {"two: across the seam", &TWO, {1200, 100, 300, 200}, {1200, 100, 300, 200}},
      {"two: right overflow", &TWO, {3100, 100, 300, 200}, {2900, 100, 300, 200}},
      {"two: bottom of the box", &TWO, {1500, 1000, 300, 200}, {1500, 880, 300, 200}},
      // Below the smaller monitor, in the band no monitor covers: inside the box.
      {"two: in the gap", &TWO, {100, 1030, 300, 50}, {100, 1030, 300, 50}},
      {"two: left of both", &TWO, {-400, 500, 300, 200}, {0, 500, 300, 200}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(win::clampToScreen(r.window, *r.monitors), r.expected) << r.what;
  EXPECT_EQ(win::clampToScreen({5000, 5000, 10, 10}, {}), (Rect{5000, 5000, 10, 10}));
}

TEST(ScreenFit, ShowCentresTinyOrLostWindows) {
  struct Row {
    const char* what;
    const std::vector<Monitor>* monitors;
    Rect window, expected;
  };
  const Row rows[] = {
      {"visible", &ONE, {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"mostly off, 10 px in", &ONE, {1910, 100, 300, 200}, {1910, 100, 300, 200}},
      {"mostly off, 9 px in", &ONE, {1911, 100, 300, 200}, {810, 420, 300, 200}},
      {"above, 10 px in", &ONE, {100, -190, 300, 200}, {100, -190, 300, 200}},
      {"above, 9 px in", &ONE, {100, -191, 300, 200}, {810, 420, 300, 200}},
      {"left, 9 px in", &ONE, {-291, 500, 300, 200}, {810, 420, 300, 200}},
      // Below the panel: the work area counts.
      {"under the panel", &ONE, {100, 1035, 300, 200}, {810, 420, 300, 200}},
      {"far away", &ONE, {-5000, 9000, 300, 200}, {810, 420, 300, 200}},
      {"10 px wide", &ONE, {100, 100, 10, 200}, {955, 420, 10, 200}},
      {"10 px high", &ONE, {100, 100, 300, 10}, {810, 515, 300, 10}},
      {"11 x 11", &ONE, {100, 100, 11, 11}, {100, 100, 11, 11}},
      // Two monitors: centred on the primary one.
      {"two: on the left one", &TWO, {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"two: across the seam", &TWO, {1200, 100, 300, 200}, {1200, 100, 300, 200}},
      {"two: tiny", &TWO, {100, 100, 5, 5}, {2237, 552, 5, 5}},
      {"two: off the right", &TWO, {3195, 100, 300, 200}, {2090, 455, 300, 200}},
      // In the band below the smaller monitor: inside the bounding box, but
      // on no monitor.
      {"two: in the gap", &TWO, {100, 1030, 300, 50}, {2090, 530, 300, 50}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(win::placeVisibleOnShow(r.window, *r.monitors), r.expected) << r.what;
}

}  // namespace
}  // namespace s::gui::test
