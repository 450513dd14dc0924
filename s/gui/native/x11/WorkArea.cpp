/*
 * Turns the values of an EWMH strut into rectangles kept along the screen's edges, then narrows a
 * monitor's bounds by those that reach into it to give its work area. Every strut value is limited
 * to the screen before use, so values from another program give no area outside it. intersection
 * decides which reserved areas touch a monitor, boundingBox spans all monitors, and
 * completeMonitors guarantees at least one monitor and at least one primary.
 */
#include "s/gui/native/x11/WorkArea.h"

#include <algorithm>
#include <cstddef>

namespace s::gui::native::x11 {

namespace {

constexpr std::size_t STRUT_VALUES = 4;
constexpr std::size_t STRUT_PARTIAL_VALUES = 12;

// A value of the property, limited to `most` (the values are CARDINALs from
// another program).
std::int32_t limited(unsigned long value, std::int32_t most) {
  // The limit is applied in unsigned long before the cast, so a value such as 0xFFFFFFFF becomes
  // `most` rather than wrapping to a negative int32.
  return static_cast<std::int32_t>(
      std::min<unsigned long>(value, static_cast<unsigned long>(most)));
}

bool isEmpty(const Rect& rect) {
  return rect.width <= 0 || rect.height <= 0;
}

}  // namespace

std::vector<ReservedArea> reservedAreas(const std::vector<unsigned long>& strut,
                                        const Rect& screen) {
  std::vector<ReservedArea> areas;
  if (strut.size() != STRUT_VALUES && strut.size() != STRUT_PARTIAL_VALUES) return areas;
  // Needed before `span`: with a width or height of 0, `length - 1` is -1, which as unsigned long
  // is huge and would leave the span values unlimited.
  if (isEmpty(screen)) return areas;
  const bool partial = strut.size() == STRUT_PARTIAL_VALUES;
  const std::int32_t width = screen.width;
  const std::int32_t height = screen.height;
  // The first and last row or column of edge `index` (0 left ... 3 bottom);
  // a whole edge for the old four-value strut.
  const auto span = [&](std::size_t index, std::int32_t length, std::int32_t& first,
                        std::int32_t& last) {
    first = 0;
    last = length - 1;
    if (!partial) return;
    // Edge `index` reads its pair from values 4 onwards: the top edge (index 2) takes strut[8] and
    // strut[9] as first and last column.
    first = limited(strut[4 + 2 * index], length - 1);
    last = limited(strut[5 + 2 * index], length - 1);
  };
  using Edge = ReservedArea::Edge;
  const Edge edges[] = {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom};
  for (std::size_t index = 0; index < 4; ++index) {
    const Edge edge = edges[index];
    const bool sideways = edge == Edge::Left || edge == Edge::Right;
    const std::int32_t thickness = limited(strut[index], sideways ? width : height);
    std::int32_t first = 0;
    std::int32_t last = 0;
    span(index, sideways ? height : width, first, last);
    // Spans are inclusive, so first == last still covers one row or column.
    if (thickness == 0 || last < first) continue;
    Rect area;
    switch (edge) {
      case Edge::Left:
        area = {screen.x, screen.y + first, thickness, last - first + 1};
        break;
      case Edge::Right:
        // A 1920-wide screen at x 0 with a right thickness of 40 gives an area starting at x 1880.
        area = {screen.x + width - thickness, screen.y + first, thickness, last - first + 1};
        break;
      case Edge::Top:
        area = {screen.x + first, screen.y, last - first + 1, thickness};
        break;
      case Edge::Bottom:
        area = {screen.x + first, screen.y + height - thickness, last - first + 1, thickness};
        break;
    }
    areas.push_back({edge, area});
  }
  return areas;
}

Rect workAreaOf(const Rect& monitor, const std::vector<ReservedArea>& reserved) {
  std::int32_t left = monitor.x;
  std::int32_t top = monitor.y;
  std::int32_t right = monitor.x + monitor.width;
  std::int32_t bottom = monitor.y + monitor.height;
  for (const ReservedArea& kept : reserved) {
    // A panel on another monitor of the same screen misses this one and leaves it whole.
    if (isEmpty(intersection(kept.area, monitor))) continue;
    const Rect& area = kept.area;
    switch (kept.edge) {
      case ReservedArea::Edge::Left:
        // Several areas on one edge keep the deepest: left panels ending at x 30 and x 48 leave
        // the work area starting at 48.
        left = std::max(left, area.x + area.width);
        break;
      case ReservedArea::Edge::Right:
        right = std::min(right, area.x);
        break;
      case ReservedArea::Edge::Top:
        top = std::max(top, area.y + area.height);
        break;
      case ReservedArea::Edge::Bottom:
        bottom = std::min(bottom, area.y);
        break;
    }
  }
  // Also covers areas from opposite edges that overlap, such as a left and a right panel together
  // wider than the monitor.
  if (right <= left || bottom <= top) return monitor;
  return {left, top, right - left, bottom - top};
}

Rect intersection(const Rect& a, const Rect& b) {
  const std::int32_t left = std::max(a.x, b.x);
  const std::int32_t top = std::max(a.y, b.y);
  const std::int32_t right = std::min(a.x + a.width, b.x + b.width);
  const std::int32_t bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

Rect boundingBox(const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return {};
  std::int32_t left = monitors[0].bounds.x;
  std::int32_t top = monitors[0].bounds.y;
  std::int32_t right = left + monitors[0].bounds.width;
  std::int32_t bottom = top + monitors[0].bounds.height;
  // Starts again from the first monitor, which changes nothing.
  for (const Monitor& monitor : monitors) {
    const Rect& bounds = monitor.bounds;
    left = std::min(left, bounds.x);
    top = std::min(top, bounds.y);
    right = std::max(right, bounds.x + bounds.width);
    bottom = std::max(bottom, bounds.y + bounds.height);
  }
  return {left, top, right - left, bottom - top};
}

std::vector<Monitor> completeMonitors(std::vector<Monitor> reported, const Rect& screen) {
  // The screen as its own work area and primary.
  if (reported.empty()) reported.push_back({screen, screen, true});
  const bool anyPrimary =
      std::any_of(reported.begin(), reported.end(), [](const Monitor& m) { return m.primary; });
  if (!anyPrimary) reported.front().primary = true;
  for (Monitor& monitor : reported)
    monitor.workArea = monitor.bounds;
  return reported;
}

}  // namespace s::gui::native::x11
