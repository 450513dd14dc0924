/*
 * These are pure rectangle rules over a list of monitors. Each placement picks a work area with
 * workAreaAt and flips the rectangle across its anchor when it overruns that area and the other
 * side has room. clampInto then pushes the result inside the area. With no monitors the area is
 * empty, so nothing is flipped or moved.
 */
#include "s/gui/win/popup/PopupPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace s::gui::win::popup {

namespace {

bool contains(const native::Rect& r, std::int32_t x, std::int32_t y) {
  // The right and bottom edges are exclusive.
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// How far the point lies outside the rectangle (0 inside).
std::int64_t distance(const native::Rect& r, std::int32_t x, std::int32_t y) {
  // The gap on each axis is measured to the nearest pixel inside: a point at x = 110 beside a
  // rectangle at x 0, width 100, gives dx = 110 - 99 = 11.
  const std::int64_t dx = x < r.x ? r.x - x : (x >= r.x + r.width ? x - (r.x + r.width - 1) : 0);
  const std::int64_t dy = y < r.y ? r.y - y : (y >= r.y + r.height ? y - (r.y + r.height - 1) : 0);
  // Squared distance is enough to compare monitors, and 64 bits keep the squares from overflowing.
  return dx * dx + dy * dy;
}

}  // namespace

native::Rect workAreaAt(std::int32_t x, std::int32_t y,
                        const std::vector<native::Monitor>& monitors) {
  const native::Monitor* best = nullptr;
  for (const native::Monitor& monitor : monitors) {
    // The first monitor containing the point wins at once. Otherwise the nearest one is kept, the
    // earlier one on a tie.
    if (contains(monitor.bounds, x, y)) return monitor.workArea;
    if (best == nullptr || distance(monitor.bounds, x, y) < distance(best->bounds, x, y)) {
      best = &monitor;
    }
  }
  return best != nullptr ? best->workArea : native::Rect{};
}

native::Rect clampInto(const native::Rect& rect, const native::Rect& area) {
  if (area.width <= 0 || area.height <= 0) return rect;
  native::Rect out = rect;
  // Right and bottom overruns are fixed first, then left and top, so a rectangle larger than the
  // area ends at the area's top-left. For example, area x 0 width 100 and rect x 80 width 150 give
  // x = -50, then 0.
  if (out.x + out.width > area.x + area.width) out.x = area.x + area.width - out.width;
  if (out.y + out.height > area.y + area.height) out.y = area.y + area.height - out.height;
  out.x = std::max(out.x, area.x);
  out.y = std::max(out.y, area.y);
  return out;
}

native::Rect placeAtPoint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          bool above, const std::vector<native::Monitor>& monitors) {
  const native::Rect area = workAreaAt(x, y, monitors);
  native::Rect out{x, above ? y - height : y, width, height};
  if (area.width > 0 && area.height > 0) {
    const std::int32_t right = area.x + area.width;
    const std::int32_t bottom = area.y + area.height;
    // The pop-up goes left of the point only when its whole width fits there; otherwise clampInto
    // shifts it back from the right edge.
    if (out.x + width > right && x - width >= area.x) out.x = x - width;
    if (!above && out.y + height > bottom && y - height >= area.y) out.y = y - height;
    // When asked to go above and the top is cut off, the pop-up goes below the point if it fits
    // there.
    if (above && out.y < area.y && y + height <= bottom) out.y = y;
  }
  return clampInto(out, area);
}

native::Rect placeBeside(const native::Rect& parent, std::int32_t top, std::int32_t width,
                         std::int32_t height, const std::vector<native::Monitor>& monitors) {
  const std::int32_t parentRight = parent.x + parent.width;
  // The parent's rightmost pixel column at the sub-menu's top picks the monitor, so the sub-menu
  // follows the parent's screen.
  const native::Rect area = workAreaAt(parentRight - 1, top, monitors);
  native::Rect out{parentRight, top, width, height};
  if (area.width > 0 && out.x + width > area.x + area.width && parent.x - width >= area.x) {
    out.x = parent.x - width;
  }
  return clampInto(out, area);
}

native::Rect placeBelow(const native::Rect& anchor, std::int32_t width, std::int32_t height,
                        const std::vector<native::Monitor>& monitors) {
  // The anchor's bottom-left pixel picks the monitor.
  const native::Rect area = workAreaAt(anchor.x, anchor.y + anchor.height - 1, monitors);
  const std::int32_t below = anchor.y + anchor.height;
  native::Rect out{anchor.x, below, width, height};
  if (area.height > 0 && below + height > area.y + area.height && anchor.y - height >= area.y) {
    out.y = anchor.y - height;
  }
  return clampInto(out, area);
}

}  // namespace s::gui::win::popup
