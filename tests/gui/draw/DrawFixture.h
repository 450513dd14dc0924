#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "s/gui/native/draw/MemDC.h"

namespace tintery::test {

// A pixel of the drawing area as 0x00BBGGRR; only meaningful where the area
// is opaque, which `opaqueAt` checks.
inline s::gui::native::Color colorAt(s::gui::win::MemDC& dc, int x, int y) {
  const std::uint8_t* p = dc.getPixels() + y * dc.getStride() + x * 4;
  return s::gui::native::rgb(p[2], p[1], p[0]);
}

inline bool opaqueAt(s::gui::win::MemDC& dc, int x, int y) {
  return dc.getPixels()[y * dc.getStride() + x * 4 + 3] == 255;
}

// A drawing area of the given size filled with one colour.
inline void prepare(s::gui::win::MemDC& dc, int width, int height, s::gui::native::Color fill) {
  ASSERT_TRUE(dc.create(width, height));
  dc.fillRect({0, 0, width, height}, fill);
}

}  // namespace tintery::test
