/*
 * Draws a progress bar. It draws the frame, then fills the done share of the inner width, then
 * draws a two-pixel mark at the right end of that share. The static doneWidth computes the share
 * in 64 bits and clamps it to the range.
 */
#include "s/gui/drawer/counter/win/Basic.h"

#include <algorithm>

#include "s/gui/drawer/SystemColors.h"

namespace s::gui::drawer::counter::win {

void Basic::clear() {
  colors_[COUNTER_BAR] = SystemColors::PROGRESS;
  colors_[COUNTER_MARK] = SystemColors::MARK;
}

std::int32_t Basic::doneWidth(std::int32_t inner, std::int32_t minimum, std::int32_t maximum,
                              std::int32_t position) {
  // 64 bits keep a range such as INT32_MIN to INT32_MAX from overflowing; an empty or reversed
  // range, or no inner width, gives 0.
  const std::int64_t span = static_cast<std::int64_t>(maximum) - minimum;
  if (span <= 0 || inner <= 0) return 0;
  const std::int64_t done =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(position) - minimum, 0, span);
  // The result rounds down: inner 100, minimum 0, maximum 200, position 50 gives 100 * 50 / 200 =
  // 25, and positions outside the range are clamped first.
  return static_cast<std::int32_t>(inner * done / span);
}

void Basic::paint(IDrawContext& dc, const DrawRect& rect, std::int32_t minimum,
                  std::int32_t maximum, std::int32_t position) {
  if (rect.isEmpty()) return;
  dc.drawFrame(rect.toRect(), colors_[COUNTER_BAR]);
  const DrawRect inner = rect.inset(2);
  if (inner.isEmpty()) return;
  const std::int32_t done = doneWidth(inner.width(), minimum, maximum, position);
  if (done <= 0) return;
  fill(dc, {inner.left, inner.top, inner.left + done, inner.bottom}, colors_[COUNTER_BAR]);
  // The mark covers the last two pixels of the done part, or only one when done is 1, because it
  // never starts left of inner.
  const std::int32_t markLeft = std::max(inner.left, inner.left + done - 2);
  fill(dc, {markLeft, inner.top, inner.left + done, inner.bottom}, colors_[COUNTER_MARK]);
}

}  // namespace s::gui::drawer::counter::win
