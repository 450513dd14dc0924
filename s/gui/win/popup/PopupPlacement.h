#pragma once

#include <cstdint>
#include <vector>

#include "s/gui/native/NativeWindow.h"

// Where pop-ups go on the screen: never off it. Each rule flips the pop-up
// to the other side of its anchor when it does not fit where it was asked
// for, then keeps it inside the work area of the monitor the anchor lies on.
namespace s::gui::win::popup {

// The work area of the monitor holding the point (the nearest monitor's
// when none does, the primary one's before that); empty without monitors.
native::Rect workAreaAt(std::int32_t x, std::int32_t y,
                        const std::vector<native::Monitor>& monitors);

// Moves `rect` into `area` (back from the right and bottom edges first, then
// to the left and top edges); unchanged when `area` is empty.
native::Rect clampInto(const native::Rect& rect, const native::Rect& area);

// A pop-up of `width` x `height` with its top-left corner at the point, or
// (`above`) with its bottom-left corner there. It goes to the left of the
// point when there is no room to the right, and to the other side
// vertically when there is no room on the asked side.
native::Rect placeAtPoint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          bool above, const std::vector<native::Monitor>& monitors);

// A sub-menu beside its parent pop-up `parent`, its top at `top`: to the
// right of the parent, or to its left when there is no room on the right.
native::Rect placeBeside(const native::Rect& parent, std::int32_t top, std::int32_t width,
                         std::int32_t height, const std::vector<native::Monitor>& monitors);

// A drop-down list under `anchor` (a combo box on the screen), left edges
// together; above it when there is no room below.
native::Rect placeBelow(const native::Rect& anchor, std::int32_t width, std::int32_t height,
                        const std::vector<native::Monitor>& monitors);

}  // namespace s::gui::win::popup
