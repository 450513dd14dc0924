/*
 * Paints a radio button as octagon outlines on the mark rectangle, scaling a 12-unit grid to the
 * mark's size. The text is left to the check box text writer.
 */
#include "s/gui/drawer/radiobutton/win/Thin.h"

#include <array>

#include "s/gui/drawer/SystemColors.h"
#include "s/gui/drawer/checkbox/win/CheckText.h"

namespace s::gui::drawer::radiobutton::win {

namespace {

// An octagon on the 12 x 12 grid of the mark, inset by `inset` grid units.
std::array<Point, 8> octagon(const DrawRect& mark, std::int32_t inset) {
  const std::int32_t side = mark.width() - 1;
  auto at = [&](std::int32_t gx, std::int32_t gy) {
    // Rounds gx * side / 12 to the nearest pixel. With a mark 13 wide, side is 12 and grid units
    // equal pixels, so inset 3 puts the corners at 3, 5, 7 and 9.
    return Point{mark.left + (gx * side + 6) / 12, mark.top + (gy * side + 6) / 12};
  };
  const std::int32_t a = inset, b = 4 + inset / 2, c = 8 - inset / 2, d = 12 - inset;
  return {at(b, a), at(c, a), at(d, b), at(d, c), at(c, d), at(b, d), at(a, c), at(a, b)};
}

}  // namespace

void Thin::clear() {
  colors_[CHECK_LINE] = SystemColors::FRAME;
  colors_[CHECK_MARK] = SystemColors::WINDOW_TEXT;
  clearText();
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect, const CheckLook& look) {
  if (rect.isEmpty()) return;
  const DrawRect mark = getMarkRect(rect);
  // Marks narrower than 3 pixels get no outline, but their text is still written.
  if (mark.width() >= 3) {
    dc.drawPolygon(octagon(mark, 0), colors_[CHECK_LINE]);
    if (look.state != LOOK_NORMAL) dc.drawPolygon(octagon(mark, 1), colors_[CHECK_LINE]);
    if (look.checked) dc.fillPolygon(octagon(mark, 3), colors_[CHECK_MARK]);
  }
  writeCheckText(text(), dc, rect, mark, look);
}

}  // namespace s::gui::drawer::radiobutton::win
