#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "s/gui/native/NativeWindow.h"

namespace tintery::gallery {

// One box of the toolkit laid out with its children: where each child went,
// relative to the box's outer corner, in the order the children were added.
struct LaidOutBox {
  std::u16string_view caption;
  std::vector<s::gui::native::Rect> children;
};

// Builds a box for each layout kind (row, column, flow, pile, and the three
// layout managers) of `width` x `height` pixels with four pixels of insets,
// fills it with spacers of different minimum and preferred sizes, lets the
// toolkit lay it out on a native layer without a display, and reads back
// where the spacers' windows were placed.
std::vector<LaidOutBox> layOutDemoBoxes(std::int32_t width, std::int32_t height);

// The boxes' inset on every side.
constexpr std::int32_t DEMO_INSET = 4;

}  // namespace tintery::gallery
