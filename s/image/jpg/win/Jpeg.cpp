/*
 * Keeps the JPEG object's picture in a 32-bit Bitmap store taken from a pool, and moves pictures
 * into and out of it. setImage fills the store from a picture, flattening any alpha over a
 * background colour. decode wraps the store's decoded picture in a new set, while takeDecoded
 * gives the store itself to the picture and puts a fresh empty Bitmap in its place. The store
 * pointer can be null when the pool gives none, so the size and decode calls answer empty for it.
 * encodeLike builds a variant that carries this object's marker segments.
 */
#include "s/image/jpg/win/Jpeg.h"

#include <cstring>

#include "s/image/bmp/win/Bitmap.h"
#include "s/image/jpg/EncodeSetting.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"

namespace s::image::jpg::win {

using bmp::win::Bitmap;
using image::win::BufferedImage;
using image::win::BufferedImageSet;

namespace {

// The colour bytes of a picture into the store of the same size, opaque.
void copyColours(BufferedImage& from, Bitmap& to) {
  // Copies width * 4 bytes per row, then forces every fourth byte to 255, since the source's
  // fourth byte may hold alpha or anything else; for width 3 the bytes at 3, 7 and 11 are set.
  // `to` must have at least `from`'s rows and width.
  const std::int32_t width = from.getWidth();
  for (std::int32_t y = 0; y < from.getHeight(); ++y) {
    const std::uint8_t* in = from.getRow(y);
    std::uint8_t* out = to.getRow(y);
    std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
    for (std::int32_t x = 0; x < width; ++x)
      out[x * 4 + 3] = 255;
  }
}

}  // namespace

Jpeg::Jpeg() : store_(Bitmap::obtain()) {
  clear();
}

Jpeg::~Jpeg() {
  if (store_ != nullptr) store_->recycle();
}

void Jpeg::clear() {
  if (store_ != nullptr) store_->clear();
  quality_ = DEFAULT_QUALITY;
  segments_.clear();
  forgetProblem();
}

std::int32_t Jpeg::getWidth() const {
  return store_ != nullptr ? store_->getWidth() : 0;
}

std::int32_t Jpeg::getHeight() const {
  return store_ != nullptr ? store_->getHeight() : 0;
}

std::uint8_t* Jpeg::getRow(std::int32_t y) {
  return store_->getRow(y);
}

bool Jpeg::allocate(std::int32_t width, std::int32_t height) {
  return store_ != nullptr && store_->createBitmap(width, height, 32);
}

BufferedImage* Jpeg::decodeImage(std::int32_t index, IBufferedImage* target) {
  return store_ != nullptr ? store_->decodeImage(index, target) : nullptr;
}

BufferedImageSet* Jpeg::decode(std::int32_t) {
  BufferedImageSet* set = BufferedImageSet::obtain();
  if (set == nullptr) return nullptr;
  if (BufferedImage* picture = decodeImage(0, nullptr)) set->add(picture, 24, 0, 0);
  return set;
}

BufferedImageSet* Jpeg::takeDecoded(std::int32_t index) {
  if (store_ == nullptr || store_->getBits() == nullptr) return decode(index);
  Bitmap* empty = Bitmap::obtain();
  // Without a spare Bitmap to swap in, the pixels are decoded into a copy instead.
  if (empty == nullptr) return decode(index);
  BufferedImageSet* set = BufferedImageSet::obtain();
  if (set == nullptr) {
    empty->recycle();
    return nullptr;
  }
  // The store's rows are the picture's: it takes them over, opaque.
  BufferedImage* picture = BufferedImage::adopt(store_);
  // The object keeps a valid empty store, so later calls and the destructor work on it and not on
  // the store the picture now holds.
  store_ = empty;
  if (picture != nullptr) set->add(picture, 24, 0, 0);
  return set;
}

bool Jpeg::setImage(IBufferedImage* imageInterface, std::int32_t quality, std::int32_t bgRed,
                    std::int32_t bgGreen, std::int32_t bgBlue) {
  // Dropping the old picture, segments and problem first means a failed call leaves an empty
  // object, not a half-replaced one.
  clear();
  auto* image = static_cast<BufferedImage*>(imageInterface);
  if (image == nullptr || image->getPixels() == nullptr) return false;
  const std::int32_t width = image->getWidth();
  const std::int32_t height = image->getHeight();
  if (!allocate(width, height)) return false;
  if (!image->hasAlpha()) {
    copyColours(*image, *store_);
  } else {
    // JPEG has no alpha: the picture is composited over the background.
    auto flat = thread::own(BufferedImage::create(width, height));
    if (flat == nullptr) {
      clear();
      return false;
    }
    // Ordered as the store's pixels: bgRed 255, bgGreen 128, bgBlue 0 give the bytes {0, 128, 255,
    // 255}.
    const std::uint8_t background[4] = {static_cast<std::uint8_t>(bgBlue),
                                        static_cast<std::uint8_t>(bgGreen),
                                        static_cast<std::uint8_t>(bgRed), 255};
    for (std::int32_t y = 0; y < height; ++y) {
      std::uint8_t* p = flat->getRow(y);
      for (std::int32_t x = 0; x < width; ++x)
        std::memcpy(p + x * 4, background, 4);
    }
    flat->drawImage(0, 0, image, 0, 0);
    copyColours(*flat, *store_);
  }
  quality_ = quality;
  return true;
}

IEncodedImage* Jpeg::encodeLike(IBufferedImage* image) {
  auto setting = thread::obtainOwned<EncodeSetting>();
  if (setting == nullptr) return nullptr;
  // The variant starts at the default quality, not at this object's quality_.
  setting->quality = DEFAULT_QUALITY;
  auto* variant = static_cast<Jpeg*>(setting->createFromImage(image));
  // The variant keeps the source's orientation and colour profile.
  if (variant != nullptr) variant->segments_ = segments_;
  return variant;
}

}  // namespace s::image::jpg::win
