/*
 * Runs a pooled picture buffer over a Bitmap store: creating, adopting and growing its memory,
 * scaling with a cached result, drawing one buffer into another with alpha blending, five
 * rotations and mirrors through one pixel-remapping template, and a chain of filters whose result
 * is cached. Rows are reached through getRow, which counts from the end of the store, so a store
 * that grows must have its rows copied to new offsets. The scaled and filtered caches are pooled
 * buffers this one recycles when they are replaced or on clear, and every change to the filter
 * list drops the filtered cache.
 */
#include "s/image/win/BufferedImage.h"

#include <algorithm>
#include <cstring>

#include "s/image/bmp/win/Bitmap.h"
#include "s/image/filters/IFilter.h"
#include "s/image/filters/scale/BilinearFilter.h"
#include "s/image/filters/scale/ScaleImage.h"

namespace s::image::win {

using bmp::win::Bitmap;
using filters::IFilter;

namespace {

// Relies on every IBufferedImage passed in being a BufferedImage; the cast does no check.
BufferedImage* concrete(IBufferedImage* image) {
  return static_cast<BufferedImage*>(image);
}

// Filters the image owns are pooled objects sent back to their pool; other filters are left to
// whoever holds them.
void recycleIfOwned(IFilter* filter) {
  if (filter != nullptr && filter->isOwnedByImage()) {
    dynamic_cast<thread::IPoolable*>(filter)->recycle();
  }
}

}  // namespace

BufferedImage::~BufferedImage() {
  clear();
}

// A non-positive size gives an empty buffer, not null; null comes only when no buffer can be had,
// or memory for a positive size cannot.
BufferedImage* BufferedImage::create(std::int32_t width, std::int32_t height) {
  BufferedImage* image = obtain();
  if (image != nullptr && !image->allocate(width, height) && width > 0 && height > 0) {
    image->recycle();
    return nullptr;
  }
  return image;
}

// The store's own size becomes both capacity and visible size; on any failure the store is
// recycled, so the caller never keeps it.
BufferedImage* BufferedImage::adopt(Bitmap* store) {
  if (store == nullptr) return nullptr;
  const std::int32_t width = store->getWidth();
  const std::int32_t height = store->getHeight();
  BufferedImage* image = nullptr;
  if (store->getBits() != nullptr && store->isDirect32() && width > 0 && height > 0)
    image = obtain();
  if (image == nullptr) {
    store->recycle();
    return nullptr;
  }
  image->setStore(store, width, height);
  image->setSize(width, height);
  return image;
}

void BufferedImage::clear() {
  if (store_ != nullptr) store_->recycle();
  store_ = nullptr;
  pixels_ = nullptr;
  width_ = height_ = capacityWidth_ = capacityHeight_ = 0;
  hasAlpha_ = false;
  thread::recycleAndNull(scaledCache_);
  clearFilters();
  thread::recycleAndNull(filteredCache_);
}

// The old store is recycled before the new one is taken; a null store leaves no pixels and zero
// capacity, and the visible size is left to setSize.
void BufferedImage::setStore(Bitmap* store, std::int32_t width, std::int32_t height) {
  if (store_ != nullptr) store_->recycle();
  store_ = store;
  pixels_ = store != nullptr ? store->getBits() : nullptr;
  capacityWidth_ = store != nullptr ? width : 0;
  capacityHeight_ = store != nullptr ? height : 0;
}

void BufferedImage::setSize(std::int32_t width, std::int32_t height) {
  width_ = width;
  height_ = height;
}

// Always takes a fresh store, even when the old one is large enough, so the old pixels are lost.
bool BufferedImage::allocate(std::int32_t width, std::int32_t height) {
  setStore(nullptr, 0, 0);
  width_ = height_ = 0;
  if (width <= 0 || height <= 0) return false;
  Bitmap* store = Bitmap::obtain();
  if (store == nullptr) return false;
  if (!store->createBitmap(width, height, 32)) {
    store->recycle();
    return false;
  }
  setStore(store, width, height);
  width_ = width;
  height_ = height;
  return true;
}

// Grows only when needed; the old visible rows are copied into the new zero-filled store before
// setStore recycles the old one.
bool BufferedImage::reserve(std::int32_t width, std::int32_t height) {
  if (width <= capacityWidth_ && height <= capacityHeight_) return true;
  // Never smaller than the visible picture, so every visible row survives.
  const std::int32_t newWidth = std::max(width, width_);
  const std::int32_t newHeight = std::max(height, height_);
  Bitmap* store = Bitmap::obtain();
  if (store == nullptr) return false;
  if (!store->createBitmap(newWidth, newHeight, 32)) {
    store->recycle();
    return false;
  }
  const std::int32_t oldWidth = width_;
  const std::int32_t oldHeight = height_;
  const std::int64_t newStride = static_cast<std::int64_t>(newWidth) * 4;
  // Row y sits at capacityHeight - 1 - y, so each row moves: going from 10 rows to 20, row 0 moves
  // from the store's row 9 to row 19.
  for (std::int32_t y = 0; y < oldHeight; ++y) {
    std::memcpy(store->getBits() + (newHeight - 1 - y) * newStride, getRow(y),
                static_cast<std::size_t>(oldWidth) * 4);
  }
  setStore(store, newWidth, newHeight);
  setSize(oldWidth, oldHeight);
  return true;
}

// With capacity 100 and 150 wanted, the width grows 100, 120, 144, 172.8, so 172 is reserved. A
// zero capacity starts from the wanted size, so the first reservation is exact.
bool ensureCapacity(IBufferedImage* image, std::int32_t width, std::int32_t height) {
  std::int32_t capacityWidth = image->getCapacityWidth();
  std::int32_t capacityHeight = image->getCapacityHeight();
  if (capacityWidth >= width && capacityHeight >= height) return true;
  float grownWidth = static_cast<float>(capacityWidth == 0 ? width : capacityWidth);
  float grownHeight = static_cast<float>(capacityHeight == 0 ? height : capacityHeight);
  while (grownWidth < static_cast<float>(width))
    grownWidth *= 1.2f;
  while (grownHeight < static_cast<float>(height))
    grownHeight *= 1.2f;
  // Truncation may land a hair below the wanted size; never reserve less.
  const auto reserveWidth = std::max(width, static_cast<std::int32_t>(grownWidth));
  const auto reserveHeight = std::max(height, static_cast<std::int32_t>(grownHeight));
  return image->reserve(reserveWidth, reserveHeight);
}

void BufferedImage::setScaledCache(IBufferedImage* image) {
  if (scaledCache_ != nullptr && scaledCache_ != image) scaledCache_->recycle();
  scaledCache_ = concrete(image);
}

// With keepAspect one side shrinks to keep this picture's ratio: 400 x 200 asked for 100 x 100
// gives ratios 0.25 and 0.5, so height becomes 0.25 * 200 = 50, for 100 x 50.
BufferedImage* BufferedImage::getScaled(std::int32_t width, std::int32_t height, bool keepAspect) {
  if (keepAspect && width_ > 0 && height_ > 0) {
    const double heightRatio = static_cast<double>(height) / height_;
    const double widthRatio = static_cast<double>(width) / width_;
    if (heightRatio > widthRatio) {
      height = static_cast<std::int32_t>(widthRatio * height_);
    } else if (widthRatio > heightRatio) {
      width = static_cast<std::int32_t>(heightRatio * width_);
    }
  }
  if (width == width_ && height == height_) return this;
  if (width <= 0 || height <= 0 || width_ <= 0 || height_ <= 0) return nullptr;
  if (scaledCache_ != nullptr && scaledCache_->width_ == width && scaledCache_->height_ == height) {
    return scaledCache_;
  }
  // The cache is scaled into again when its size differs, so only the latest size is kept.
  BufferedImage* target = scaledCache_ != nullptr ? scaledCache_ : obtain();
  if (target == nullptr) return nullptr;
  if (!filters::scale::scaleImage(*this, *target, filters::scale::BilinearFilter::shared(), width_,
                                  height_, width, height)) {
    // A failed scale leaves the existing cache in place; a buffer taken just now goes back to the
    // pool.
    if (target != scaledCache_) target->recycle();
    return nullptr;
  }
  scaledCache_ = target;
  return target;
}

// width and height serve only when scaleFirst, to scale the source; the copied area is clipped to
// both buffers either way.
void BufferedImage::drawImage(std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, IBufferedImage* sourceImage,
                              std::int32_t sourceX, std::int32_t sourceY, bool scaleFirst) {
  BufferedImage* source = concrete(sourceImage);
  if (scaleFirst) {
    source = source->getScaled(width, height, false);
    if (source == nullptr) return;
  }
  // A negative destination origin moves the source origin by the same amount: x -3 with sourceX 0
  // copies from sourceX 3 at x 0.
  if (x < 0) sourceX -= x, x = 0;
  if (y < 0) sourceY -= y, y = 0;
  // A negative source origin moves the destination instead, so that only
  // source pixels are read.
  if (sourceX < 0) x -= sourceX, sourceX = 0;
  if (sourceY < 0) y -= sourceY, sourceY = 0;
  // At most what is left of the source past its origin and of this buffer past the destination; a
  // negative difference gives 0 and nothing is drawn.
  const std::int32_t copyWidth = std::max(0, std::min(source->width_ - sourceX, width_ - x));
  const std::int32_t copyHeight = std::max(0, std::min(source->height_ - sourceY, height_ - y));
  if (copyWidth == 0 || copyHeight == 0) return;

  // A source without alpha is copied as it is; memmove allows the source to be this same buffer.
  if (!source->hasAlpha_) {
    for (std::int32_t i = 0; i < copyHeight; ++i) {
      std::memmove(getRow(y + i) + x * 4, source->getRow(sourceY + i) + sourceX * 4,
                   static_cast<std::size_t>(copyWidth) * 4);
    }
    return;
  }

  const bool destinationHasAlpha = hasAlpha_;
  for (std::int32_t i = 0; i < copyHeight; ++i) {
    const std::uint8_t* s = source->getRow(sourceY + i) + sourceX * 4;
    std::uint8_t* d = getRow(y + i) + x * 4;
    for (std::int32_t j = 0; j < copyWidth; ++j, s += 4, d += 4) {
      if (!destinationHasAlpha) d[3] = 255;
      const int sa = s[3];
      if (sa == 0) continue;
      const int da = d[3];
      if (sa == 255 || da == 0) {
        std::memcpy(d, s, 4);
        continue;
      }
      // Source over destination in integers: sa 128 and da 128 give ra = 128 + 128 - (129 * 128 >>
      // 8) = 192 and w = 128 * 256 / 192 = 170, so a channel at 100 under a source at 200 becomes
      // (100 * 170 >> 8) + 100 = 166. With da 255, ra is always 255.
      const int ra = sa + da - (((sa + 1) * da) >> 8);
      const int w = (sa * 256) / ra;
      // The shift is arithmetic: it rounds toward minus infinity.
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<std::uint8_t>((((s[c] - d[c]) * w) >> 8) + d[c]);
      d[3] = static_cast<std::uint8_t>(ra);
    }
  }
}

BufferedImage* BufferedImage::prepareTarget(IBufferedImage* target, std::int32_t width,
                                            std::int32_t height) {
  BufferedImage* result = concrete(target);
  if (result == nullptr) {
    result = create(width, height);
    if (result == nullptr) return nullptr;
  } else {
    // Zeroing the size first makes reserve copy no rows, since they are about to be overwritten; a
    // store already large enough is kept.
    result->setSize(0, 0);
    if (!result->reserve(width, height)) return nullptr;
    result->setSize(width, height);
  }
  result->hasAlpha_ = hasAlpha_;
  return result;
}

// Copying into itself returns at once; a given target is reallocated to this size, and when it
// gets no memory no rows are copied.
BufferedImage* BufferedImage::copyTo(IBufferedImage* target) {
  BufferedImage* result = concrete(target);
  if (result == nullptr) {
    result = create(width_, height_);
    if (result == nullptr) return nullptr;
  } else if (result == this) {
    return this;
  } else {
    result->allocate(width_, height_);
  }
  if (result->pixels_ != nullptr) {
    for (std::int32_t y = 0; y < height_; ++y) {
      std::memcpy(result->getRow(y), getRow(y), static_cast<std::size_t>(width_) * 4);
    }
  }
  result->hasAlpha_ = hasAlpha_;
  return result;
}

template <class Map>
BufferedImage* BufferedImage::remap(IBufferedImage* target, std::int32_t width, std::int32_t height,
                                    Map map) {
  // Turning a buffer into itself would read pixels already overwritten.
  BufferedImage* scratch = nullptr;
  if (target == this) {
    scratch = copyTo(nullptr);
    if (scratch == nullptr) return nullptr;
  }
  BufferedImage* source = scratch != nullptr ? scratch : this;
  // The result may be this buffer again; rows are read from the scratch copy, which is recycled
  // once all are written.
  BufferedImage* result = prepareTarget(target, width, height);
  if (result != nullptr) {
    for (std::int32_t y = 0; y < height; ++y) {
      auto* out = reinterpret_cast<std::uint32_t*>(result->getRow(y));
      for (std::int32_t x = 0; x < width; ++x) {
        std::int32_t sx, sy;
        map(x, y, sx, sy);
        std::memcpy(&out[x], source->getRow(sy) + sx * 4, 4);
      }
    }
  }
  if (scratch != nullptr) scratch->recycle();
  return result;
}

// Clockwise: the result is height_ wide and its (x, y) reads source column y, row h - 1 - x, so
// for a 3 x 2 picture the top-left comes from (0, 1), the bottom-left.
BufferedImage* BufferedImage::rotateRight(IBufferedImage* target) {
  const std::int32_t h = height_;
  return remap(target, height_, width_,
               [h](std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) {
                 sx = y, sy = h - 1 - x;
               });
}

BufferedImage* BufferedImage::rotate180(IBufferedImage* target) {
  const std::int32_t w = width_, h = height_;
  return remap(target, width_, height_,
               [w, h](std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) {
                 sx = w - 1 - x, sy = h - 1 - y;
               });
}

BufferedImage* BufferedImage::rotateLeft(IBufferedImage* target) {
  const std::int32_t w = width_;
  return remap(target, height_, width_,
               [w](std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) {
                 sx = w - 1 - y, sy = x;
               });
}

BufferedImage* BufferedImage::mirror(IBufferedImage* target) {
  const std::int32_t w = width_;
  return remap(target, width_, height_,
               [w](std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) {
                 sx = w - 1 - x, sy = y;
               });
}

BufferedImage* BufferedImage::flip(IBufferedImage* target) {
  const std::int32_t h = height_;
  return remap(target, width_, height_,
               [h](std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) {
                 sx = x, sy = h - 1 - y;
               });
}

// Takes the first filter whose type name equals typeName; index is left untouched when none
// matches.
bool BufferedImage::findFilter(const char16_t* typeName, std::int32_t& index) const {
  const std::u16string_view wanted(typeName);
  for (std::int32_t i = 0; i < filters_.getLength(); ++i) {
    if (wanted == getFilter(i)->getTypeName()) {
      index = i;
      return true;
    }
  }
  return false;
}

void BufferedImage::dropFilteredCache() {
  thread::recycleAndNull(filteredCache_);
}

void BufferedImage::addFilter(IFilter* filter) {
  filters_.add(filter);
  dropFilteredCache();
}

void BufferedImage::insertFilter(std::int32_t index, IFilter* filter) {
  filters_.insert(index, filter);
  dropFilteredCache();
}

void BufferedImage::removeFilter(std::int32_t index) {
  recycleIfOwned(static_cast<IFilter*>(filters_.remove(index)));
  dropFilteredCache();
}

// Owned filters are recycled before the list is emptied; detachFilters only empties it, leaving
// every filter to its holder.
void BufferedImage::clearFilters() {
  for (void* filter : filters_)
    recycleIfOwned(static_cast<IFilter*>(filter));
  filters_.removeAllWithoutDisposing();
  dropFilteredCache();
}

void BufferedImage::detachFilters() {
  filters_.removeAllWithoutDisposing();
  dropFilteredCache();
}

bool BufferedImage::anyTransparentPixel() {
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint8_t* p = getRow(y);
    // Row by row without an early exit inside the row, which lets the
    // compiler read many pixels at a time.
    std::uint8_t all = 255;
    for (std::int32_t x = 0; x < width_; ++x)
      all &= p[x * 4 + 3];
    if (all != 255) return true;
  }
  return false;
}

// Runs the filters in order, each reading the last result (or this buffer) and offered a fresh
// pooled target; a filter may return that target or another buffer, and the unused target and any
// superseded result are recycled.
BufferedImage* BufferedImage::applyFilters() {
  dropFilteredCache();
  BufferedImage* result = nullptr;
  for (std::int32_t i = 0; i < filters_.getLength(); ++i) {
    BufferedImage* source = result != nullptr ? result : this;
    BufferedImage* target = obtain();
    if (target == nullptr) break;
    auto* produced = concrete(getFilter(i)->apply(source, target));
    if (produced != target) target->recycle();
    // A filter that fails, or hands back this very buffer, ends the chain.
    if (produced == nullptr || produced == this) break;
    if (result != nullptr && result != produced) result->recycle();
    result = produced;
  }
  // Alpha is measured again, as filters can change it. A chain that made nothing leaves a null
  // cache, so getFiltered runs it again on the next call.
  if (result != nullptr) result->hasAlpha_ = result->anyTransparentPixel();
  filteredCache_ = result;
  return result;
}

BufferedImage* BufferedImage::getFiltered() {
  return filteredCache_ != nullptr ? filteredCache_ : applyFilters();
}

}  // namespace s::image::win
