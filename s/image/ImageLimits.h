#pragma once

#include <cstdint>

namespace s::image {

// Pictures larger than this are refused by every reader before any memory is
// allocated for them: a damaged or hostile header must not make the program
// ask for gigabytes. The pixel limit holds for one picture and for all the
// pictures of one file together (the frames of an animation, the entries of
// an icon); at 12 bytes per pixel while decoding it stays below 2 GiB.
constexpr std::int64_t MAX_PIXELS = 178'956'970;
constexpr std::int32_t MAX_DIMENSION = 65535;

// The reason a reader gives for a refused picture.
inline constexpr char TOO_LARGE_PROBLEM[] = "image too large";

// A damaged file may declare a large picture over a few bytes of pixel data;
// decoding it at its declared size would turn a few hundred bytes into
// gigabytes of output. A picture of at least SLIVER_MINIMUM_PIXELS whose data
// provide fewer than 1/SLIVER_FRACTION of its pixels (rows decoded, frame
// areas filled) is refused with SLIVER_PROBLEM. Smaller pictures, and large
// ones with more data, keep decoding as far as their data go.
constexpr std::int64_t SLIVER_MINIMUM_PIXELS = 1'000'000;
constexpr std::int64_t SLIVER_FRACTION = 8;
inline constexpr char SLIVER_PROBLEM[] =
    "damaged file: its pixel data cover only a small part of the picture size it declares";

constexpr bool coversOnlyASliver(std::int64_t declaredPixels, std::int64_t providedPixels) {
  return declaredPixels >= SLIVER_MINIMUM_PIXELS &&
         providedPixels < declaredPixels / SLIVER_FRACTION;
}

constexpr bool isAcceptableSize(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= MAX_DIMENSION && height <= MAX_DIMENSION &&
         width * height <= MAX_PIXELS;
}

}  // namespace s::image
