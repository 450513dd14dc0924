/*
 * Paints one list-header column. It fills the column and draws its bottom and right lines, adding
 * a top line while hovered. The title is written in the space left over, moved one pixel right and
 * down while pressed. A sort triangle is drawn near the right edge in the text drawer's normal
 * colour.
 */
#include "s/gui/drawer/listheader/win/Thin.h"

#include "s/gui/drawer/SystemColors.h"

namespace s::gui::drawer::listheader::win {

void Thin::clear() {
  colors_[HEADER_LINE] = SystemColors::SHADOW;
  colors_[HEADER_FILL] = SystemColors::WINDOW;
  clearText();
}

void Thin::paintColumn(IDrawContext& dc, const DrawRect& rect, std::u16string_view title,
                       const Font& font, std::int32_t state, std::int32_t sortMark) {
  if (rect.isEmpty()) return;
  const Color line = colors_[HEADER_LINE];
  fill(dc, rect, colors_[HEADER_FILL]);
  const std::int32_t right = rect.right - 1, bottom = rect.bottom - 1;
  dc.drawLine(rect.left, bottom, right, bottom, line);
  dc.drawLine(right, rect.top, right, bottom, line);
  if (state == LOOK_HOVER) dc.drawLine(rect.left, rect.top, right, rect.top, line);
  IText* writer = getTextDrawer();
  if (writer == nullptr) return;
  const std::int32_t shift = state == LOOK_PRESSED ? 1 : 0;
  // 12 pixels are kept at the right for the sort triangle, whose centre lies 8 pixels left of the
  // right line.
  const std::int32_t markSpace = sortMark != SORT_NONE ? 12 : 0;
  // Normal insets are 4, 0, 4 + mark space and 1, keeping clear of the bottom line; pressed moves
  // them by one to 5, 1, 3 + mark space and 0.
  writer->draw(dc, rect.inset(4 + shift, shift, 4 + markSpace - shift, 1 - shift), title, font,
               ALIGN_LEFT | ALIGN_MIDDLE, TEXT_NORMAL);
  // Columns narrower than 16 pixels keep the mark space but draw no triangle.
  if (sortMark == SORT_NONE || rect.width() < 16) return;
  const Color ink = writer->getColor(TEXT_NORMAL);
  const std::int32_t cx = right - 8, cy = rect.top + rect.height() / 2;
  if (sortMark == SORT_UP) {
    const Point up[] = {{cx - 3, cy + 1}, {cx + 3, cy + 1}, {cx, cy - 2}};
    dc.fillPolygon(up, ink);
  } else {
    const Point down[] = {{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx, cy + 1}};
    dc.fillPolygon(down, ink);
  }
}

}  // namespace s::gui::drawer::listheader::win
