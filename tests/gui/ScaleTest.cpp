#include <gtest/gtest.h>

#include "s/gui/native/Scale.h"

namespace s::gui::test {
namespace {

using native::Rect;
using native::Scale;

TEST(Scale, TheDesktopsFactor) {
  struct Row {
    const char* windowScale;
    const char* fontDpi;
    double factor;
  };
  const Row rows[] = {
      {nullptr, nullptr, 1.0}, {nullptr, "96", 1.0},   {nullptr, "72", 1.0},
      {nullptr, "192", 2.0},   {nullptr, "120", 1.25}, {nullptr, "144", 1.5},
      {nullptr, "130", 1.25},  {nullptr, "1e9", 4.0},  {nullptr, "dpi", 1.0},
      {nullptr, "192x", 1.0},  {"2", "96", 2.0},       {"2", "288", 2.0},
      {"1", "192", 1.0},       {"1.5", "192", 2.0},  // not whole: the dpi says
      {"0", nullptr, 1.0},     {"", "144", 1.5},       {"-2", nullptr, 1.0},
  };
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(Scale::fromDesktop(r.windowScale, r.fontDpi).factor(), r.factor)
        << (r.windowScale ? r.windowScale : "-") << " " << (r.fontDpi ? r.fontDpi : "-");
  }
}

// Rectangles go to the screen by their edges, so neighbours stay
// neighbours, and come back to the same logical rectangle.
TEST(Scale, RectanglesKeepTheirEdgesBothWays) {
  for (double factor : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    const Scale scale(factor);
    for (std::int32_t x = -7; x < 30; x += 3) {
      for (std::int32_t width = 0; width < 25; width += 4) {
        const Rect logical{x, 2 * x, width, width + 1};
        const Rect device = scale.toDevice(logical);
        EXPECT_EQ(scale.toLogicalNearest(device), logical) << factor << " x " << x;
        // The right neighbour starts where this one ends.
        const Rect next = scale.toDevice({x + width, 2 * x, 5, 5});
        EXPECT_EQ(next.x, device.x + device.width) << factor;
        // The covering rectangle holds every device pixel.
        const Rect covering = scale.toDevice(scale.toLogicalCovering(device));
        EXPECT_LE(covering.x, device.x);
        EXPECT_GE(covering.x + covering.width, device.x + device.width);
      }
    }
  }
  const Scale two(2.0);
  EXPECT_EQ(two.toDevice(Rect{10, 20, 30, 40}), (Rect{20, 40, 60, 80}));
  EXPECT_EQ(two.toLogical(-1), -1);  // the logical pixel a device pixel lies in
  EXPECT_EQ(two.toLogical(5), 2);
  EXPECT_EQ(two.toLogicalCovering(Rect{3, 3, 2, 2}), (Rect{1, 1, 2, 2}));
}

}  // namespace
}  // namespace s::gui::test
