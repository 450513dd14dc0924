/*
 * Holds one icon picture in the bitmap layout: a colour plane of rows padded to 4 bytes, a 1-bit
 * mask plane, and a palette for depths up to 8. readFrom takes PNG data through the PNG codec as a
 * 32-bit entry, or else parses a bitmap header with colour rows and mask, checking sizes against
 * the data before any allocation. decodeImage turns the planes into a 32-bit picture, taking alpha
 * from the pixels or the mask. setImage goes the other way, thresholding or compositing alpha as
 * the depth and settings require, and quantizing for palette depths. write emits the bitmap form,
 * or PNG for sides above 255.
 */
#include "s/image/ico/win/IconImage.h"

#include <algorithm>
#include <cstring>

#include "s/image/FormatDetection.h"
#include "s/image/ImageLimits.h"
#include "s/image/filters/reduction/Quantizer.h"
#include "s/image/png/EncodeSetting.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/io/ByteArrayStreams.h"
#include "s/io/ByteReader.h"
#include "s/io/IInputStream.h"
#include "s/io/IOutputStream.h"

namespace s::image::ico::win {

using image::win::BufferedImage;
using image::win::BufferedImageSet;

namespace {

constexpr std::uint8_t PNG_SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint32_t HEADER_SIZE = 40;
// Alpha below this makes a pixel transparent in entries that keep
// transparency only in their mask.
constexpr std::uint8_t MASK_THRESHOLD = 32;

// These are the depths decodeImage and fillColourRows handle; others are refused on reading and
// replaced by 32 in setImage.
bool isSupportedDepth(std::int64_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Spreads a 5-bit channel over 0 .. 255 with rounding: 31 gives 255, 16 gives (4080 + 15) / 31 =
// 132, and 0 gives 0.
std::uint8_t expand5(std::uint32_t value) {
  return static_cast<std::uint8_t>((value * 255 + 15) / 31);
}

}  // namespace

void IconImage::clear() {
  width_ = height_ = 0;
  bitCount_ = 32;
  // Palette slots are zeroed, so slots that a shorter colour table leaves unset read as 0.
  if (paletteCount_ != 0) palette_.fill(0);
  paletteCount_ = 0;
  // A pooled entry keeps no picture memory: vectors keep their capacity
  // when cleared, so an entry once read at the largest size would hold that
  // memory in the pool for good, and every such entry more of it.
  std::vector<std::uint8_t>().swap(colour_);
  std::vector<std::uint8_t>().swap(mask_);
  xorStride_ = maskStride_ = 0;
  forgetProblem();
}

bool IconImage::allocate(std::int32_t width, std::int32_t height, std::int32_t bitCount) {
  clear();
  if (!isAcceptableSize(width, height) || !isSupportedDepth(bitCount)) return false;
  width_ = width;
  height_ = height;
  bitCount_ = bitCount;
  // Rows are padded to a multiple of 4 bytes. At 24 bits and width 5, (120 + 31) / 32 * 4 = 16
  // bytes; the mask row for width 5 is (5 + 31) / 32 * 4 = 4 bytes. The 64-bit product keeps wide
  // 32-bit rows from overflowing.
  xorStride_ =
      static_cast<std::int32_t>((static_cast<std::int64_t>(bitCount) * width + 31) / 32 * 4);
  maskStride_ = (width + 31) / 32 * 4;
  paletteCount_ = bitCount <= 8 ? 1 << bitCount : 0;
  // Both planes start at 0: the mask starts fully opaque, and 1-bit colour rows can be built by
  // setting bits.
  colour_.assign(static_cast<std::size_t>(height) * xorStride_, 0);
  mask_.assign(static_cast<std::size_t>(height) * maskStride_, 0);
  return true;
}

bool IconImage::read(io::IInputStream& stream) {
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[1024];
  std::size_t got;
  // A short count from readFully is taken as the end of the stream.
  while ((got = stream.readFully(chunk, sizeof chunk)) > 0) {
    data.insert(data.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  return readFrom(data.data(), data.size());
}

void IconImage::declaredSize(const std::uint8_t* data, std::size_t size, std::int64_t& width,
                             std::int64_t& height) {
  // Both sizes stay 0 when the data is too short, so Icon::read counts such an entry neither as
  // pixels nor as too large.
  width = height = 0;
  if (size > 8 && std::memcmp(data, PNG_SIGNATURE, 8) == 0) {
    // The signature, then the header chunk's length and type, then width
    // and height as big-endian numbers.
    if (size < 24) return;
    // Unsigned 32-bit values always fit the 64-bit outputs.
    width = io::ByteReader::loadBe32(data + 16);
    height = io::ByteReader::loadBe32(data + 20);
    return;
  }
  if (size < 12) return;
  // The width is taken as its magnitude, so a negative field still counts toward the pixel sum; 64
  // bits hold the magnitude of the most negative 32-bit value.
  width = std::abs(
      static_cast<std::int64_t>(static_cast<std::int32_t>(io::ByteReader::loadLe32(data + 4))));
  // The stored height covers the colour rows and the mask.
  height = std::abs(static_cast<std::int64_t>(
               static_cast<std::int32_t>(io::ByteReader::loadLe32(data + 8)))) /
           2;
}

bool IconImage::readFrom(const std::uint8_t* data, std::size_t size) {
  clear();
  // Data that opens with the PNG signature is decoded as PNG; anything else is taken as a bitmap
  // header.
  const bool ok = size > 8 && std::memcmp(data, PNG_SIGNATURE, 8) == 0 ? readPng(data, size)
                                                                       : readBitmap(data, size);
  if (!ok) {
    // The problem noted by readPng or readBitmap is taken before clear forgets it, then noted
    // again. When none was noted, a general message is used.
    const auto problem = getProblem();
    clear();
    noteProblem(problem.empty() ? "damaged picture" : problem.data());
  }
  return ok;
}

bool IconImage::readPng(const std::uint8_t* data, std::size_t size) {
  auto codec = thread::own(createCodec(FORMAT_PNG));
  auto stream = thread::own(io::ByteArrayInputStream::obtain());
  if (codec == nullptr || stream == nullptr) return false;
  stream->open(data, size);
  if (!codec->read(*stream)) return false;
  auto picture = thread::own(codec->decodeImage(0, nullptr));
  // A PNG entry is always stored at 32 bits, keeping its alpha, so the white background is never
  // applied.
  return picture != nullptr && setImage(picture.get(), 32, true, 255, 255, 255);
}

bool IconImage::readBitmap(const std::uint8_t* data, std::size_t size) {
  io::ByteReader header(data, size);
  const std::uint32_t headerSize = header.u32le();
  const std::int32_t width = header.s32le();
  const std::int32_t storedHeight = header.s32le();
  const std::uint16_t planes = header.u16le();
  const std::uint16_t bitCount = header.u16le();
  const std::uint32_t compression = header.u32le();
  // Skips the image size and the two resolution fields.
  header.skip(12);
  const std::uint32_t colorsUsed = header.u32le();
  // A header shorter than 40 bytes or longer than the data is refused. A longer header is
  // accepted, since the body is read from headerSize on.
  if (!header.ok() || headerSize < HEADER_SIZE || headerSize > size) {
    noteProblem("damaged picture header");
    return false;
  }
  if (compression != 0 || !isSupportedDepth(bitCount) || planes > 1) {
    noteProblem("unsupported picture depth or compression");
    return false;
  }
  // The stored height covers the colour rows and the mask.
  const std::int32_t height = storedHeight / 2;
  if (!isAcceptableSize(width, height)) {
    noteProblem("damaged picture size");
    return false;
  }
  // A nonzero colorsUsed sets the table length at any depth, so even a 24-bit entry can carry a
  // table, which is skipped below. A zero value means the full 1 << bitCount entries up to 8 bits.
  const std::uint32_t tableSize =
      colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0);
  if (tableSize > 256) {
    noteProblem("damaged colour table");
    return false;
  }
  // The colour rows, and below 32 bits the mask as well, must be in the
  // data; a 32-bit entry takes its transparency from alpha, so a mask cut
  // short is read as far as it goes. Checked before allocating: a header
  // that promises a huge picture over a few bytes of data must not cost that
  // picture's memory.
  const bool maskRequired = bitCount != 32;
  const std::int64_t rowBytes = (std::int64_t{bitCount} * width + 31) / 32 * 4 +
                                (maskRequired ? (std::int64_t{width} + 31) / 32 * 4 : 0);
  // For example, a 32 x 32 entry at 8 bits needs 1024 table bytes plus 36 * 32 = 1152 row bytes,
  // so 2176 bytes must follow the header. size - headerSize cannot wrap, because headerSize was
  // checked against size.
  if (std::int64_t{tableSize} * 4 + rowBytes * height >
      static_cast<std::int64_t>(size - headerSize)) {
    noteProblem("truncated picture data");
    return false;
  }
  if (!allocate(width, height, bitCount)) {
    noteProblem("damaged picture size");
    return false;
  }
  io::ByteReader body(data + headerSize, size - headerSize);
  if (bitCount <= 8) {
    // Up to 8 bits the table fills the palette, 4 bytes a colour.
    body.bytes(palette_.data(), tableSize * 4);
  } else {
    body.skip(tableSize * 4);
  }
  if (!body.bytes(colour_.data(), colour_.size())) {
    noteProblem("truncated picture data");
    return false;
  }
  // A complete mask finishes the entry.
  if (body.bytes(mask_.data(), mask_.size())) return true;
  if (maskRequired) {
    noteProblem("truncated picture data");
    return false;
  }
  // What there is of the mask; the missing rows stay 0 (opaque).
  const std::size_t present = std::min(mask_.size(), body.remaining());
  body.bytes(mask_.data(), present);
  return true;
}

BufferedImage* IconImage::decodeImage(std::int32_t, IBufferedImage* targetImage) {
  // An entry never read or allocated has no picture to give.
  if (width_ <= 0 || height_ <= 0) return nullptr;
  auto* target = static_cast<BufferedImage*>(targetImage);
  if (target != nullptr) {
    // A given target is reused: emptied, grown when needed, then set to the entry's size.
    target->setSize(0, 0);
    if (!image::win::ensureCapacity(target, width_, height_)) return nullptr;
    target->setSize(width_, height_);
  } else {
    target = BufferedImage::create(width_, height_);
    if (target == nullptr) return nullptr;
  }
  bool anyAlpha = false;
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint8_t* in = getColorRow(y);
    std::uint8_t* out = target->getRow(y);
    for (std::int32_t x = 0; x < width_; ++x, out += 4) {
      switch (bitCount_) {
        case 1:
        case 4:
        case 8: {
          // Indexes are packed high bits first. At 4 bits, x = 3 is in byte 1 with shift 8 - 4 *
          // (1 + 1) = 0, which is the low nibble.
          const int perByte = 8 / bitCount_;
          const int shift = 8 - bitCount_ * (x % perByte + 1);
          const std::uint32_t index = (in[x / perByte] >> shift) & ((1u << bitCount_) - 1);
          std::memcpy(out, &palette_[index * 4], 3);
          out[3] = 255;
          break;
        }
        case 16: {
          // 16-bit pixels hold three 5-bit channels, the one for out[0] in the lowest bits, as
          // fillColourRows packs them.
          const std::uint32_t pixel = io::ByteReader::loadLe16(in + x * 2);
          out[0] = expand5(pixel & 0x1F);
          out[1] = expand5((pixel >> 5) & 0x1F);
          out[2] = expand5((pixel >> 10) & 0x1F);
          out[3] = 255;
          break;
        }
        case 24:
          std::memcpy(out, in + x * 3, 3);
          out[3] = 255;
          break;
        default:
          std::memcpy(out, in + x * 4, 4);
          // Any nonzero alpha byte shows that this 32-bit entry carries real alpha.
          anyAlpha |= out[3] != 0;
          break;
      }
    }
  }
  // 32-bit entries carry their own alpha; one whose alpha bytes are all 0
  // was written by a program that kept transparency in the mask only.
  const bool useMask = !(bitCount_ == 32 && anyAlpha);
  bool transparent = false;
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint8_t* mask = getMaskRow(y);
    std::uint8_t* out = target->getRow(y);
    for (std::int32_t x = 0; x < width_; ++x) {
      // Mask bits run high bit first, and a set bit makes the pixel fully transparent.
      if (useMask) out[x * 4 + 3] = (mask[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
      // hasAlpha ends up set only when some pixel is not fully opaque, after mask or own alpha.
      transparent |= out[x * 4 + 3] != 255;
    }
  }
  target->setHasAlpha(transparent);
  return target;
}

BufferedImageSet* IconImage::decode(std::int32_t) {
  BufferedImageSet* set = BufferedImageSet::obtain();
  if (set == nullptr) return nullptr;
  if (BufferedImage* picture = decodeImage(0, nullptr)) set->add(picture, bitCount_, 0, 0);
  return set;
}

bool IconImage::setImage(IBufferedImage* sourceImage, std::int32_t bitCount, bool keepTransparency,
                         std::int32_t backgroundRed, std::int32_t backgroundGreen,
                         std::int32_t backgroundBlue) {
  auto* source = static_cast<BufferedImage*>(sourceImage);
  if (source == nullptr || source->getPixels() == nullptr) return false;
  // An unsupported depth, such as 2, becomes 32 rather than failing.
  if (!isSupportedDepth(bitCount)) bitCount = 32;
  const std::int32_t width = source->getWidth();
  const std::int32_t height = source->getHeight();

  // The picture to encode: alpha kept at 32 bits, thresholded for the mask
  // at other depths, or composited over the background.
  thread::Owned<BufferedImage> temporary;
  BufferedImage* working = source;
  // Below 32 bits a pixel is either shown or masked: alpha under MASK_THRESHOLD becomes 0 and the
  // rest become 255, so 31 turns transparent and 32 opaque.
  if (source->hasAlpha() && keepTransparency && bitCount != 32) {
    temporary = thread::own(source->copyTo(nullptr));
    if (temporary == nullptr) return false;
    bool anyTransparent = false;
    for (std::int32_t y = 0; y < height; ++y) {
      std::uint8_t* p = temporary->getRow(y);
      for (std::int32_t x = 0; x < width; ++x) {
        p[x * 4 + 3] = p[x * 4 + 3] < MASK_THRESHOLD ? 0 : 255;
        anyTransparent |= p[x * 4 + 3] == 0;
      }
    }
    // hasAlpha is cleared when no pixel fell under the threshold, so no mask bits are set below.
    temporary->setHasAlpha(anyTransparent);
    working = temporary.get();
  } else if (source->hasAlpha() && !keepTransparency) {
    temporary = thread::own(BufferedImage::create(width, height));
    if (temporary == nullptr) return false;
    const std::uint8_t background[4] = {static_cast<std::uint8_t>(backgroundBlue),
                                        static_cast<std::uint8_t>(backgroundGreen),
                                        static_cast<std::uint8_t>(backgroundRed), 255};
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x)
        std::memcpy(temporary->getRow(y) + x * 4, background, 4);
    }
    temporary->drawImage(0, 0, source, 0, 0);
    working = temporary.get();
  }

  // allocate clears the entry first. The extra clear also empties it when filling fails after a
  // successful allocation.
  if (!allocate(width, height, bitCount) || !fillColourRows(*working)) {
    clear();
    return false;
  }
  // Only fully transparent pixels get a mask bit; a 32-bit pixel with partial alpha relies on its
  // own alpha.
  if (working->hasAlpha()) {
    for (std::int32_t y = 0; y < height; ++y) {
      const std::uint8_t* p = working->getRow(y);
      std::uint8_t* mask = getMaskRow(y);
      for (std::int32_t x = 0; x < width; ++x) {
        if (p[x * 4 + 3] == 0) mask[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return true;
}

bool IconImage::fillColourRows(BufferedImage& picture) {
  // Direct depths copy the first 3 or 4 bytes of each 4-byte pixel. At 16 bits only the top five
  // bits of each channel are kept, so 255 becomes 31.
  if (bitCount_ == 32 || bitCount_ == 24 || bitCount_ == 16) {
    for (std::int32_t y = 0; y < height_; ++y) {
      const std::uint8_t* in = picture.getRow(y);
      std::uint8_t* out = getColorRow(y);
      for (std::int32_t x = 0; x < width_; ++x, in += 4) {
        if (bitCount_ == 32) {
          std::memcpy(out + x * 4, in, 4);
        } else if (bitCount_ == 24) {
          std::memcpy(out + x * 3, in, 3);
        } else {
          io::storeLe16(out + x * 2, static_cast<std::uint16_t>(in[0] >> 3 | (in[1] >> 3) << 5 |
                                                                (in[2] >> 3) << 10));
        }
      }
    }
    return true;
  }
  // Palette depths: 4 and 8 bits keep one index free for transparent pixels
  // (the mask shows them); 1 bit uses both colours.
  auto quantizer = thread::obtainOwned<filters::reduction::Quantizer>();
  // 1 bit asks for 2 colours, 4 bits for 15 and 8 bits for 255, so the last index stays unused at
  // 4 and 8 bits.
  const std::int32_t colours = bitCount_ == 1 ? 2 : (1 << bitCount_) - 1;
  if (quantizer == nullptr || !quantizer->build(picture, colours)) return false;
  const std::uint32_t* palette = quantizer->getPalette();
  for (std::int32_t i = 0; i < quantizer->getColorCount(); ++i) {
    // Each quantizer colour keeps its first byte in the low 8 bits and is stored in the same order
    // as the pixel bytes.
    palette_[i * 4 + 0] = static_cast<std::uint8_t>(palette[i]);
    palette_[i * 4 + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
    palette_[i * 4 + 2] = static_cast<std::uint8_t>(palette[i] >> 16);
  }
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width_));
  for (std::int32_t y = 0; y < height_; ++y) {
    if (bitCount_ != 1) {
      // At 4 and 8 bits the quantizer packs indexes straight into the colour row. At 1 bit it
      // gives one byte per pixel, and the low bit of each sets the packed bit, high bit first.
      quantizer->mapRow(picture.getRow(y), width_, getColorRow(y), bitCount_);
      continue;
    }
    quantizer->mapRow(picture.getRow(y), width_, indices.data(), 8);
    std::uint8_t* out = getColorRow(y);
    for (std::int32_t x = 0; x < width_; ++x) {
      if (indices[x] & 1) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return true;
}

bool IconImage::write(io::IOutputStream& stream) {
  if (width_ <= 0 || height_ <= 0) return false;
  // Entries wider or taller than 255 are written as PNG instead of a bitmap.
  if (width_ > 255 || height_ > 255) return writePng(stream);
  std::uint8_t header[HEADER_SIZE] = {};
  const std::uint32_t colours = bitCount_ <= 8 ? 1u << bitCount_ : 0;
  io::storeLe32(header, HEADER_SIZE);
  io::storeLe32(header + 4, static_cast<std::uint32_t>(width_));
  // The height field counts colour and mask rows together, the inverse of the halving in
  // readBitmap: 32 rows are written as 64.
  io::storeLe32(header + 8, static_cast<std::uint32_t>(height_ * 2));
  io::storeLe16(header + 12, 1);
  io::storeLe16(header + 14, static_cast<std::uint16_t>(bitCount_));
  // The image size field holds the pixel count.
  io::storeLe32(header + 20, static_cast<std::uint32_t>(width_ * height_));
  // Colours used and colours important both name the full table: 16 at 4 bits, and 0 above 8 bits.
  io::storeLe32(header + 32, colours);
  io::storeLe32(header + 36, colours);
  std::size_t written = 0;
  // A write counts only when every byte was taken; the first short write stops the chain with
  // false.
  const auto put = [&](const std::uint8_t* bytes, std::size_t count) {
    return stream.write(bytes, count, &written) && written == count;
  };
  // The order is header, table (empty above 8 bits), colour rows, then mask, which is the layout
  // readBitmap expects.
  return put(header, sizeof header) && put(palette_.data(), colours * 4) &&
         put(colour_.data(), colour_.size()) && put(mask_.data(), mask_.size());
}

bool IconImage::writePng(io::IOutputStream& stream) {
  // The PNG is made from the decoded 32-bit picture, without interlacing and with alpha kept.
  auto picture = thread::own(decodeImage(0, nullptr));
  auto setting = thread::obtainOwned<png::EncodeSetting>();
  if (picture == nullptr || setting == nullptr) return false;
  setting->withInterlace = 0;
  setting->keepTransparency = 1;
  auto encoded = thread::own(setting->createFromImage(picture.get()));
  return encoded != nullptr && encoded->write(stream);
}

IEncodedImage* IconImage::encodeLike(IBufferedImage* image) {
  if (image == nullptr) return nullptr;
  IBufferedImage* pixels = image->hasFilters() ? image->getFiltered() : image;
  auto entry = thread::own(IconImage::obtain());
  if (entry == nullptr || pixels == nullptr ||
      !entry->setImage(pixels, bitCount_, true, 255, 255, 255)) {
    return nullptr;
  }
  return entry.release();
}

}  // namespace s::image::ico::win
