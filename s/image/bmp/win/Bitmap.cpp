/*
 * Keeps one BMP picture in memory as its headers, an optional colour table of up to 256 BGRx
 * entries and zero-filled bottom-up rows at the file's depth, and converts between that store and
 * 32-bit BGRA BufferedImages. describe fills the headers, with deriveLayout giving stride and
 * colour count and deriveFileHeader the offsets, and createBitmap adds the rows. decodeImage runs
 * convertRow over every row and then settles alpha from the file's alpha bytes or a keyed colour.
 * fromImage goes the other way: it flattens transparency the target depth cannot keep, then
 * copies, packs or quantizes each row. writeLike streams opaque 24- and 32-bit pictures straight
 * from their pixels behind the headers of a Bitmap that is described but never allocated.
 */
#include "s/image/bmp/win/Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "s/image/ImageLimits.h"
#include "s/image/bmp/EncodeSetting.h"
#include "s/image/filters/reduction/Quantizer.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/image/win/PixelRows.h"
#include "s/io/ByteReader.h"
#include "s/io/IOutputStream.h"

namespace s::image::bmp::win {

using image::win::BufferedImage;
using image::win::BufferedImageSet;

namespace {

// How one colour mask of a bit-field picture turns into an 8-bit channel.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t maximum = 0;  // largest value after shifting

  // For mask 0x03E0, shift is 5 and maximum is 31; a zero mask leaves maximum 0, so the channel
  // reads as 0.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    maximum = mask >> shift;
  }

  // Scales to 0..255 with rounding: with maximum 31, value 31 gives (7905+15)/31 = 255 and value
  // 16 gives 4095/31 = 132. The 64-bit product keeps a full 32-bit mask from overflowing.
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (maximum == 0) return 0;
    const std::uint32_t value = (pixel & mask) >> shift;
    if (maximum == 255) return static_cast<std::uint8_t>(value);
    return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + maximum / 2) / maximum);
  }
};

// Masks used when a 16-bit picture names none: 5 bits per channel.
constexpr std::array<std::uint32_t, 4> DEFAULT16_MASKS = {0x7C00, 0x03E0, 0x001F, 0};

}  // namespace

Bitmap::~Bitmap() {
  releaseBits();
}

void Bitmap::releaseBits() {
  std::free(bits_);
  bits_ = nullptr;
}

void Bitmap::clear() {
  releaseBits();
  file_ = FileHeader{};
  info_ = InfoHeader{};
  masks_ = {};
  // The table is zeroed only when it was in use, so entries past a later picture's colour count
  // read as black.
  if (colorCount_ != 0) colorTable_.fill(0);
  colorCount_ = 0;
  stride_ = 0;
  // -1 means no keyed colour; any other value is 0xRRGGBB.
  transparentColor_ = -1;
  forgetProblem();
}

void Bitmap::deriveLayout() {
  // Rows are padded to four bytes: width 10 at 4 bits gives (40+31)>>3 = 8 bytes, and at 24 bits
  // (240+31)>>3 = 33, rounded down to a multiple of 4 = 32... that is 30+pad, i.e. 32.
  stride_ = strideFor(info_.biWidth, info_.biBitCount, info_.biPlanes);
  // A declared count is capped at 256; otherwise depths up to 8 bits get 2^bits entries and deeper
  // ones none.
  if (info_.biClrUsed != 0) {
    colorCount_ = static_cast<std::int32_t>(std::min<std::uint32_t>(info_.biClrUsed, MAX_COLORS));
  } else if (info_.biBitCount <= 8) {
    colorCount_ = 1 << info_.biBitCount;
  } else {
    colorCount_ = 0;
  }
}

void Bitmap::deriveFileHeader() {
  // Bit-field pictures carry three 4-byte masks after the info header.
  const std::uint32_t maskBytes = info_.biCompression == COMPRESSION_BIT_FIELDS ? 12 : 0;
  file_ = FileHeader{};
  // For an 8-bit picture with 256 colours: 14 + 40 + 1024 = 1078.
  file_.bfOffBits = FILE_HEADER_SIZE + INFO_HEADER_SIZE + maskBytes +
                    static_cast<std::uint32_t>(getColorTableSize());
  file_.bfSize = file_.bfOffBits + info_.biSizeImage;
}

bool Bitmap::allocateBits() {
  releaseBits();
  // calloc zeroes the rows, so rows a reader never fills stay index 0 or black; zero or negative
  // sizes allocate nothing.
  const std::int64_t bytes = stride_ * info_.biHeight;
  if (bytes <= 0) return false;
  bits_ = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(bytes), 1));
  return bits_ != nullptr;
}

bool Bitmap::createBitmap(std::int32_t width, std::int32_t height, std::int32_t bitCount) {
  if (!describe(width, height, bitCount)) return false;
  if (!allocateBits()) {
    // Leaves an empty picture rather than headers that describe missing rows.
    clear();
    return false;
  }
  return true;
}

bool Bitmap::describe(std::int32_t width, std::int32_t height, std::int32_t bitCount) {
  // Clears first, so a refused size leaves an empty picture and no old rows.
  clear();
  if (!isAcceptableSize(width, height)) return false;
  // 4 bits gives 16 entries, 8 bits 256; deeper pictures have no table.
  const std::uint32_t colors = bitCount <= 8 ? (1u << bitCount) : 0;
  info_.biWidth = width;
  info_.biHeight = height;
  info_.biBitCount = static_cast<std::uint16_t>(bitCount);
  info_.biClrUsed = colors;
  info_.biClrImportant = colors;
  deriveLayout();
  info_.biSizeImage = static_cast<std::uint32_t>(stride_ * height);
  deriveFileHeader();
  return true;
}

void Bitmap::convertRow(std::int32_t y, std::uint8_t* out) const {
  // Rows are bottom-up: y = 0 is the last row in memory.
  const std::uint8_t* in = bits_ + static_cast<std::int64_t>(info_.biHeight - 1 - y) * stride_;
  const std::int32_t width = info_.biWidth;
  switch (info_.biBitCount) {
    case 1:
    case 2:
    case 4:
    case 8: {
      const int bits = info_.biBitCount;
      const int perByte = 8 / bits;
      const std::uint32_t indexMask = (1u << bits) - 1;
      for (std::int32_t x = 0; x < width; ++x, out += 4) {
        // The leftmost pixel sits in the high bits: at 4 bits, x = 0 uses shift 4 and x = 1 shift
        // 0.
        const int shift = 8 - bits * (x % perByte + 1);
        const std::uint32_t index = (in[x / perByte] >> shift) & indexMask;
        // Entries past the colour count are zero: black.
        std::memcpy(out, &colorTable_[index * 4], 3);
        out[3] = 255;
      }
      break;
    }
    case 16:
    case 32: {
      // Plain 32-bit rows are already BGRA in memory order.
      if (isDirect32()) {
        std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
        break;
      }
      // Only 16-bit pictures reach the default masks, since 32-bit ones without bit fields take
      // the copy above.
      const auto& masks = info_.biCompression == COMPRESSION_BIT_FIELDS ? masks_ : DEFAULT16_MASKS;
      const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
      const int bytes = info_.biBitCount / 8;
      for (std::int32_t x = 0; x < width; ++x, in += bytes, out += 4) {
        const std::uint32_t pixel =
            bytes == 2 ? io::ByteReader::loadLe16(in) : io::ByteReader::loadLe32(in);
        out[0] = blue(pixel);
        out[1] = green(pixel);
        out[2] = red(pixel);
        out[3] = masks[3] != 0 ? alpha(pixel) : 255;
      }
      break;
    }
    case 24:
      image::win::expandBgrToBgra(in, out, width);
      break;
    default:
      // A depth the reader does not know: opaque black.
      for (std::int32_t x = 0; x < width; ++x, out += 4) {
        out[0] = out[1] = out[2] = 0;
        out[3] = 255;
      }
      break;
  }
}

BufferedImage* Bitmap::decodeImage(std::int32_t, IBufferedImage* targetImage) {
  const std::int32_t width = info_.biWidth;
  const std::int32_t height = info_.biHeight;
  // Index is ignored; a BMP holds one picture.
  if (bits_ == nullptr || width <= 0 || height <= 0) return nullptr;
  BufferedImage* target = static_cast<BufferedImage*>(targetImage);
  if (target != nullptr) {
    target->setSize(0, 0);
    if (!image::win::ensureCapacity(target, width, height)) return nullptr;
    target->setSize(width, height);
  } else {
    target = BufferedImage::create(width, height);
    if (target == nullptr) return nullptr;
  }
  for (std::int32_t y = 0; y < height; ++y)
    convertRow(y, target->getRow(y));

  // Alpha: a 32-bit picture (or one with an alpha mask) whose alpha bytes
  // are all 0 was written by a program that does not use them; it is opaque.
  const bool alphaInFile = isDirect32() || (info_.biCompression == COMPRESSION_BIT_FIELDS &&
                                            masks_[3] != 0 && info_.biBitCount >= 16);
  bool anyAlpha = false;
  bool anyTranslucent = false;
  if (alphaInFile) {
    for (std::int32_t y = 0; y < height && !anyTranslucent; ++y) {
      const std::uint8_t* p = target->getRow(y);
      for (std::int32_t x = 0; x < width; ++x) {
        anyAlpha |= p[x * 4 + 3] != 0;
        anyTranslucent |= p[x * 4 + 3] != 255;
      }
    }
  }
  // Some alpha is nonzero, so the file's alpha counts; hasAlpha is set only when some pixel is not
  // fully opaque.
  if (alphaInFile && anyAlpha) {
    target->setHasAlpha(anyTranslucent);
    return target;
  }
  const bool keyed = hasTransparentColor();
  // Rows converted without alpha from the file are opaque already; a keyed
  // colour, and alpha bytes that were all zero, are settled here.
  if (!alphaInFile && !keyed) {
    target->setHasAlpha(false);
    return target;
  }
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* p = target->getRow(y);
    for (std::int32_t x = 0; x < width; ++x, p += 4) {
      // Built as 0xRRGGBB from the BGRA bytes, the same packing setTransparentColor uses.
      const std::int32_t colour = p[2] << 16 | p[1] << 8 | p[0];
      // Overwrites alpha bytes that were all zero with 255 and clears alpha only on the keyed
      // colour.
      p[3] = keyed && colour == transparentColor_ ? 0 : 255;
    }
  }
  target->setHasAlpha(keyed);
  return target;
}

BufferedImageSet* Bitmap::decode(std::int32_t) {
  BufferedImageSet* set = BufferedImageSet::obtain();
  if (set == nullptr) return nullptr;
  // A picture that fails to decode leaves the set empty rather than returning null.
  if (BufferedImage* picture = decodeImage(0, nullptr)) set->add(picture, getBitCount(), 0, 0);
  return set;
}

bool Bitmap::fromImage(IBufferedImage* sourceImage, std::int32_t bitCount, bool keepTransparency,
                       std::int32_t backgroundRed, std::int32_t backgroundGreen,
                       std::int32_t backgroundBlue) {
  auto* source = static_cast<BufferedImage*>(sourceImage);
  if (source == nullptr || source->getPixels() == nullptr) {
    clear();
    return false;
  }
  // The depths written are 4, 8, 24 and 32; anything else keeps its colours
  // at 24 bits.
  if (bitCount != 4 && bitCount != 8 && bitCount != 32) bitCount = 24;
  const std::int32_t width = source->getWidth();
  const std::int32_t height = source->getHeight();
  const auto background = std::array<std::uint8_t, 4>{
      static_cast<std::uint8_t>(backgroundBlue), static_cast<std::uint8_t>(backgroundGreen),
      static_cast<std::uint8_t>(backgroundRed), 255};

  // Transparency that the depth cannot keep is composited over the background.
  thread::Owned<BufferedImage> flattened;
  // Alpha survives only at 32 bits and only when the caller asks for it.
  const bool keepAlpha = source->hasAlpha() && keepTransparency && bitCount == 32;
  if (source->hasAlpha() && !keepAlpha) {
    flattened = thread::own(BufferedImage::create(width, height));
    if (flattened == nullptr) return false;
    // The background is laid down first, then the source is drawn over it.
    for (std::int32_t y = 0; y < height; ++y) {
      std::uint8_t* p = flattened->getRow(y);
      for (std::int32_t x = 0; x < width; ++x)
        std::memcpy(p + x * 4, background.data(), 4);
    }
    flattened->drawImage(0, 0, source, 0, 0);
    source = flattened.get();
  }

  // createBitmap clears on failure, so no half-built picture is left.
  if (!createBitmap(width, height, bitCount)) return false;
  if (bitCount == 32) {
    for (std::int32_t y = 0; y < height; ++y) {
      std::uint8_t* out = getRow(y);
      std::memcpy(out, source->getRow(y), static_cast<std::size_t>(width) * 4);
      // Fully transparent pixels carry the background colour, so that
      // programs that ignore alpha show the background there.
      if (keepAlpha) {
        for (std::int32_t x = 0; x < width; ++x) {
          // Alpha stays 0; only the colour bytes take the background.
          if (out[x * 4 + 3] == 0) std::memcpy(out + x * 4, background.data(), 3);
        }
      }
    }
  } else if (bitCount == 24) {
    for (std::int32_t y = 0; y < height; ++y) {
      image::win::packBgraToBgr(source->getRow(y), getRow(y), width);
    }
  } else {
    auto quantizer = thread::obtainOwned<filters::reduction::Quantizer>();
    // Builds a palette of 2^bitCount colours: 16 or 256.
    if (quantizer == nullptr || !quantizer->build(*source, 1 << bitCount)) {
      clear();
      return false;
    }
    const std::uint32_t* palette = quantizer->getPalette();
    for (int i = 0; i < (1 << bitCount); ++i) {
      // Palette values are 0xRRGGBB and are stored as B, G, R and a zero fourth byte.
      colorTable_[i * 4 + 0] = static_cast<std::uint8_t>(palette[i]);
      colorTable_[i * 4 + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
      colorTable_[i * 4 + 2] = static_cast<std::uint8_t>(palette[i] >> 16);
      colorTable_[i * 4 + 3] = 0;
    }
    for (std::int32_t y = 0; y < height; ++y) {
      quantizer->mapRow(source->getRow(y), width, getRow(y), bitCount);
    }
  }
  return true;
}

IEncodedImage* Bitmap::encodeLike(IBufferedImage* image) {
  auto setting = thread::obtainOwned<EncodeSetting>();
  if (setting == nullptr) return nullptr;
  // The new picture keeps this picture's depth and any transparency.
  setting->bpp = getBitCount();
  setting->keepTransparency = 1;
  return setting->createFromImage(image);
}

namespace {

BufferedImage* pixelsOf(IBufferedImage* imageInterface) {
  auto* image = static_cast<BufferedImage*>(imageInterface);
  // A picture with filters is written as its filtered result; no pixels gives null.
  if (image != nullptr && image->hasFilters()) {
    image = static_cast<BufferedImage*>(image->getFiltered());
  }
  return image != nullptr && image->getPixels() != nullptr ? image : nullptr;
}

}  // namespace

bool Bitmap::canWriteDirectly(IBufferedImage* imageInterface) const {
  // Palette depths need a quantizer, transparency may need a background.
  const BufferedImage* image = pixelsOf(imageInterface);
  // Palette depths go through encodeLike, as do pictures with alpha, which may need compositing or
  // background colours under transparent pixels.
  return image != nullptr && !image->hasAlpha() && getBitCount() != 4 && getBitCount() != 8;
}

bool Bitmap::writeLike(IBufferedImage* imageInterface, io::IOutputStream& stream) {
  BufferedImage* image = pixelsOf(imageInterface);
  // The depth encodeLike writes (see fromImage).
  const std::int32_t bitCount = getBitCount() == 32 ? 32 : 24;
  if (!canWriteDirectly(imageInterface)) {
    thread::Owned<IEncodedImage> variant = thread::own(encodeLike(imageInterface));
    return variant != nullptr && variant->write(stream);
  }
  // The header Bitmap is described but never allocated, so only its headers cost memory; describe
  // also applies the size limits.
  auto header = thread::obtainOwned<Bitmap>();
  if (header == nullptr || !header->describe(image->getWidth(), image->getHeight(), bitCount) ||
      !header->writeHeaders(stream, true)) {
    return false;
  }
  // Bottom row first, a few hundred kilobytes of rows per write.
  const auto stride = static_cast<std::size_t>(header->getStride());
  // For width 1000 at 24 bits the stride is 3000, so 262144/3000 = 87 rows go out per write; a
  // stride above 256 KiB still writes one row at a time.
  const std::size_t rowsPerWrite = std::max<std::size_t>(1, (std::size_t{256} << 10) / stride);
  // Zero-filled once: only the pixel bytes of each row are overwritten, so the row padding stays
  // zero across batches.
  std::vector<std::uint8_t> rows(stride * rowsPerWrite, 0);
  std::size_t filled = 0;
  // From the top row of the picture down to y = 0, which gives the file's bottom-up order.
  for (std::int32_t y = image->getHeight() - 1; y >= 0; --y) {
    std::uint8_t* out = rows.data() + filled * stride;
    if (bitCount == 32) {
      std::memcpy(out, image->getRow(y), static_cast<std::size_t>(image->getWidth()) * 4);
    } else {
      image::win::packBgraToBgr(image->getRow(y), out, image->getWidth());
    }
    // Flushes when the buffer is full and at the last row, so a partial final batch is not lost.
    if (++filled == rowsPerWrite || y == 0) {
      std::size_t written = 0;
      const std::size_t bytes = filled * stride;
      if (!stream.write(rows.data(), bytes, &written) || written != bytes) return false;
      filled = 0;
    }
  }
  return true;
}

}  // namespace s::image::bmp::win
