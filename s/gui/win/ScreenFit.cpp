#include "s/gui/win/ScreenFit.h"

#include <algorithm>

namespace s::gui::win {

using std::int32_t;

namespace {

// How many pixels two spans [a, a + aLength) and [b, b + bLength) share.
int32_t overlap(int32_t a, int32_t aLength, int32_t b, int32_t bLength) {
  return std::max(std::min(a + aLength, b + bLength) - std::max(a, b), 0);
}

}  // namespace

native::Rect virtualScreen(const std::vector<native::Monitor>& monitors) {
  if (monitors.empty()) return {};
  if (monitors.size() < 2) return monitors.front().workArea;
  int32_t left = monitors.front().bounds.x;
  int32_t top = monitors.front().bounds.y;
  int32_t right = left + monitors.front().bounds.width;
  int32_t bottom = top + monitors.front().bounds.height;
  for (const native::Monitor& monitor : monitors) {
    const native::Rect& b = monitor.bounds;
    left = std::min(left, b.x);
    top = std::min(top, b.y);
    right = std::max(right, b.x + b.width);
    bottom = std::max(bottom, b.y + b.height);
  }
  return {left, top, right - left, bottom - top};
}

native::Rect primaryWorkArea(const std::vector<native::Monitor>& monitors) {
  if (monitors.empty()) return {};
  const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                    [](const native::Monitor& m) { return m.primary; });
  return primary != monitors.end() ? primary->workArea : monitors.front().workArea;
}

// The bounding box counts as the screen: with monitors of different sizes a
// window in a corner no monitor covers is left where it is.
native::Rect clampToScreen(const native::Rect& rect, const std::vector<native::Monitor>& monitors) {
  if (monitors.empty()) return rect;
  const native::Rect screen = virtualScreen(monitors);
  native::Rect r = rect;
  if (r.x + r.width > screen.x + screen.width) r.x = screen.x + screen.width - r.width;
  if (r.y + r.height > screen.y + screen.height) r.y = screen.y + screen.height - r.height;
  if (r.x < screen.x) r.x = screen.x;
  if (r.y < screen.y) r.y = screen.y;
  return r;
}

// Visibility is judged per monitor, not against the bounding box: a window
// in a corner no monitor covers cannot be seen, so it counts as visible only
// when it shares at least MIN_VISIBLE_PIXELS across and down with one
// monitor's work area. With a single monitor this is the virtual screen.
native::Rect placeVisibleOnShow(const native::Rect& rect,
                                const std::vector<native::Monitor>& monitors) {
  if (monitors.empty()) return rect;
  const bool tiny = rect.width <= MIN_VISIBLE_PIXELS || rect.height <= MIN_VISIBLE_PIXELS;
  const bool visible =
      !tiny && std::any_of(monitors.begin(), monitors.end(), [&](const native::Monitor& m) {
        const native::Rect& area = m.workArea;
        return overlap(rect.x, rect.width, area.x, area.width) >= MIN_VISIBLE_PIXELS &&
               overlap(rect.y, rect.height, area.y, area.height) >= MIN_VISIBLE_PIXELS;
      });
  if (visible) return rect;
  const native::Rect area = primaryWorkArea(monitors);
  return {area.x + (area.width - rect.width) / 2, area.y + (area.height - rect.height) / 2,
          rect.width, rect.height};
}

}  // namespace s::gui::win
