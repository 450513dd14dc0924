/*
 * Paints the thin slider. Its two colours start from system defaults. A disabled slider borrows
 * the text drawer's dim colour, or the system grey text when no text drawer is attached. Painting
 * runs track, limit marker, thumb, so the thumb covers the marker where they overlap.
 */
#include "s/gui/drawer/slider/win/Thin.h"

#include <algorithm>

#include "s/gui/drawer/SystemColors.h"

namespace s::gui::drawer::slider::win {

void Thin::clear() {
  colors_[SLIDER_LINE] = SystemColors::FRAME;
  colors_[SLIDER_THUMB] = SystemColors::HIGHLIGHT;
  clearText();
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect, const SliderLook& look) {
  if (rect.isEmpty()) return;
  const IText* writer = getTextDrawer();
  const Color dim = writer != nullptr ? writer->getColor(TEXT_DIM) : SystemColors::GRAY_TEXT;
  const Color line = look.enabled ? colors_[SLIDER_LINE] : dim;
  const Color thumbFill = look.enabled ? colors_[SLIDER_THUMB] : dim;
  // Example: a rect 20 high puts the two track rows at top + 9 and top + 10.
  const std::int32_t middle = rect.top + (rect.height() - 1) / 2;
  const std::int32_t half = THUMB_WIDTH / 2;
  // A rect no wider than the thumb gets no track at all.
  if (rect.width() > THUMB_WIDTH) {
    dc.drawLine(rect.left + half, middle, rect.right - 1 - half, middle, line);
    dc.drawLine(rect.left + half, middle + 1, rect.right - 1 - half, middle + 1, line);
  }
  // The parts stand for values counted from the minimum.
  auto part = [&](std::int32_t value) {
    const std::int32_t x = rect.left + partX(rect.width(), value - look.minimum, look);
    return DrawRect{x, rect.top, std::min(rect.right, x + THUMB_WIDTH), rect.bottom};
  };
  if (look.limitMode) {
    // Clamped, so an out-of-range limit or position is drawn at the nearer end of the slider.
    const DrawRect marker = part(std::clamp(look.limit, look.minimum, look.maximum));
    drawFrames(dc, marker, 1, look.enabled ? look.markColor : dim);
  }
  const DrawRect thumb =
      part(std::clamp(look.position, look.minimum, look.maximum)).inset(0, 2, 0, 2);
  fill(dc, thumb, thumbFill);
  if (!thumb.isEmpty()) dc.drawFrame(thumb.toRect(), line);
}

}  // namespace s::gui::drawer::slider::win
