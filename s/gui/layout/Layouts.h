#pragma once

#include <cstdint>

#include "s/gui/IComponent.h"

// The four built-in layouts of a container. Each sizes and places the
// container's children inside its client area and answers the minimum and
// preferred client size that the children need. Children are suspended while
// they are placed (unless the container itself is), so that each native window
// moves once per pass.
namespace s::gui::layout {

struct LayoutSizes {
  std::int32_t minWidth = 0;
  std::int32_t minHeight = 0;
  std::int32_t preferredWidth = 0;
  std::int32_t preferredHeight = 0;

  bool operator==(const LayoutSizes&) const = default;
};

// Offset that places content in `free` space: alignment 0 start, 1 centre,
// 2 end; nothing when there is no free space.
std::int32_t alignmentOffset(std::int32_t free, std::int32_t alignment);

// Children side by side, left to right; `gap` between them.
LayoutSizes layoutRow(IComponent& container, std::int32_t horizontalAlign,
                      std::int32_t verticalAlign, std::int32_t gap);
// Children one below the other; `gap` between them.
LayoutSizes layoutColumn(IComponent& container, std::int32_t horizontalAlign,
                         std::int32_t verticalAlign, std::int32_t gap);
// A row that wraps onto further rows when the client width is used up.
LayoutSizes layoutFlow(IComponent& container, std::int32_t horizontalAlign,
                       std::int32_t verticalAlign, std::int32_t horizontalGap,
                       std::int32_t verticalGap);
// Visible children on top of each other; hidden ones are left alone.
LayoutSizes layoutPile(IComponent& container, std::int32_t horizontalAlign,
                       std::int32_t verticalAlign);

}  // namespace s::gui::layout
