#pragma once

#include <cstdint>
#include <vector>

#include "s/gui/native/NativeWindow.h"

// Keeping the top-level window on the screen: plain rules over the window's
// rectangle and the monitors, shared by the window and its tests.
namespace s::gui::win {

// Below this many pixels a window is too small, or too far off the screen,
// to be found and grabbed.
constexpr std::int32_t MIN_VISIBLE_PIXELS = 10;

// The screen a window is kept inside: the bounding box of all monitors, or,
// with a single monitor, its work area. Empty without monitors.
native::Rect virtualScreen(const std::vector<native::Monitor>& monitors);

// The work area windows are centred in: the primary monitor's (the first
// monitor's when none is primary). Empty without monitors.
native::Rect primaryWorkArea(const std::vector<native::Monitor>& monitors);

// Moves the window, keeping its size, so that it lies inside the virtual
// screen: back from the right and bottom edges first, then to the screen's
// origin from before the left or top edge (a window larger than the screen
// ends at the origin). Unchanged without monitors.
native::Rect clampToScreen(const native::Rect& rect, const std::vector<native::Monitor>& monitors);

// The window centred in the primary work area when it is at most
// MIN_VISIBLE_PIXELS wide or high, or shows less than that of itself on the
// screen across or down; otherwise the window unchanged.
native::Rect placeVisibleOnShow(const native::Rect& rect,
                                const std::vector<native::Monitor>& monitors);

}  // namespace s::gui::win
