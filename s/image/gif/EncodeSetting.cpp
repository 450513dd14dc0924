/*
 * Turns a single picture or a picture set into a GIF, using this setting's bpp, transparency flag
 * and background colour. An empty set gives null. A set with one entry, or one that is not
 * animated, is encoded from its primary picture. An animated set is flattened once if any entry
 * has filters, and otherwise passed to Gif::fromSet as it is. Any failure gives null.
 */
#include "s/image/gif/EncodeSetting.h"

#include "s/image/gif/win/Gif.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"

namespace s::image::gif {

IEncodedImage* EncodeSetting::createFromSet(IBufferedImageSet* set) {
  if (set == nullptr || set->getCount() == 0) return nullptr;
  if (set->getCount() <= 1 || !set->isAnimated()) return createFromImage(set->getPrimary());
  // Every entry's filters applied once, into a set of plain pictures; a set
  // of plain pictures is read as it is.
  thread::Owned<IBufferedImageSet> flattened;
  // The loop stops at the first filtered entry, because one flatten covers the whole set.
  for (std::int32_t i = 0; i < set->getCount() && flattened == nullptr; ++i) {
    if (set->get(i)->hasFilters()) {
      flattened = thread::own(set->flatten());
      // A flattened set whose count differs from the original is refused.
      if (flattened == nullptr || flattened->getCount() != set->getCount()) return nullptr;
    }
  }
  auto gif = thread::own(win::Gif::obtain());
  if (gif == nullptr || !gif->fromSet(flattened != nullptr ? flattened.get() : set, bpp,
                                      keepTransparency != 0, bgRed, bgGreen, bgBlue)) {
    return nullptr;
  }
  return gif.release();
}

IEncodedImage* EncodeSetting::createFromImage(IBufferedImage* image) {
  if (image == nullptr) return nullptr;
  // A picture with filters is encoded from its filtered result.
  IBufferedImage* pixels = image->hasFilters() ? image->getFiltered() : image;
  if (pixels == nullptr) return nullptr;
  auto gif = thread::own(win::Gif::obtain());
  if (gif == nullptr || !gif->addFrame(pixels, bpp, keepTransparency != 0, bgRed, bgGreen, bgBlue,
                                       win::Gif::ALPHA_THRESHOLD)) {
    return nullptr;
  }
  // release hands the Gif to the caller; on the early returns the owner keeps it.
  return gif.release();
}

}  // namespace s::image::gif
