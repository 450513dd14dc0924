/*
 * Checks window icon pictures, picks the one to draw at a given size, and scales it by averaging
 * the source block under each target pixel. Both scalers reject pictures that isUsableIcon
 * refuses, and iconForSize skips them, so the indexing in covered() stays inside argb. covered()
 * sums alpha-weighted channels. scaleIconOver blends that average over an opaque background, while
 * scaleIconPremultiplied keeps it as premultiplied ARGB.
 */
#include "s/gui/native/IconPictures.h"

#include <algorithm>

namespace s::gui::native {

bool isUsableIcon(const IconPicture& picture) {
  if (picture.width < 1 || picture.height < 1) return false;
  if (picture.width > MAX_ICON_SIDE || picture.height > MAX_ICON_SIDE) return false;
  // Sides are already limited to MAX_ICON_SIDE, so the product is at most 1024 x 1024. The size
  // must match exactly, so a vector with extra or missing pixels is refused.
  const auto count =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  return picture.argb.size() == count;
}

std::vector<IconPicture> usableIcons(const std::vector<IconPicture>& pictures) {
  std::vector<IconPicture> usable;
  for (const IconPicture& picture : pictures) {
    if (isUsableIcon(picture)) usable.push_back(picture);
  }
  return usable;
}

const IconPicture* iconForSize(const std::vector<IconPicture>& pictures, std::int32_t width,
                               std::int32_t height) {
  const IconPicture* covering = nullptr;
  const IconPicture* largest = nullptr;
  auto area = [](const IconPicture& p) {
    return static_cast<std::int64_t>(p.width) * static_cast<std::int64_t>(p.height);
  };
  for (const IconPicture& picture : pictures) {
    if (!isUsableIcon(picture)) continue;
    if (largest == nullptr || area(picture) > area(*largest)) largest = &picture;
    // Strict comparisons keep the first picture met on ties. With 16x16 and 32x32 pictures, a
    // 20x20 request gets 32x32, the only one that covers it. A 48x48 request also gets 32x32, as
    // the largest.
    if (picture.width >= width && picture.height >= height &&
        (covering == nullptr || area(picture) < area(*covering))) {
      covering = &picture;
    }
  }
  return covering != nullptr ? covering : largest;
}

namespace {

// The average of the source pixels a target pixel covers, colours weighted
// by their alpha (so that transparent pixels lend no colour to their
// neighbours): the sums and how many pixels were summed.
struct Covered {
  std::uint64_t alpha = 0;
  std::uint64_t red = 0;
  std::uint64_t green = 0;
  std::uint64_t blue = 0;
  std::uint64_t samples = 1;
};

Covered covered(const IconPicture& picture, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height) {
  const std::int64_t sourceWidth = picture.width;
  const std::int64_t sourceHeight = picture.height;
  // The source rows and columns the target pixel covers: at least one.
  const std::int64_t top = y * sourceHeight / height;
  const std::int64_t bottom = std::max(top + 1, (y + 1) * sourceHeight / height);
  const std::int64_t left = x * sourceWidth / width;
  // For example, 3 source columns onto 2 target columns give column 0 for x = 0 and columns 1 and
  // 2 for x = 1. For 2 onto 4, x = 1 gives left 0 and right max(1, 1) = 1, so the max keeps one
  // column when enlarging.
  const std::int64_t right = std::max(left + 1, (x + 1) * sourceWidth / width);
  Covered sums;
  for (std::int64_t sy = top; sy < bottom; ++sy) {
    for (std::int64_t sx = left; sx < right; ++sx) {
      const std::uint32_t pixel = picture.argb[static_cast<std::size_t>(sy * sourceWidth + sx)];
      const std::uint32_t a = pixel >> 24;
      sums.alpha += a;
      sums.red += a * ((pixel >> 16) & 0xFF);
      sums.green += a * ((pixel >> 8) & 0xFF);
      sums.blue += a * (pixel & 0xFF);
    }
  }
  // This is at least 1 because of the max calls above, so the scalers never divide by zero.
  sums.samples = static_cast<std::uint64_t>((bottom - top) * (right - left));
  return sums;
}

std::uint32_t channelOf(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 255));
}

}  // namespace

std::vector<std::uint32_t> scaleIconOver(const IconPicture& picture, std::int32_t width,
                                         std::int32_t height,
                                         const std::vector<std::uint32_t>& background) {
  if (width < 1 || height < 1 || !isUsableIcon(picture)) return {};
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The background must have exactly one pixel per target pixel; otherwise the result is empty.
  if (background.size() != count) return {};
  std::vector<std::uint32_t> out(count);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const Covered sums = covered(picture, x, y, width, height);
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x);
      const std::uint32_t under = background[at];
      // Over the background: colour x coverage + background x (1 - coverage),
      // with coverage = alpha / (255 x samples).
      const std::uint64_t whole = 255 * sums.samples;
      auto mix = [&](std::uint64_t premultiplied, std::uint32_t base) {
        // Adding whole / 2 rounds to the nearest value. For one sample of alpha 128 and red 200
        // over a background red of 100: (25600 + 12700 + 127) / 255 = 150. Opaque source pixels
        // give their colour alone, and transparent ones give the background.
        return channelOf((premultiplied + base * (whole - sums.alpha) + whole / 2) / whole);
      };
      // The result is always opaque, and the background's top byte is never read.
      out[at] = 0xFF000000U | (mix(sums.red, (under >> 16) & 0xFF) << 16) |
                (mix(sums.green, (under >> 8) & 0xFF) << 8) | mix(sums.blue, under & 0xFF);
    }
  }
  return out;
}

std::vector<std::uint32_t> scaleIconPremultiplied(const IconPicture& picture, std::int32_t width,
                                                  std::int32_t height) {
  if (width < 1 || height < 1 || !isUsableIcon(picture)) return {};
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const Covered sums = covered(picture, x, y, width, height);
      const std::uint64_t whole = 255 * sums.samples;
      // Dividing the alpha-weighted sums by 255 x samples yields colour x alpha / 255, the
      // premultiplied value, while alpha itself is a plain mean. For example, one pixel 0x80C80000
      // gives alpha 128 and red (25600 + 127) / 255 = 100.
      const auto average = [&](std::uint64_t sum) { return channelOf((sum + whole / 2) / whole); };
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(x)] =
          (channelOf((sums.alpha + sums.samples / 2) / sums.samples) << 24) |
          (average(sums.red) << 16) | (average(sums.green) << 8) | average(sums.blue);
    }
  }
  return out;
}

}  // namespace s::gui::native
