#pragma once

#include <cstdint>
#include <vector>

#include "s/gui/native/NativeWindow.h"

// Which of a window's icon pictures the native layers use (portable: the X11
// and headless layers agree on it).
namespace s::gui::native {

// The longest side a window icon picture may have.
constexpr std::int32_t MAX_ICON_SIDE = 1024;

// A picture with both sides between 1 and MAX_ICON_SIDE and exactly width x
// height pixels.
bool isUsableIcon(const IconPicture& picture);

// The usable pictures, in the order given.
std::vector<IconPicture> usableIcons(const std::vector<IconPicture>& pictures);

// The picture to draw at `width` x `height`: the smallest that covers that
// size, else the largest; null when there is none.
const IconPicture* iconForSize(const std::vector<IconPicture>& pictures, std::int32_t width,
                               std::int32_t height);

// The picture scaled to `width` x `height` (each target pixel the average of
// the source pixels it covers) and laid over `background` (one opaque
// 0x00RRGGBB pixel per target pixel, row by row, of the same size): opaque
// 0xFFRRGGBB pixels. An empty result when a size is not positive or the
// background does not match it.
std::vector<std::uint32_t> scaleIconOver(const IconPicture& picture, std::int32_t width,
                                         std::int32_t height,
                                         const std::vector<std::uint32_t>& background);

// The picture scaled the same way, with its own transparency: 0xAARRGGBB
// pixels with the colours multiplied by alpha (what a 32-bit window with an
// alpha channel shows). Empty when a size is not positive.
std::vector<std::uint32_t> scaleIconPremultiplied(const IconPicture& picture, std::int32_t width,
                                                  std::int32_t height);

}  // namespace s::gui::native
