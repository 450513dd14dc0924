/*
 * Filters one row of 4-byte pixels for PNG writing. The row is run through Sub, Up, Average and
 * Paeth into four reusable candidate buffers. The unfiltered row or the candidate with the least
 * sum of bytes read as signed is written after its filter-type byte, so out needs one byte more
 * than the row. A null previous row stands for the all-zero row above the first one.
 */
#include "s/image/png/win/PngRowFilter.h"

#include <cstdlib>
#include <cstring>

namespace s::image::png::win {

namespace {

constexpr std::size_t PIXEL = 4;

enum FilterType : std::uint8_t { NONE = 0, SUB = 1, UP = 2, AVERAGE = 3, PAETH = 4 };

// The bytes read as signed and summed by their absolute value. 32 bits hold
// the sum of 2^25 bytes of at most 128 each, far more than a row.
std::uint32_t signedMagnitude(const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t b = bytes[i];
    // A byte of 250 reads as -6 and adds 6, while 127 adds 127 and 128 adds 128.
    sum += b < 128 ? b : 256 - b;
  }
  return sum;
}

void sub(const std::uint8_t* x, std::uint8_t* out, std::size_t n) {
  for (std::size_t i = 0; i < PIXEL && i < n; ++i)
    out[i] = x[i];
  for (std::size_t i = PIXEL; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(x[i] - x[i - PIXEL]);
}

void up(const std::uint8_t* x, const std::uint8_t* p, std::uint8_t* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(x[i] - p[i]);
}

void average(const std::uint8_t* x, const std::uint8_t* p, std::uint8_t* out, std::size_t n) {
  for (std::size_t i = 0; i < PIXEL && i < n; ++i)
    out[i] = static_cast<std::uint8_t>(x[i] - (p[i] >> 1));
  for (std::size_t i = PIXEL; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(x[i] - ((x[i - PIXEL] + p[i]) >> 1));
}

void paeth(const std::uint8_t* x, const std::uint8_t* p, std::uint8_t* out, std::size_t n) {
  // Left of the first pixel, a and c are zero: the predictor is b.
  for (std::size_t i = 0; i < PIXEL && i < n; ++i)
    out[i] = static_cast<std::uint8_t>(x[i] - p[i]);
  for (std::size_t i = PIXEL; i < n; ++i) {
    const std::int16_t a = x[i - PIXEL];
    const std::int16_t b = p[i];
    const std::int16_t c = p[i - PIXEL];
    const std::int16_t pa = static_cast<std::int16_t>(std::abs(b - c));
    const std::int16_t pb = static_cast<std::int16_t>(std::abs(a - c));
    const std::int16_t pc = static_cast<std::int16_t>(std::abs(a + b - c - c));
    const std::int16_t bc = pb <= pc ? b : c;
    // Ties go to a, then b, then c. For a=10, b=20, c=15: pa=5, pb=5, pc=0, so the predictor is c.
    const std::int16_t predictor = pa <= pb && pa <= pc ? a : bc;
    out[i] = static_cast<std::uint8_t>(x[i] - predictor);
  }
}

}  // namespace

PngRowFilter::PngRowFilter(std::size_t width) : bytes_(width * PIXEL), zeros_(bytes_, 0) {
  for (std::vector<std::uint8_t>& candidate : candidates_)
    candidate.resize(bytes_);
}

void PngRowFilter::filterRow(const std::uint8_t* row, const std::uint8_t* previous,
                             std::uint8_t* out) {
  const std::uint8_t* above = previous != nullptr ? previous : zeros_.data();
  sub(row, candidates_[0].data(), bytes_);
  up(row, above, candidates_[1].data(), bytes_);
  average(row, above, candidates_[2].data(), bytes_);
  paeth(row, above, candidates_[3].data(), bytes_);

  const std::uint8_t* best = row;
  std::uint8_t type = NONE;
  std::uint32_t least = signedMagnitude(row, bytes_);
  for (std::uint8_t k = 0; k < 4; ++k) {
    const std::uint32_t sum = signedMagnitude(candidates_[k].data(), bytes_);
    // Strict less-than keeps the earlier choice on a tie, so None wins over any filter that does
    // no better, and Sub wins over Up.
    if (sum < least) {
      least = sum;
      best = candidates_[k].data();
      // The candidates are in filter-type order, so candidate k is type k+1.
      type = static_cast<std::uint8_t>(SUB + k);
    }
  }
  out[0] = type;
  std::memcpy(out + 1, best, bytes_);
}

}  // namespace s::image::png::win
