/*
 * Turns the drawer's measured title rectangles into the bar's placed rectangles, and finds which
 * placed rectangle a point falls in. titleAt takes the vector placeTitles returns. Its indices
 * match the measured titles, except for a single-button bar, which has one rectangle.
 */
#include "s/gui/win/menubar/TitleLayout.h"

namespace s::gui::win::menubar {

std::vector<drawer::DrawRect> placeTitles(std::span<const drawer::MenuTitle> measured,
                                          const drawer::DrawRect& area, bool lastRight,
                                          bool singleButton) {
  std::vector<drawer::DrawRect> placed;
  // With no titles the vector is empty, so titleAt then returns -1 for every point.
  if (measured.empty()) return placed;
  if (singleButton) {
    placed.push_back(area);
    return placed;
  }
  for (const drawer::MenuTitle& title : measured)
    placed.push_back(title.rect.moved(area.left, area.top));
  if (lastRight) {
    // The width is kept and the title slides so its right edge meets the area's: a title at
    // 120..160 in an area ending at 400 becomes 360..400.
    drawer::DrawRect& last = placed.back();
    const std::int32_t width = last.width();
    last.right = area.right;
    last.left = area.right - width;
  }
  return placed;
}

std::int32_t titleAt(const std::vector<drawer::DrawRect>& placed, std::int32_t x, std::int32_t y) {
  // The last title may lie over others when the bar is narrow: it is on top.
  for (std::int32_t i = static_cast<std::int32_t>(placed.size()) - 1; i >= 0; --i) {
    const drawer::DrawRect& r = placed[static_cast<std::size_t>(i)];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

}  // namespace s::gui::win::menubar
