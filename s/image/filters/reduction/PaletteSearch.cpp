/*
 * Finds the nearest palette entry to a colour. reset copies the palette into per-channel arrays
 * and marks every cell and cache slot as empty. nearest first looks in a hash table of recent
 * answers; otherwise search scans only the candidates of the colour's cell, which findCandidates
 * works out once. All cells' candidate lists share one vector, addressed by start_ and length_.
 */
#include "s/image/filters/reduction/PaletteSearch.h"

#include <algorithm>

namespace s::image::filters::reduction {

namespace {

constexpr std::int32_t CELL_SIDE = 16;

// The least and greatest distance along one channel between a value and
// the cell's span [low, low + 15].
std::int32_t leastGap(std::int32_t value, std::int32_t low) {
  // For example, value 3 with low 16 gives 13; a value inside the span gives 0.
  if (value < low) return low - value;
  if (value > low + CELL_SIDE - 1) return value - (low + CELL_SIDE - 1);
  return 0;
}
std::int32_t greatestGap(std::int32_t value, std::int32_t low) {
  // The distance to the farther end of the span. For example, value 20 with low 16 gives max(4,
  // 11) = 11.
  return std::max(value - low, low + CELL_SIDE - 1 - value);
}

}  // namespace

void PaletteSearch::reset(const std::uint32_t* palette, std::int32_t count) {
  // palette must hold at least count_ entries; only the low 24 bits of each are read.
  count_ = std::clamp(count, 0, 256);
  for (std::int32_t i = 0; i < count_; ++i) {
    red_[i] = static_cast<std::int32_t>(palette[i] >> 16 & 0xFF);
    green_[i] = static_cast<std::int32_t>(palette[i] >> 8 & 0xFF);
    blue_[i] = static_cast<std::int32_t>(palette[i] & 0xFF);
  }
  start_.fill(-1);
  candidates_.clear();
  cachedColor_.fill(NO_COLOR);
}

void PaletteSearch::findCandidates(std::int32_t cell) {
  const std::int32_t shift = 8 - CELL_BITS;
  const std::int32_t lowRed = (cell >> (2 * shift) & (CELL_SIDE - 1)) * CELL_SIDE;
  const std::int32_t lowGreen = (cell >> shift & (CELL_SIDE - 1)) * CELL_SIDE;
  const std::int32_t lowBlue = (cell & (CELL_SIDE - 1)) * CELL_SIDE;
  std::array<std::int32_t, 256> least;
  // Starts at the largest possible squared distance. It ends as the smallest worst-case distance
  // of any entry, so every colour in the cell has some entry at most this far away.
  std::int32_t bound = 3 * 255 * 255;
  for (std::int32_t i = 0; i < count_; ++i) {
    const std::int32_t lr = leastGap(red_[i], lowRed);
    const std::int32_t lg = leastGap(green_[i], lowGreen);
    const std::int32_t lb = leastGap(blue_[i], lowBlue);
    least[i] = lr * lr + lg * lg + lb * lb;
    const std::int32_t gr = greatestGap(red_[i], lowRed);
    const std::int32_t gg = greatestGap(green_[i], lowGreen);
    const std::int32_t gb = greatestGap(blue_[i], lowBlue);
    bound = std::min(bound, gr * gr + gg * gg + gb * gb);
  }
  // At least the entry that set bound qualifies, since its least gap is at most its greatest, so
  // the list is never empty when count_ > 0.
  start_[cell] = static_cast<std::int32_t>(candidates_.size());
  for (std::int32_t i = 0; i < count_; ++i) {
    if (least[i] <= bound) candidates_.push_back(static_cast<std::uint8_t>(i));
  }
  length_[cell] = static_cast<std::uint16_t>(candidates_.size() - start_[cell]);
}

std::int32_t PaletteSearch::nearest(std::int32_t red, std::int32_t green, std::int32_t blue) {
  if (count_ == 0) return 0;
  const auto color = static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
  // A multiplicative hash whose top CACHE_BITS bits pick one of 4096 slots. A colliding colour
  // simply overwrites the slot.
  const std::uint32_t slot = (color * 0x9E3779B1u) >> (32 - CACHE_BITS);
  if (cachedColor_[slot] == color) return cachedEntry_[slot];
  const std::int32_t entry = search(red, green, blue);
  cachedColor_[slot] = color;
  cachedEntry_[slot] = static_cast<std::uint8_t>(entry);
  return entry;
}

std::int32_t PaletteSearch::search(std::int32_t red, std::int32_t green, std::int32_t blue) {
  const std::int32_t shift = 8 - CELL_BITS;
  // With shift 4, red 200, green 17 and blue 255 give 12 << 8 | 1 << 4 | 15 = 3103.
  const std::int32_t cell =
      (red >> shift) << (2 * shift) | (green >> shift) << shift | (blue >> shift);
  if (start_[cell] < 0) findCandidates(cell);
  const std::uint8_t* candidate = candidates_.data() + start_[cell];
  const std::uint8_t* end = candidate + length_[cell];
  std::int32_t best = *candidate;
  // One above any real distance, so the first candidate always wins. The strict < keeps the
  // earliest palette entry on ties.
  std::int32_t bestDistance = 3 * 255 * 255 + 1;
  for (; candidate != end; ++candidate) {
    const std::int32_t i = *candidate;
    const std::int32_t dr = red - red_[i];
    const std::int32_t dg = green - green_[i];
    const std::int32_t db = blue - blue_[i];
    const std::int32_t distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

}  // namespace s::image::filters::reduction
