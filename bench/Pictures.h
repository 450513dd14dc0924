#pragma once

// Pictures the benchmarks write with the program's own encoders, so that
// the same arguments always give the same files on every machine.

#include <algorithm>
#include <cstdint>
#include <random>

#include "s/image/win/BufferedImage.h"
#include "s/thread/Pool.h"

namespace tintery::bench {

// Smooth gradients with per-channel noise, like a photograph: blue, green
// and red are three ramps at different angles, so that nearly every pixel
// has a colour of its own and every hue is present somewhere.
inline s::thread::Owned<s::image::win::BufferedImage> photoLike(std::int32_t width,
                                                                std::int32_t height,
                                                                std::uint32_t seed) {
  auto image = s::thread::own(s::image::win::BufferedImage::create(width, height));
  if (image == nullptr) return image;
  std::mt19937 random(seed);
  const auto noise = [&random] { return static_cast<int>(random() % 21) - 10; };
  const std::int64_t w = width;
  const std::int64_t h = height;
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* p = image->getRow(y);
    for (std::int32_t x = 0; x < width; ++x, p += 4) {
      const int blue = static_cast<int>((w - 1 - x) * 255 / w);
      const int green = static_cast<int>(y * 255 / h);
      const int red = static_cast<int>((x + y) * 255 / (w + h));
      p[0] = static_cast<std::uint8_t>(std::clamp(blue + noise(), 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(green + noise(), 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(red + noise(), 0, 255));
      p[3] = 255;
    }
  }
  return image;
}

}  // namespace tintery::bench
