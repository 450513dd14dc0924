#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "s/gui/native/NativeWindow.h"

// The program's icon, painted in code so that every size is drawn for its own
// pixel grid: a dark rounded tile with three overlapping colour swatches whose
// hues are a third of the colour wheel apart, where they overlap their light
// adds up. The scalable picture of the same design is
// resources/desktop/example.tintery.Tintery.svg.
namespace s::gui::native::draw {

// The icon at each size (width = height = size), as window icon pictures:
// rows top-down, 0xAARRGGBB with straight alpha. Sizes below 1 or above
// MAX_ICON_SIDE are left out.
std::vector<IconPicture> appIconPictures(std::initializer_list<int> sizes = {16, 32, 48, 64, 128});

// Writes the icon at `size` x `size` as a PNG file; false when the size is
// out of range or the file could not be written.
bool writeAppIconPng(int size, const std::string& path);

}  // namespace s::gui::native::draw
