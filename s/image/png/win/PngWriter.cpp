/*
 * Writes a picture held as BGRA rows as an 8-bit RGBA PNG, streamed as it is made: the signature,
 * then IHDR, the colour chunks when given, IDAT and IEND, each framed with its length and CRC by
 * ChunkWriter. writeImageData first totals the filtered bytes of every pass. Then, row by row, it
 * gathers the pass's pixels as RGBA and lets PngRowFilter write the filtered row straight into
 * space reserved in a per-thread PngDeflater, whose output comes back as IDAT chunks through a
 * callback.
 */
#include "s/image/png/win/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "s/image/png/win/PngDeflater.h"
#include "s/image/png/win/PngRowFilter.h"
#include "s/io/IOutputStream.h"
#include "s/io/WriteAll.h"

namespace s::image::png::win {

namespace {

constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t PIXEL = 4;
// Keyword limits of iCCP (PNG 11.3.3.3).
constexpr std::size_t MAX_KEYWORD = 79;

// The Adam7 passes: first column and row, then the steps between them.
struct Pass {
  std::int32_t x0, y0, dx, dy;
};
// Pass 1 takes every eighth column of every eighth row from (0, 0); pass 7 takes every column of
// the odd rows; together the seven passes cover each pixel once.
constexpr Pass ADAM7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Counts the positions first, first + step, ... below size, which is ceil((size - first) / step),
// or 0 when size is not past first; size 10, first 4, step 8 gives (10 - 4 + 7) / 8 = 1. The
// 64-bit sum keeps size + step - 1 from overflowing.
std::int64_t passCount(std::int32_t size, std::int32_t first, std::int32_t step) {
  return size > first ? (std::int64_t{size} - first + step - 1) / step : 0;
}

void putBigEndian32(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

// Hands bytes to the stream, chunk by chunk.
class ChunkWriter {
 public:
  explicit ChunkWriter(io::IOutputStream& stream) : stream_(stream) {}

  bool raw(const void* bytes, std::size_t count) { return io::writeAll(stream_, bytes, count); }

  // Frames one chunk as length, type, data, CRC; the CRC covers the type and data but not the
  // length. A zero length writes no data, so data may then be null, as for IEND.
  bool chunk(const char type[4], const std::uint8_t* data, std::size_t length) {
    std::uint8_t head[8];
    putBigEndian32(head, static_cast<std::uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (length > 0) crc = crc32_z(crc, data, length);
    std::uint8_t tail[4];
    putBigEndian32(tail, static_cast<std::uint32_t>(crc));
    return raw(head, sizeof head) && (length == 0 || raw(data, length)) && raw(tail, sizeof tail);
  }

 private:
  io::IOutputStream& stream_;
};

// The iCCP keyword: Latin-1 printable, no leading, trailing or doubled
// spaces, 1 to 79 bytes. A name that breaks these rules is replaced.
std::string profileKeyword(const std::string& name) {
  bool valid = !name.empty() && name.size() <= MAX_KEYWORD && name.front() != ' ' &&
               name.back() != ' ' && name.find("  ") == std::string::npos;
  // Only bytes 32 to 126 and 161 to 255 pass, so a control byte or one from 127 to 160 replaces
  // the name, as a doubled space or an 80-byte name does.
  for (const char c : name) {
    const auto b = static_cast<std::uint8_t>(c);
    valid = valid && ((b >= 32 && b <= 126) || b >= 161);
  }
  return valid ? name : std::string("ICC profile");
}

// Writes gAMA, cHRM, then iCCP or sRGB, each only when its flag is set; writePng calls this
// between IHDR and the image data, so all of them come before IDAT.
bool writeColourChunks(ChunkWriter& out, const ColourChunks& colour) {
  if (colour.hasGamma) {
    std::uint8_t data[4];
    putBigEndian32(data, static_cast<std::uint32_t>(colour.gamma));
    if (!out.chunk("gAMA", data, sizeof data)) return false;
  }
  if (colour.hasChromaticities) {
    std::uint8_t data[32];
    for (std::size_t k = 0; k < 8; ++k)
      putBigEndian32(data + 4 * k, static_cast<std::uint32_t>(colour.chromaticities[k]));
    if (!out.chunk("cHRM", data, sizeof data)) return false;
  }
  // A file has either a profile or the sRGB intent; the profile says more.
  if (colour.hasProfile && !colour.profile.empty()) {
    const std::string keyword = profileKeyword(colour.profileName);
    // compressBound is the most the deflated profile can take; compress2 then sets packed to the
    // real size, so the chunk carries only the bytes made, after the keyword, its null separator
    // and the method byte.
    uLongf packed = compressBound(static_cast<uLong>(colour.profile.size()));
    std::vector<std::uint8_t> data(keyword.size() + 2 + packed);
    std::memcpy(data.data(), keyword.data(), keyword.size());
    data[keyword.size()] = 0;
    data[keyword.size() + 1] = 0;  // compression method: zlib
    if (compress2(data.data() + keyword.size() + 2, &packed, colour.profile.data(),
                  static_cast<uLong>(colour.profile.size()), Z_BEST_COMPRESSION) != Z_OK) {
      return false;
    }
    if (!out.chunk("iCCP", data.data(), keyword.size() + 2 + packed)) return false;
  } else if (colour.hasIntent) {
    const std::uint8_t data[1] = {static_cast<std::uint8_t>(colour.intent)};
    if (!out.chunk("sRGB", data, sizeof data)) return false;
  }
  return true;
}

// Gathers pixel x0, x0 + dx, ... of a BGRA row as RGBA.
void gatherRgba(const std::uint8_t* bgra, std::int32_t x0, std::int32_t dx, std::size_t count,
                std::uint8_t* rgba) {
  // Reads bytes 2, 1, 0, 3 of each source pixel, turning BGRA into RGBA; with x0 4 and dx 8 it
  // takes pixels 4, 12, 20 and so on.
  const std::uint8_t* in = bgra + std::size_t(x0) * PIXEL;
  const std::size_t step = std::size_t(dx) * PIXEL;
  for (std::size_t x = 0; x < count; ++x, in += step, rgba += PIXEL) {
    rgba[0] = in[2];
    rgba[1] = in[1];
    rgba[2] = in[0];
    rgba[3] = in[3];
  }
}

// Filters the rows, pass after pass when interlaced, into the compressor;
// the compressed stream goes out in IDAT chunks as it is made. Empty passes
// have no rows at all.
bool writeImageData(ChunkWriter& out, const PngPicture& picture) {
  const Pass whole{0, 0, 1, 1};
  const Pass* passes = picture.interlaced ? ADAM7 : &whole;
  const int passTotal = picture.interlaced ? 7 : 1;
  // Each row is one filter-type byte plus four per column, so 3 rows of 10 pixels give 3 * (1 +
  // 40) = 123. A pass with no columns adds nothing, as it has no rows in the file.
  std::size_t filteredBytes = 0;
  for (int k = 0; k < passTotal; ++k) {
    const std::int64_t columns = passCount(picture.width, passes[k].x0, passes[k].dx);
    const std::int64_t rows = passCount(picture.height, passes[k].y0, passes[k].dy);
    if (columns > 0) filteredBytes += static_cast<std::size_t>(rows * (1 + columns * 4));
  }
  // One per thread, kept from picture to picture.
  thread_local PngDeflater deflater;
  // Every piece the deflater puts out becomes an IDAT chunk of its own, written at once.
  const bool begun =
      deflater.begin([&out](const std::uint8_t* bytes,
                            std::size_t count) { return out.chunk("IDAT", bytes, count); },
                     filteredBytes);
  if (!begun) return false;
  const std::size_t widest = static_cast<std::size_t>(picture.width) * PIXEL;
  std::vector<std::uint8_t> current(widest);
  std::vector<std::uint8_t> above(widest);
  for (int k = 0; k < passTotal; ++k) {
    const Pass& pass = passes[k];
    const auto columns = static_cast<std::size_t>(passCount(picture.width, pass.x0, pass.dx));
    if (columns == 0) continue;
    PngRowFilter filter(columns);
    const std::size_t rowBytes = 1 + columns * PIXEL;
    // The first row of each pass is filtered against zeros, not against the last row of the pass
    // before.
    bool first = true;
    for (std::int32_t y = pass.y0; y < picture.height; y += pass.dy) {
      gatherRgba(picture.rows[static_cast<std::size_t>(y)], pass.x0, pass.dx, columns,
                 current.data());
      // The filter writes into the deflater's own buffer; commit then takes exactly rowBytes of
      // it.
      std::uint8_t* row = deflater.reserve(rowBytes);
      if (row == nullptr) return false;
      filter.filterRow(current.data(), first ? nullptr : above.data(), row);
      deflater.commit(rowBytes);
      // The unfiltered RGBA row, not the filtered one, becomes the row above for the next row.
      current.swap(above);
      first = false;
    }
  }
  return deflater.finish();
}

}  // namespace

bool writePng(const PngPicture& picture, io::IOutputStream& stream) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rows.size() != static_cast<std::size_t>(picture.height)) {
    return false;
  }
  ChunkWriter out(stream);
  std::uint8_t header[13];
  putBigEndian32(header, static_cast<std::uint32_t>(picture.width));
  putBigEndian32(header + 4, static_cast<std::uint32_t>(picture.height));
  header[8] = 8;   // bits per sample
  header[9] = 6;   // colour type: RGB with alpha
  header[10] = 0;  // compression: deflate
  header[11] = 0;  // filter method: adaptive, five types
  header[12] = picture.interlaced ? 1 : 0;
  // The && chain keeps the chunk order and stops at the first step that fails, so nothing more is
  // written after a refused byte.
  const bool written = out.raw(SIGNATURE, sizeof SIGNATURE) &&
                       out.chunk("IHDR", header, sizeof header) &&
                       (picture.colour == nullptr || writeColourChunks(out, *picture.colour)) &&
                       writeImageData(out, picture) && out.chunk("IEND", nullptr, 0);
  // Only a failed write flushes and closes the stream here; after success the stream is left open
  // for the caller.
  if (!written) {
    stream.flush();
    stream.close();
  }
  return written;
}

}  // namespace s::image::png::win
