/*
 * Paints status bars and their size grips in three styles. One draws a top line with a glyph grip.
 * One draws a filled bar with a top line and the classic dotted grip. The last paints only the
 * dotted grip. Basic draws its grip in fixed colours through BasicResizer::paintDots.
 */
#include "s/gui/drawer/statusbar/win/Thin.h"

#include <algorithm>

#include "s/gui/drawer/SystemColors.h"
#include "s/gui/drawer/button/win/Glyphs.h"

namespace s::gui::drawer::statusbar::win {

namespace {

// The grip square shrinks to fit: a rect 100 wide and 8 high gets an 8 x 8 square in its
// bottom-right corner.
DrawRect gripSquare(const DrawRect& rect) {
  const std::int32_t side = std::min({GRIP_SIZE, rect.width(), rect.height()});
  return {rect.right - side, rect.bottom - side, rect.right, rect.bottom};
}

}  // namespace

void Thin::clear() {
  colors_[0] = SystemColors::FRAME;
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect) {
  if (rect.isEmpty()) return;
  dc.drawLine(rect.left, rect.top, rect.right - 1, rect.top, colors_[0]);
}

void Thin::paintGrip(IDrawContext& dc, const DrawRect& rect) {
  if (rect.isEmpty()) return;
  button::win::drawGlyph(dc, u"#Resizer", gripSquare(rect), colors_[0]);
}

void Basic::clear() {
  colors_[0] = SystemColors::buttonFace();
  colors_[1] = SystemColors::SHADOW;
}

void Basic::paint(IDrawContext& dc, const DrawRect& rect) {
  if (rect.isEmpty()) return;
  fill(dc, rect, colors_[0]);
  dc.drawLine(rect.left, rect.top, rect.right - 1, rect.top, colors_[1]);
}

void Basic::paintGrip(IDrawContext& dc, const DrawRect& rect) {
  BasicResizer::paintDots(dc, rect, native::rgb(184, 181, 161), SystemColors::LIGHT);
}

void BasicResizer::clear() {
  colors_[0] = native::rgb(184, 181, 161);
  colors_[1] = SystemColors::LIGHT;
}

void BasicResizer::paintGrip(IDrawContext& dc, const DrawRect& rect) {
  paintDots(dc, rect, colors_[0], colors_[1]);
}

void BasicResizer::paintDots(IDrawContext& dc, const DrawRect& rect, Color dot, Color light) {
  if (rect.isEmpty()) return;
  // Each pair is a square's distance from the right edge and from the bottom edge. In a rect only
  // 8 wide, the square 12 from the right is dropped, leaving five.
  static constexpr std::int32_t CORNERS[6][2] = {{4, 12}, {4, 8}, {8, 8}, {4, 4}, {8, 4}, {12, 4}};
  // Squares that would stick out of a small rectangle are left out.
  auto inside = [&](const std::int32_t* corner) {
    return rect.right - corner[0] >= rect.left && rect.bottom - corner[1] >= rect.top;
  };
  // All light squares go down first, so each dark square drawn in the second pass covers most of
  // its light one and leaves a light edge to its right and bottom.
  for (const auto& corner : CORNERS)
    if (inside(corner))
      dc.fillRect({rect.right - corner[0] + 1, rect.bottom - corner[1] + 1, 2, 2}, light);
  for (const auto& corner : CORNERS)
    if (inside(corner)) dc.fillRect({rect.right - corner[0], rect.bottom - corner[1], 2, 2}, dot);
}

}  // namespace s::gui::drawer::statusbar::win
