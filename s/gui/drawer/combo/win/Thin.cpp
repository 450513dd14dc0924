/*
 * Draws a combo box. The outline kind follows the open flag first and then the look state, so an
 * open list stays sunken even while hovered. A vertical divider splits an arrow part off the
 * right, and the text fills the rest, ending short of the divider.
 */
#include "s/gui/drawer/combo/win/Thin.h"

#include <algorithm>

#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/SystemColors.h"
#include "s/gui/drawer/border/win/Outline.h"

namespace s::gui::drawer::combo::win {

void Thin::clear() {
  colors_[0] = SystemColors::FRAME;
  clearText();
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect, const ComboLook& look) {
  if (rect.isEmpty()) return;
  const Color line = colors_[0];
  const std::int32_t kind = look.open || look.state == LOOK_PRESSED ? OUTLINE_PRESSED
                            : look.state == LOOK_HOVER              ? OUTLINE_HOVER
                                                                    : OUTLINE_NORMAL;
  border::win::drawOutlineKind(dc, rect, kind, 1, line);
  // The arrow part is 16 pixels, or half the width when narrower: width 20 gives 10. Below 6
  // neither divider nor arrow is drawn, but the text still stops at split.
  const std::int32_t arrow = std::min(ARROW_WIDTH, rect.width() / 2);
  const std::int32_t split = rect.right - arrow;
  if (arrow >= 6) {
    dc.drawLine(split, rect.top, split, rect.bottom - 1, line);
    // A down arrow 7 pixels wide and 4 high, centred in the arrow part.
    const std::int32_t cx = split + arrow / 2, cy = rect.top + rect.height() / 2;
    const Point points[] = {{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx, cy + 1}};
    dc.fillPolygon(points, line);
  }
  IText* writer = getTextDrawer();
  if (writer == nullptr || look.font == nullptr) return;
  // The text is inset 4 pixels left and 1 top and bottom to clear the outline, and stops 2 pixels
  // before the divider.
  writer->draw(dc, {rect.left + 4, rect.top + 1, split - 2, rect.bottom - 1}, look.text, *look.font,
               ALIGN_LEFT | ALIGN_MIDDLE, look.enabled ? TEXT_NORMAL : TEXT_DIM);
}

}  // namespace s::gui::drawer::combo::win
