/*
 * Builds icon files from pictures in two ways. createFromImage writes one entry per edge length in
 * sizes and per depth in bitDepths. createFromSet writes one entry per picture of a set, with size
 * and depth unpacked from layout. Both get their pixels through pictureAt, which uses the filtered
 * pixels when the picture has filters and scales them; when the result misses the requested size,
 * it centres it on a new transparent buffer. Each entry is filled by IconImage::setImage from the
 * transparency and background fields and added to an Icon, which is handed out only when every
 * entry succeeded.
 */
#include "s/image/ico/EncodeSetting.h"

#include "s/image/ico/win/Icon.h"
#include "s/image/ico/win/IconImage.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"

namespace s::image::ico {

using image::win::BufferedImage;

BufferedImage* EncodeSetting::pictureAt(IBufferedImage* image, std::int32_t width,
                                        std::int32_t height, thread::Owned<BufferedImage>& owned) {
  auto* pixels = static_cast<BufferedImage*>(image->hasFilters() ? image->getFiltered() : image);
  if (pixels == nullptr || width <= 0 || height <= 0) return nullptr;
  BufferedImage* scaled = pixels->getScaled(width, height, keepRatio != 0);
  if (scaled == nullptr) return nullptr;
  if (scaled->getWidth() == width && scaled->getHeight() == height) return scaled;
  // Proportions kept: centre the picture on a transparent background.
  owned = thread::own(BufferedImage::create(width, height));
  if (owned == nullptr) return nullptr;
  owned->setHasAlpha(true);
  // The offsets centre the scaled picture: a 64 x 32 result in a 64 x 64 frame is drawn at (0,
  // 16). Division rounds down, so an odd leftover pixel goes to the right or bottom edge.
  owned->drawImage((width - scaled->getWidth()) / 2, (height - scaled->getHeight()) / 2, scaled, 0,
                   0);
  return owned.get();
}

IEncodedImage* EncodeSetting::createFromSet(IBufferedImageSet* set) {
  if (set == nullptr || set->getCount() == 0) return nullptr;
  // A layout that does not match the set picture for picture falls back to the primary picture,
  // with the sizes and bitDepths lists.
  if (layout.getLength() != set->getCount()) return createFromImage(set->getPrimary());
  auto icon = thread::own(win::Icon::obtain());
  if (icon == nullptr) return nullptr;
  const bool heights = layoutHeights.getLength() == layout.getLength();
  for (std::int32_t k = 0; k < set->getCount(); ++k) {
    // Width sits above bit 16 and depth in the low 16 bits, so 32 << 16 | 8 gives width 32 and
    // depth 8.
    const auto width = static_cast<std::int32_t>(layout.get(k) >> 16);
    const std::int32_t height = heights ? layoutHeights.get(k) : width;
    const auto depth = static_cast<std::int32_t>(layout.get(k) & 0xFFFF);
    // The centring buffer is kept per picture and is let go once setImage has filled the entry
    // from it.
    thread::Owned<BufferedImage> centred;
    BufferedImage* picture = pictureAt(set->get(k), width, height, centred);
    auto entry = thread::own(win::IconImage::obtain());
    if (picture == nullptr || entry == nullptr ||
        !entry->setImage(picture, depth, keepTransparency != 0, bgRed, bgGreen, bgBlue)) {
      // One failed picture or entry makes the whole result null.
      return nullptr;
    }
    icon->add(entry.release());
  }
  return icon.release();
}

IEncodedImage* EncodeSetting::createFromImage(IBufferedImage* image) {
  if (image == nullptr || sizes.isEmpty() || bitDepths.isEmpty()) return nullptr;
  auto icon = thread::own(win::Icon::obtain());
  if (icon == nullptr) return nullptr;
  for (std::int32_t size : sizes) {
    thread::Owned<BufferedImage> centred;
    BufferedImage* picture = pictureAt(image, size, size, centred);
    if (picture == nullptr) return nullptr;
    const std::int32_t onlyDepth = 32;
    // Sizes above 255 get a single 32-bit entry whatever bitDepths holds; IconImage::write stores
    // such entries as PNG.
    const std::int32_t* depths = size > 255 ? &onlyDepth : bitDepths.begin();
    const std::int32_t depthCount = size > 255 ? 1 : bitDepths.getLength();
    for (std::int32_t d = 0; d < depthCount; ++d) {
      auto entry = thread::own(win::IconImage::obtain());
      if (entry == nullptr ||
          !entry->setImage(picture, depths[d], keepTransparency != 0, bgRed, bgGreen, bgBlue)) {
        return nullptr;
      }
      icon->add(entry.release());
    }
  }
  return icon.release();
}

}  // namespace s::image::ico
