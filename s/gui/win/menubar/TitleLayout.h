#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "s/gui/drawer/IMenu.h"

// Where a menu bar's titles are, as its drawer paints them: laid out by the
// drawer from x = 0, then moved into the bar's area; with the last title at
// the right, that one ends at the area's right edge; a single-button bar is
// one title over the whole area.
namespace s::gui::win::menubar {

std::vector<drawer::DrawRect> placeTitles(std::span<const drawer::MenuTitle> measured,
                                          const drawer::DrawRect& area, bool lastRight,
                                          bool singleButton);
// The title containing the point, or -1.
std::int32_t titleAt(const std::vector<drawer::DrawRect>& placed, std::int32_t x, std::int32_t y);

}  // namespace s::gui::win::menubar
