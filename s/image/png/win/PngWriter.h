#pragma once

#include <cstdint>
#include <vector>

#include "s/image/png/ColourChunks.h"

namespace s::io {
class IOutputStream;
}  // namespace s::io

namespace s::image::png::win {

// A picture to write as a PNG file: rows of blue, green, red, alpha bytes
// (not premultiplied), top first, each `width` pixels long.
struct PngPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<const std::uint8_t*> rows;
  bool interlaced = false;
  const ColourChunks* colour = nullptr;
};

// Writes `picture` as an 8-bit RGBA PNG (colour type 6), Adam7-interlaced
// when asked, with its colour-space chunks. Each row gets the filter its
// bytes compress best under (PngRowFilter); the filtered rows are deflated
// as they come (PngDeflater), so that beside the picture only a segment of
// them is held, and the file is written as it grows.
// False when memory runs short or the stream refuses bytes; the stream is
// then flushed and closed, as what follows in it is of no use.
bool writePng(const PngPicture& picture, io::IOutputStream& stream);

}  // namespace s::image::png::win
