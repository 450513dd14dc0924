#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "gui/draw/DrawFixture.h"
#include "s/gui/native/draw/MemDC.h"

namespace {

using s::gui::Point;
using s::gui::native::Color;
using s::gui::native::Rect;
using s::gui::native::rgb;
using s::gui::win::MemDC;
using tintery::test::colorAt;
using tintery::test::opaqueAt;
using tintery::test::prepare;
using Pixels = std::set<std::pair<int, int>>;

constexpr Color WHITE = rgb(255, 255, 255);
constexpr Color INK = rgb(200, 30, 90);
constexpr Color OTHER = rgb(10, 160, 40);

// Every pixel of the area that is not the background.
Pixels inked(MemDC& dc, Color background) {
  Pixels found;
  for (int y = 0; y < dc.getHeight(); ++y)
    for (int x = 0; x < dc.getWidth(); ++x)
      if (colorAt(dc, x, y) != background) found.insert({x, y});
  return found;
}

// Every pixel of the area in the colour.
Pixels paintedIn(MemDC& dc, Color color) {
  Pixels found;
  for (int y = 0; y < dc.getHeight(); ++y)
    for (int x = 0; x < dc.getWidth(); ++x)
      if (colorAt(dc, x, y) == color) found.insert({x, y});
  return found;
}

Pixels box(int x, int y, int width, int height) {
  Pixels pixels;
  for (int j = y; j < y + height; ++j)
    for (int i = x; i < x + width; ++i)
      pixels.insert({i, j});
  return pixels;
}

TEST(MemDCArea, StartsTransparentAndRefusesEmptySizes) {
  MemDC dc;
  ASSERT_TRUE(dc.create(4, 3));
  EXPECT_EQ(dc.getWidth(), 4);
  EXPECT_EQ(dc.getHeight(), 3);
  EXPECT_GE(dc.getStride(), 16);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(dc.getPixels()[y * dc.getStride() + x * 4 + 3], 0);
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}}) {
    EXPECT_FALSE(dc.create(w, h));
    EXPECT_FALSE(dc.isCreated());
    EXPECT_EQ(dc.getPixels(), nullptr);
    dc.fillRect({0, 0, 1, 1}, INK);  // harmless without an area
  }
}

TEST(MemDCShapes, FillsCoverExactlyTheirRectangleInTheExactColour) {
  for (Color color : {INK, rgb(1, 2, 3), rgb(254, 128, 7), rgb(0, 0, 0)}) {
    MemDC dc;
    prepare(dc, 20, 20, WHITE);
    dc.fillRect({3, 4, 5, 6}, color);
    dc.fillRect({10, 10, 0, 4}, color);  // empty: nothing
    dc.fillRect({10, 10, -3, 4}, color);
    EXPECT_EQ(inked(dc, WHITE), box(3, 4, 5, 6));
    EXPECT_EQ(colorAt(dc, 3, 4), color);
    EXPECT_EQ(colorAt(dc, 7, 9), color);
    EXPECT_TRUE(opaqueAt(dc, 7, 9));
  }
}

TEST(MemDCShapes, OnePixelLinesTouchOnlyTheirPixelsWithoutSmoothing) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    Pixels expected;
  };
  Pixels diagonal;
  for (int i = 1; i <= 12; ++i)
    diagonal.insert({i, i});
  const Case cases[] = {
      {"horizontal", 2, 5, 12, 5, box(2, 5, 11, 1)},
      {"horizontal backwards", 12, 5, 2, 5, box(2, 5, 11, 1)},
      {"vertical", 7, 1, 7, 14, box(7, 1, 1, 14)},
      {"one pixel", 4, 9, 4, 9, box(4, 9, 1, 1)},
      {"diagonal", 1, 1, 12, 12, diagonal},
      {"through the edge", -5, 3, 30, 3, box(0, 3, 16, 1)},
  };
  for (const Case& c : cases) {
    MemDC dc;
    prepare(dc, 16, 16, WHITE);
    dc.drawLine(c.x1, c.y1, c.x2, c.y2, INK);
    EXPECT_EQ(inked(dc, WHITE), c.expected) << c.name;
    for (auto [x, y] : c.expected)
      EXPECT_EQ(colorAt(dc, x, y), INK) << c.name;
  }
}

TEST(MemDCShapes, FramesRunAlongTheInsideEdges) {
  MemDC dc;
  prepare(dc, 12, 12, WHITE);
  dc.drawFrame({2, 3, 6, 4}, INK);
  Pixels expected = box(2, 3, 6, 4);
  for (auto pixel : box(3, 4, 4, 2))
    expected.erase(pixel);
  EXPECT_EQ(inked(dc, WHITE), expected);
}

TEST(MemDCShapes, PolygonsFillTheirInsideAndOutlineTheirEdges) {
  const std::vector<Point> triangle = {{2, 2}, {17, 2}, {2, 17}};
  MemDC filled;
  prepare(filled, 20, 20, WHITE);
  filled.fillPolygon(triangle, INK);
  MemDC outlined;
  prepare(outlined, 20, 20, WHITE);
  outlined.drawPolygon(triangle, INK);

  // On both: the corners and the edges, the hypotenuse included.
  for (auto [x, y] : {std::pair{2, 2}, std::pair{17, 2}, std::pair{2, 17}, std::pair{9, 2},
                      std::pair{2, 9}, std::pair{9, 10}, std::pair{13, 6}}) {
    EXPECT_EQ(colorAt(filled, x, y), INK) << x << "," << y;
    EXPECT_EQ(colorAt(outlined, x, y), INK) << x << "," << y;
  }
  // Inside: only the filled one.
  for (auto [x, y] : {std::pair{4, 4}, std::pair{8, 8}, std::pair{3, 14}}) {
    EXPECT_EQ(colorAt(filled, x, y), INK) << x << "," << y;
    EXPECT_EQ(colorAt(outlined, x, y), WHITE) << x << "," << y;
  }
  // Outside: neither; and no blended pixels anywhere.
  for (auto [x, y] : {std::pair{1, 1}, std::pair{18, 2}, std::pair{11, 11}, std::pair{15, 15},
                      std::pair{2, 18}}) {
    EXPECT_EQ(colorAt(filled, x, y), WHITE) << x << "," << y;
    EXPECT_EQ(colorAt(outlined, x, y), WHITE) << x << "," << y;
  }
  for (MemDC* dc : {&filled, &outlined})
    for (auto [x, y] : inked(*dc, WHITE))
      EXPECT_EQ(colorAt(*dc, x, y), INK);
  // The outline is the filled shape's boundary: a subset of it.
  const Pixels outline = inked(outlined, WHITE);
  const Pixels shape = inked(filled, WHITE);
  for (auto pixel : outline)
    EXPECT_TRUE(shape.count(pixel)) << pixel.first << "," << pixel.second;
  EXPECT_LT(outline.size(), shape.size());
}

TEST(MemDCShapes, ClippingLimitsEveryKindOfDrawingUntilLifted) {
  MemDC dc;
  prepare(dc, 20, 20, WHITE);
  dc.setClip({5, 6, 4, 3});
  dc.fillRect({0, 0, 20, 20}, INK);
  dc.drawLine(0, 15, 19, 15, INK);
  const std::vector<Point> square = {{0, 0}, {19, 0}, {19, 19}, {0, 19}};
  dc.fillPolygon(square, INK);
  EXPECT_EQ(inked(dc, WHITE), box(5, 6, 4, 3));
  // A new clip replaces the old one.
  dc.setClip({0, 15, 2, 1});
  dc.drawLine(0, 15, 19, 15, INK);
  Pixels expected = box(5, 6, 4, 3);
  expected.merge(box(0, 15, 2, 1));
  EXPECT_EQ(inked(dc, WHITE), expected);
  dc.clearClip();
  dc.fillRect({0, 0, 20, 20}, INK);
  EXPECT_EQ(inked(dc, WHITE).size(), 400u);
}

// A painter handed a moved and narrowed context draws in its own
// coordinates, cannot leave its area (not even with setClip), and restore
// gives the outer painter its origin and clip back.
TEST(MemDCShapes, TranslateAndClipToNestAndRestore) {
  MemDC dc;
  prepare(dc, 20, 20, WHITE);
  dc.save();
  dc.translate(4, 5);
  dc.clipTo({0, 0, 6, 6});
  dc.fillRect({-4, -5, 20, 20}, INK);
  EXPECT_EQ(inked(dc, WHITE), box(4, 5, 6, 6));

  // Nested: moved again and narrowed within the outer area only.
  dc.save();
  dc.translate(3, 3);
  dc.clipTo({0, 0, 10, 10});
  dc.setClip({-20, -20, 60, 60});  // narrows further, never widens
  dc.fillRect({0, 0, 20, 20}, OTHER);
  EXPECT_EQ(paintedIn(dc, OTHER), box(7, 8, 3, 3)) << "the inner fill stays in both areas";
  dc.restore();

  dc.drawLine(0, 0, 0, 0, OTHER);  // the first level's origin is back
  EXPECT_EQ(colorAt(dc, 4, 5), OTHER);
  dc.restore();
  dc.fillRect({0, 19, 20, 1}, INK);  // the whole area again
  EXPECT_EQ(colorAt(dc, 0, 19), INK);
  EXPECT_EQ(colorAt(dc, 19, 19), INK);
  // More restores than saves change nothing.
  dc.restore();
  dc.fillRect({0, 0, 1, 1}, OTHER);
  EXPECT_EQ(colorAt(dc, 0, 0), OTHER);
}

}  // namespace
