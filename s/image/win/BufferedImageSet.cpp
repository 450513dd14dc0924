/*
 * Holds a list of images with three per-entry arrays beside it (depth, delay, disposal) that share
 * its indexes. As entries are added it tracks a primary entry and keeps width and height at that
 * entry's size. The derived sets (copy, scaled, flattened, coalesced) each take a fresh set from
 * the pool and fill it through add, so each result works out its own primary and size. Lookups by
 * size and depth hand an index-to-shape callback to the shared entry search.
 */
#include "s/image/win/BufferedImageSet.h"

#include <algorithm>
#include <cstdlib>

#include "s/image/NearestEntry.h"

namespace s::image::win {

namespace {

// Multiplies in 64 bits so that large images cannot overflow: 50000 x 50000 is 2,500,000,000,
// which is past the 32-bit signed maximum.
std::int64_t areaOf(const IImage& image) {
  return static_cast<std::int64_t>(image.getWidth()) * image.getHeight();
}

}  // namespace

void BufferedImageSet::clear() {
  // The set owns its images, so each one is recycled before the list forgets it.
  for (void* image : images_)
    static_cast<BufferedImage*>(image)->recycle();
  images_.clear();
  bitsPerPixel_.clear();
  delays_.clear();
  disposals_.clear();
  animated_ = false;
  loopCount_ = 1;
  width_ = height_ = primaryBitsPerPixel_ = primaryIndex_ = 0;
}

// The images are not recycled, and the loop count keeps its value.
void BufferedImageSet::detachAll() {
  images_.removeAllWithoutDisposing();
  bitsPerPixel_.removeAllWithoutDisposing();
  delays_.removeAllWithoutDisposing();
  disposals_.removeAllWithoutDisposing();
  animated_ = false;
  width_ = height_ = primaryBitsPerPixel_ = primaryIndex_ = 0;
}

void BufferedImageSet::add(IBufferedImage* image, std::int32_t bitsPerPixel, std::int32_t delay,
                           std::int32_t disposal) {
  const std::int64_t area = areaOf(*image);
  const std::int64_t largest = static_cast<std::int64_t>(width_) * height_;
  // Example: with a 32x32 8-bit primary, adding 32x32 at 32 bits ties on area and wins on depth,
  // but adding 16x16 at 32 bits changes nothing. An empty set has area 0, so any first image with
  // a larger area becomes primary.
  if (largest < area || (bitsPerPixel > primaryBitsPerPixel_ && largest == area)) {
    width_ = image->getWidth();
    height_ = image->getHeight();
    primaryBitsPerPixel_ = bitsPerPixel;
    // The count is read before images_.add, so it equals the new entry's index.
    primaryIndex_ = getCount();
  }
  images_.add(image);
  bitsPerPixel_.add(bitsPerPixel);
  delays_.add(delay);
  disposals_.add(disposal);
}

// Sizes each entry by its filtered result when it has filters, and by the entry itself when
// getFiltered returns null. The strict comparison keeps the earliest of equal areas, and a set
// whose areas are all zero ends at 0x0. The primary index and depth are left as they were.
std::int32_t BufferedImageSet::updateSize() {
  width_ = height_ = 0;
  std::int64_t largest = 0;
  for (std::int32_t i = 0; i < getCount(); ++i) {
    BufferedImage* entry = get(i);
    const BufferedImage* measured = entry->hasFilters() ? entry->getFiltered() : entry;
    if (measured == nullptr) measured = entry;
    if (areaOf(*measured) > largest) {
      largest = areaOf(*measured);
      width_ = measured->getWidth();
      height_ = measured->getHeight();
    }
  }
  return getCount();
}

std::int32_t BufferedImageSet::getDelay(std::int32_t index) const {
  // Negative indexes also get MISSING_ENTRY_VALUE.
  return index >= 0 && index < getCount() ? delays_.get(index) : MISSING_ENTRY_VALUE;
}

std::int32_t BufferedImageSet::getDisposal(std::int32_t index) const {
  return index >= 0 && index < getCount() ? disposals_.get(index) : MISSING_ENTRY_VALUE;
}

BufferedImageSet* BufferedImageSet::emptyLikeThis() const {
  // The pool may return null, and callers pass that on.
  BufferedImageSet* result = obtain();
  if (result != nullptr) result->setAnimation(animated_, loopCount_);
  return result;
}

// Stops at the first entry whose copy fails and returns the entries copied so far.
BufferedImageSet* BufferedImageSet::copy() {
  BufferedImageSet* result = emptyLikeThis();
  if (result == nullptr) return nullptr;
  for (std::int32_t i = 0; i < getCount(); ++i) {
    BufferedImage* entry = get(i)->copyTo(nullptr);
    if (entry == nullptr) break;
    result->add(entry, bitsPerPixel_.get(i), delays_.get(i), disposals_.get(i));
  }
  return result;
}

BufferedImageSet* BufferedImageSet::getScaled(std::int32_t width, std::int32_t height,
                                              bool keepAspect) {
  BufferedImageSet* result = emptyLikeThis();
  if (result == nullptr) return nullptr;
  for (std::int32_t i = 0; i < getCount(); ++i) {
    // The set takes ownership of the copy of the scaled image.
    BufferedImage* scaled = get(i)->getScaled(width, height, keepAspect);
    BufferedImage* copied = scaled != nullptr ? scaled->copyTo(nullptr) : nullptr;
    if (copied == nullptr) break;
    result->add(copied, bitsPerPixel_.get(i), delays_.get(i), disposals_.get(i));
  }
  return result;
}

BufferedImageSet* BufferedImageSet::flatten() {
  BufferedImageSet* result = emptyLikeThis();
  if (result == nullptr) return nullptr;
  for (std::int32_t i = 0; i < getCount(); ++i) {
    BufferedImage* entry = get(i);
    BufferedImage* filtered = entry->hasFilters() ? entry->getFiltered() : nullptr;
    // An entry without filters, or whose filtered result is null, is copied as it is.
    BufferedImage* copied = (filtered != nullptr ? filtered : entry)->copyTo(nullptr);
    if (copied == nullptr) break;
    result->add(copied, bitsPerPixel_.get(i), delays_.get(i), disposals_.get(i));
  }
  return result;
}

BufferedImageSet* BufferedImageSet::coalesce() {
  // Built from a plain pool object, because animation is forced on at the end.
  BufferedImageSet* result = obtain();
  if (result == nullptr) return nullptr;
  for (std::int32_t i = 0; i < getCount(); ++i) {
    BufferedImage* frame = get(i)->copyTo(nullptr);
    if (frame == nullptr) break;
    std::int32_t disposal = disposals_.get(i);
    // Example: frames A (disposal 0) and B (disposal 1) give a copy of A, then a copy of that
    // result with B drawn at 0,0, stored with disposal 2. The predecessor is taken from result, so
    // runs of disposal-1 frames build on each other. The first frame is never merged.
    if (i > 0 && disposal == 1) {
      BufferedImage* previous = result->get(result->getCount() - 1)->copyTo(nullptr);
      if (previous == nullptr) {
        // Drops the unused frame copy before stopping, so nothing leaks.
        frame->recycle();
        break;
      }
      previous->drawImage(0, 0, frame, 0, 0);
      frame->recycle();
      frame = previous;
      disposal = 2;
    }
    result->add(frame, bitsPerPixel_.get(i), delays_.get(i), disposal);
  }
  result->setAnimation(true, loopCount_);
  return result;
}

// Gives the shared search one entry's width, height and depth.
EntryShape BufferedImageSet::shapeOf(std::int32_t index) const {
  return {get(index)->getWidth(), get(index)->getHeight(), bitsPerPixel_.get(index)};
}

bool BufferedImageSet::find(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                            std::int32_t& index) const {
  return findExactEntry(
      getCount(), [this](std::int32_t i) { return shapeOf(i); }, width, height, bitsPerPixel,
      index);
}

bool BufferedImageSet::findNearestDepth(std::int32_t width, std::int32_t height,
                                        std::int32_t bitsPerPixel, std::int32_t& index) const {
  return findNearestEntry(
      Nearest::Depth, getCount(), [this](std::int32_t i) { return shapeOf(i); }, width, height,
      bitsPerPixel, index);
}

bool BufferedImageSet::findNearestSize(std::int32_t width, std::int32_t height,
                                       std::int32_t bitsPerPixel, std::int32_t& index) const {
  return findNearestEntry(
      Nearest::Size, getCount(), [this](std::int32_t i) { return shapeOf(i); }, width, height,
      bitsPerPixel, index);
}

// If the pool returns null, the image is not added and stays with the caller.
BufferedImageSet* createImageSet(IBufferedImage* image) {
  BufferedImageSet* set = BufferedImageSet::obtain();
  if (set != nullptr) set->add(image, 32, 0, 0);
  return set;
}

}  // namespace s::image::win
