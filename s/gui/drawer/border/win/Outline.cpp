/*
 * Draws the outline looks shared by the border drawers from straight lines and the rings of
 * drawFrames.
 */
#include "s/gui/drawer/border/win/Outline.h"

#include "s/gui/drawer/IBorder.h"

namespace s::gui::drawer::border::win {

void drawOutlineKind(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                     std::int32_t thickness, Color color) {
  if (rect.isEmpty() || thickness < 1) return;
  // r and b are the last pixels inside: a 10 x 6 rectangle at 0, 0 gives r = 9, b = 5, so the flat
  // top line runs from x 1 to 8.
  const std::int32_t l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;
  if (kind == OUTLINE_FLAT) {
    if (r - l >= 2) {
      dc.drawLine(l + 1, t, r - 1, t, color);
      dc.drawLine(l + 1, b, r - 1, b, color);
    }
    if (b - t >= 2) {
      dc.drawLine(l, t + 1, l, b - 1, color);
      dc.drawLine(r, t + 1, r, b - 1, color);
    }
    return;
  }
  drawFrames(dc, rect, thickness, color);
  const DrawRect inner = rect.inset(thickness);
  // Rings too thick for the rectangle leave no room for an inner line; kinds other than hover and
  // pressed stop after the rings.
  if (inner.isEmpty()) return;
  const std::int32_t il = inner.left, it = inner.top, ir = inner.right - 1, ib = inner.bottom - 1;
  if (kind == OUTLINE_HOVER) {
    dc.drawLine(il, ib, ir, ib, color);
    dc.drawLine(ir, it, ir, ib, color);
  } else if (kind == OUTLINE_PRESSED) {
    dc.drawLine(il, it, ir, it, color);
    dc.drawLine(il, it, il, ib, color);
  }
}

}  // namespace s::gui::drawer::border::win
