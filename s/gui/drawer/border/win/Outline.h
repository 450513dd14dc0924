#pragma once

#include <cstdint>

#include "s/gui/drawer/DrawRect.h"

namespace s::gui::drawer::border::win {

// The outline looks shared by the border drawers (OutlineKind): `thickness`
// rings in every kind; a hovered control adds an inner line along the bottom
// and right (raised), a pressed one along the top and left (sunken); the
// flat outline is one ring without its four corner pixels.
void drawOutlineKind(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                     std::int32_t thickness, Color color);

}  // namespace s::gui::drawer::border::win
