#pragma once

#include <cstdint>

namespace s::image {

// Pictures larger than this are refused by every reader before any memory is
// allocated for them: a damaged or hostile header must not make the program
// ask for gigabytes. The pixel limit holds for one picture and for all the
// pictures of one file together (the frames of an animation, the entries of
// an icon); at 12 bytes per pixel while decoding it stays below 2 GiB.
constexpr std::int64_t kMaxPixels = 178'956'970;
constexpr std::int32_t kMaxDimension = 65535;

// The reason a reader gives for a refused picture.
inline constexpr char kTooLargeProblem[] = "image too large";

// A damaged file may declare a large picture over a few bytes of pixel data;
// decoding it at its declared size would turn a few hundred bytes into
// gigabytes of output. A picture of at least kSliverMinimumPixels whose data
// provide fewer than 1/kSliverFraction of its pixels (rows decoded, frame
// areas filled) is refused with kSliverProblem. Smaller pictures, and large
// ones with more data, keep decoding as far as their data go.
constexpr std::int64_t kSliverMinimumPixels = 1'000'000;
constexpr std::int64_t kSliverFraction = 8;
inline constexpr char kSliverProblem[] =
    "damaged file: its pixel data cover only a small part of the picture size it declares";

constexpr bool coversOnlyASliver(std::int64_t declaredPixels, std::int64_t providedPixels) {
  return declaredPixels >= kSliverMinimumPixels &&
         providedPixels < declaredPixels / kSliverFraction;
}

constexpr bool isAcceptableSize(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension &&
         width * height <= kMaxPixels;
}

}  // namespace s::image
