/*
 * Paints a message box's icon in the largest square that fits the client area, at its top-left
 * corner: a yellow triangle with a black "!" for a warning, a red disc with a white "×" for an
 * error, and a blue disc with a white "i" for any other kind.
 */
#include "s/gui/win/control/MessageIcon.h"

#include <cmath>
#include <vector>

#include "s/gui/IWindow.h"

namespace s::gui::win::control {

namespace {

constexpr native::Color INFORMATION_BLUE = native::rgb(38, 110, 200);
constexpr native::Color WARNING_YELLOW = native::rgb(240, 190, 30);
constexpr native::Color ERROR_RED = native::rgb(200, 40, 40);
constexpr native::Color WHITE = native::rgb(255, 255, 255);
constexpr native::Color BLACK = native::rgb(0, 0, 0);

// A 32-point polygon close to a circle of radius size/2 - 1 around the square's centre; for size
// 32 the points run from 1 to 31 on each axis.
std::vector<Point> disc(std::int32_t size) {
  std::vector<Point> points;
  constexpr int STEPS = 32;
  const double radius = size / 2.0 - 1;
  for (int i = 0; i < STEPS; ++i) {
    const double angle = 2 * 3.14159265358979 * i / STEPS;
    points.push_back(
        {static_cast<std::int32_t>(std::lround(size / 2.0 + radius * std::cos(angle))),
         static_cast<std::int32_t>(std::lround(size / 2.0 + radius * std::sin(angle)))});
  }
  return points;
}

}  // namespace

void MessageIcon::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  paintBackground(dc);
  const std::int32_t size = std::min(client.width(), client.height());
  Font mark;
  mark.setBold(true);
  // The mark's height is two thirds of the square, 21 for size 32, passed negated.
  mark.setHeight(-(size * 2 / 3));
  const native::Rect box{0, 0, size, size};
  switch (kind_) {
    case IWindow::MESSAGE_WARNING: {
      // For size 32 the corners are (16,1), (31,30) and (1,30).
      const Point triangle[] = {{size / 2, 1}, {size - 1, size - 2}, {1, size - 2}};
      dc.fillPolygon(triangle, WARNING_YELLOW);
      dc.drawPolygon(triangle, native::rgb(150, 110, 0));
      mark.setTextColor(BLACK);
      // The text box is narrowed by size/8 at the top and bottom, to 4 .. 28 for size 32.
      dc.drawText(u"!", {0, size / 8, size, size - size / 8}, mark, ALIGN_CENTER | ALIGN_MIDDLE);
      break;
    }
    case IWindow::MESSAGE_ERROR: {
      const auto points = disc(size);
      dc.fillPolygon(points, ERROR_RED);
      mark.setTextColor(WHITE);
      dc.drawText(u"\u00D7", box, mark, ALIGN_CENTER | ALIGN_MIDDLE);
      break;
    }
    // Information and any other kind, including 0 after clear, get the blue sign.
    default: {
      const auto points = disc(size);
      dc.fillPolygon(points, INFORMATION_BLUE);
      mark.setTextColor(WHITE);
      dc.drawText(u"i", box, mark, ALIGN_CENTER | ALIGN_MIDDLE);
      break;
    }
  }
}

}  // namespace s::gui::win::control
