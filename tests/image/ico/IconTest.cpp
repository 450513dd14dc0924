/*
 * Tests the icon codec by writing pictures into icon bytes, reading bytes back through in-memory
 * streams, and re-encoding decoded sets. Most damaged inputs are made by patching writer output at
 * fixed offsets. The offsets assume a 6-byte header with the entry count at byte 4, then 16-byte
 * directory entries holding the data size at +8 and the data offset at +12. Wild files from the
 * test data directory cover inputs the writer never makes. Entry order is checked through
 * shapes(), so reading order is part of what is tested.
 */
#include "s/image/ico/win/Icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "s/image/FormatDetection.h"
#include "s/image/filters/colors/Hsv.h"
#include "s/image/ico/EncodeSetting.h"
#include "s/image/ico/win/IconImage.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/io/ByteReader.h"
#include "s/str/Utf.h"
#include "support/MemoryStreams.h"
#include "support/PlainHsv.h"

namespace {

using s::image::ico::win::Icon;
using s::image::ico::win::IconImage;
using s::image::win::BufferedImage;
using s::io::ByteReader;
using s::thread::own;
using tintery::test::MemoryInputStream;
using tintery::test::MemoryOutputStream;
using Bytes = std::vector<std::uint8_t>;

const std::string DATA = std::string(TINTERY_TEST_DATA) + "/ico/";

Bytes fileBytes(const std::string& name) {
  std::ifstream in(DATA + name, std::ios::binary);
  // A missing file leaves the stream failed and yields an empty vector, which the reader takes as
  // an icon with no entries.
  return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// The result of read is ignored; tests judge success by getImageCount and getProblem instead.
s::thread::Owned<Icon> readIcon(const Bytes& bytes) {
  auto icon = own(Icon::obtain());
  MemoryInputStream stream(bytes);
  icon->read(stream);
  return icon;
}

Bytes written(s::image::IEncodedImage& image) {
  MemoryOutputStream out;
  // A failed write is recorded as a test failure, but whatever bytes were produced are still
  // returned.
  EXPECT_TRUE(image.write(out));
  return out.data;
}

// A picture with a colour per pixel and, optionally, alpha running 0..255.
BufferedImage* picture(int width, int height, bool withAlpha) {
  BufferedImage* image = BufferedImage::create(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each pixel takes 4 bytes of its row; the hopper check later reads bytes 2, 1, 0 as its
      // colour and byte 3 as alpha.
      std::uint8_t* p = image->getRow(y) + x * 4;
      // Example: width 16 and x 15 give 15 * 255 / 16 = 239.
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      // The cast keeps the low 8 bits, so very wide pictures wrap rather than fail.
      p[2] = static_cast<std::uint8_t>(128 + x - y);
      // Alpha rises in raster order. For 16 x 16, pixel (0,0) gets 0 and pixel (15,15) gets 255 *
      // 255 / 256 = 254.
      p[3] = withAlpha ? static_cast<std::uint8_t>((x + y * width) * 255 / (width * height)) : 255;
    }
  }
  image->setHasAlpha(withAlpha);
  return image;
}

BufferedImage* picture(int size, bool withAlpha) {
  return picture(size, size, withAlpha);
}

// An icon made by our writer with entries of these (size, depth).
Bytes iconOf(const std::vector<std::pair<int, int>>& entries, bool withAlpha = false) {
  auto icon = own(Icon::obtain());
  for (auto [size, depth] : entries) {
    auto source = own(picture(size, withAlpha));
    auto* entry = IconImage::obtain();
    EXPECT_TRUE(entry->setImage(source.get(), depth, true, 255, 255, 255));
    icon->add(entry);
  }
  return written(*icon);
}

// Lists width, height and bit count per entry in the icon's own order, so comparisons also check
// ordering.
std::vector<std::array<int, 3>> shapes(Icon& icon) {
  std::vector<std::array<int, 3>> result;
  for (int i = 0; i < icon.getImageCount(); ++i) {
    auto* entry = static_cast<IconImage*>(icon.get(i));
    result.push_back({entry->getWidth(), entry->getHeight(), entry->getBitCount()});
  }
  return result;
}

TEST(IconRead, WildFiles) {
  struct Case {
    const char* file;
    std::vector<std::array<int, 3>> shapes;  // in reading order
    bool alpha;
  } cases[] = {
      {"hopper.ico", {{16, 16, 8}}, false},
      {"black_and_white.ico", {{16, 16, 1}}, false},
      {"hopper_mask.ico", {{16, 16, 1}}, true},
      {"hopper_unexpected.ico", {{16, 16, 8}}, false},
      {"python.ico", {{32, 32, 32}, {16, 16, 32}, {48, 48, 32}}, true},
      {"pillow.ico",
       {{32, 32, 32}, {256, 256, 32}, {48, 48, 32}, {24, 24, 32}, {16, 16, 32}},
       true},
      {"hopper_256x256.ico", {{256, 256, 24}}, false},
  };
  for (const Case& c : cases) {
    auto icon = readIcon(fileBytes(c.file));
    EXPECT_EQ(shapes(*icon), c.shapes) << c.file;
    // Decoding gives one picture per directory entry, which the next line relies on.
    auto set = own(icon->decode(0));
    ASSERT_EQ(set->getCount(), static_cast<int>(c.shapes.size())) << c.file;
    for (int i = 0; i < set->getCount(); ++i)
      EXPECT_EQ(set->get(i)->hasAlpha(), c.alpha) << c.file;
  }
  auto hopper = own(readIcon(fileBytes("hopper.ico"))->decodeImage(0, nullptr));
  const std::uint8_t* p = hopper->getRow(0);
  EXPECT_EQ((std::array<int, 4>{p[2], p[1], p[0], p[3]}), (std::array<int, 4>{1, 1, 9, 255}));

  // The oversized file is refused whole: no entry is kept and the problem text is fixed.
  auto bomb = readIcon(fileBytes("decompression_bomb.ico"));
  EXPECT_EQ(bomb->getImageCount(), 0);
  EXPECT_EQ(bomb->getProblem(), "image too large");
}

TEST(IconRead, MaskedPictureMatchesItsReference) {
  auto icon = readIcon(fileBytes("hopper_mask.ico"));
  auto decoded = own(icon->decodeImage(0, nullptr));
  ASSERT_NE(decoded, nullptr);
  auto png = own(s::image::createCodec(s::image::FORMAT_PNG));
  ASSERT_NE(png, nullptr);
  MemoryInputStream stream(fileBytes("hopper_mask.png"));
  ASSERT_TRUE(png->read(stream));
  auto reference = own(png->decodeImage(0, nullptr));
  ASSERT_NE(reference, nullptr);
  int transparent = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t* a = decoded->getRow(y) + x * 4;
      const std::uint8_t* b = reference->getRow(y) + x * 4;
      EXPECT_EQ(a[3], b[3]) << x << "," << y;
      // Colour is compared only where the reference is visible, since colour under fully
      // transparent pixels is not fixed.
      if (b[3] != 0) {
        EXPECT_EQ(std::memcmp(a, b, 3), 0) << x << "," << y;
      }
      transparent += a[3] == 0;
    }
  }
  // Exactly half of the 256 pixels must come out fully transparent.
  EXPECT_EQ(transparent, 128);
}

// In both icons the entry whose size is nearest 32 is read first, and the rest keep their written
// order. For 48 and 24, 24 is 8 away and 48 is 16.
TEST(IconRead, NearestToThirtyTwoComesFirst) {
  auto mixed = readIcon(iconOf({{16, 4}, {32, 8}, {48, 32}}));
  EXPECT_EQ(shapes(*mixed),
            (std::vector<std::array<int, 3>>{{32, 32, 8}, {16, 16, 4}, {48, 48, 32}}));
  auto without = readIcon(iconOf({{48, 32}, {24, 32}}));
  EXPECT_EQ(shapes(*without), (std::vector<std::array<int, 3>>{{24, 24, 32}, {48, 48, 32}}));
}

// An entry's data cut `cut` bytes short, the directory saying so too.
Bytes cutShort(Bytes file, std::size_t cut) {
  file.resize(file.size() - cut);
  // This assumes one entry whose data follows the directory directly: the new size is the file
  // length minus the 6-byte header and one 16-byte entry.
  s::io::storeLe32(&file[6 + 8], static_cast<std::uint32_t>(file.size() - 6 - 16));
  return file;
}

// A 32-bit entry takes its transparency from alpha: a mask cut short, or
// missing altogether, still leaves every colour row readable. Below 32 bits
// the mask holds the transparency and must be whole.
TEST(IconRead, ThirtyTwoBitEntryWithoutItsWholeMaskIsRead) {
  // A 16 x 16 mask is one bit per pixel with rows padded to 4 bytes, so 64 bytes. Cutting 65 also
  // removes a colour byte, so the entry is refused.
  const struct {
    int depth;
    std::size_t cut;  // bytes of the 16 x 4-byte mask cut off
    bool read;
  } cases[] = {{32, 1, true}, {32, 40, true}, {32, 64, true}, {32, 65, false}, {8, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " bits, " << c.cut << " bytes cut");
    const Bytes whole = iconOf({{16, c.depth}}, true);
    auto icon = readIcon(cutShort(whole, c.cut));
    ASSERT_EQ(icon->getImageCount(), c.read ? 1 : 0);
    if (!c.read) continue;
    EXPECT_EQ(shapes(*icon), (std::vector<std::array<int, 3>>{{16, 16, 32}}));
    auto pixels = own(icon->decodeImage(0, nullptr));
    // The whole file's decode is the reference, so a shortened or missing mask must change no
    // pixel.
    auto expected = own(readIcon(whole)->decodeImage(0, nullptr));
    EXPECT_TRUE(pixels->hasAlpha());
    for (int y = 0; y < 16; ++y)
      ASSERT_EQ(std::memcmp(pixels->getRow(y), expected->getRow(y), 16 * 4), 0) << y;
  }
}

TEST(IconRead, DamagedEntriesAreLeftOut) {
  const Bytes good = iconOf({{16, 8}, {32, 32}});
  // Second directory entry (offset 22): its data ends one byte past the file.
  Bytes pastEnd = good;
  // Offset 22 is 6 + 16, the second directory entry.
  const std::uint32_t offset = ByteReader::loadLe32(&pastEnd[22 + 12]);
  // The size becomes the bytes from the entry's offset to the end, plus one.
  s::io::storeLe32(&pastEnd[22 + 8], static_cast<std::uint32_t>(pastEnd.size() - offset + 1));
  auto kept = readIcon(pastEnd);
  // The first entry survives and the dropped one is reported as a problem.
  EXPECT_EQ(kept->getImageCount(), 1);
  EXPECT_FALSE(kept->getProblem().empty());

  // A bitmap header shorter than 40 bytes.
  Bytes shortHeader = good;
  // The first entry's data begins with its bitmap header, whose first field is the header size;
  // setting it to 12 makes only the second entry readable.
  s::io::storeLe32(&shortHeader[ByteReader::loadLe32(&shortHeader[6 + 12])], 12);
  EXPECT_EQ(readIcon(shortHeader)->getImageCount(), 1);

  // A directory longer than the file, and an empty file.
  Bytes manyEntries = good;
  // 5000 entries would need 80000 directory bytes, far past the file, so nothing is read.
  s::io::storeLe16(&manyEntries[4], 5000);
  EXPECT_EQ(readIcon(manyEntries)->getImageCount(), 0);
  EXPECT_EQ(readIcon({})->getImageCount(), 0);

  // Every prefix of a valid icon is handled.
  for (std::size_t length = 0; length < good.size(); length += 13) {
    readIcon(Bytes(good.begin(), good.begin() + static_cast<long>(length)));
  }
}

TEST(IconRead, PicturesOfOneFileShareThePixelLimit) {
  // Two entries whose bitmap headers declare side x side pictures: 10000
  // squared twice is above the limit for one file, 9000 squared twice is
  // not (those entries then fail only because their data is short).
  for (const auto& [side, refused] : {std::pair{10000, true}, std::pair{9000, false}}) {
    Bytes file = iconOf({{16, 32}, {16, 32}});
    for (int i = 0; i < 2; ++i) {
      const std::uint32_t offset = ByteReader::loadLe32(&file[6 + i * 16 + 12]);
      // Bitmap headers hold the width at +4 and a doubled height at +8.
      s::io::storeLe32(&file[offset + 4], static_cast<std::uint32_t>(side));
      // Two 10000-side pictures total 200 million pixels, and two 9000-side ones 162 million. The
      // per-file limit lies between these totals.
      s::io::storeLe32(&file[offset + 8], static_cast<std::uint32_t>(side * 2));
    }
    auto icon = readIcon(file);
    EXPECT_EQ(icon->getImageCount(), 0) << side;
    EXPECT_EQ(icon->getProblem() == "image too large", refused) << side;
  }
}

TEST(IconWrite, DirectoryAndEntryLayout) {
  const Bytes bytes = iconOf({{16, 4}, {32, 32}, {256, 32}}, true);
  ByteReader r(bytes.data(), bytes.size());
  // Header: reserved 0, type 1, then the count of 3 entries.
  EXPECT_EQ(r.u16le(), 0);
  EXPECT_EQ(r.u16le(), 1);
  ASSERT_EQ(r.u16le(), 3);
  // Entry data starts right after the 3 directory entries, at byte 54.
  std::uint32_t expectedOffset = 6 + 16 * 3;
  // A 256-pixel side does not fit the byte field and is written as 0.
  const int widths[3] = {16, 32, 0};
  const int depths[3] = {4, 32, 32};
  for (int i = 0; i < 3; ++i) {
    const std::uint8_t* e = bytes.data() + 6 + 16 * i;
    EXPECT_EQ(e[0], widths[i]);
    EXPECT_EQ(e[1], widths[i]);
    // The colour-count byte is 1 << depth below 8 bits (16 for depth 4), and 0 otherwise.
    EXPECT_EQ(e[2], depths[i] < 8 ? 1 << depths[i] : 0);
    EXPECT_EQ(ByteReader::loadLe16(e + 4), 1);
    EXPECT_EQ(ByteReader::loadLe16(e + 6), depths[i]);
    EXPECT_EQ(ByteReader::loadLe32(e + 12), expectedOffset);
    // Offsets must be contiguous, and the final sum must equal the file length, so there is no gap
    // or trailing data.
    expectedOffset += ByteReader::loadLe32(e + 8);
  }
  EXPECT_EQ(expectedOffset, bytes.size());
  // Bitmap entries store twice the height and the pixel count as image size.
  const std::uint8_t* header = bytes.data() + ByteReader::loadLe32(bytes.data() + 6 + 16 + 12);
  EXPECT_EQ(ByteReader::loadLe32(header + 8), 64u);
  EXPECT_EQ(ByteReader::loadLe32(header + 20), 32u * 32u);
  // The 256-pixel entry is a PNG stream.
  const std::uint8_t* png = bytes.data() + ByteReader::loadLe32(bytes.data() + 6 + 32 + 12);
  EXPECT_EQ(std::memcmp(png, "\x89PNG", 4), 0);
}

TEST(IconWrite, PaletteDepthsKeepMaskAndColours) {
  auto source = own(picture(16, true));
  auto entry = own(IconImage::obtain());
  ASSERT_TRUE(entry->setImage(source.get(), 4, true, 255, 255, 255));
  EXPECT_EQ(entry->getPaletteCount(), 16);
  // At most 15 entries are filled: the last is left for transparent pixels.
  const std::uint8_t* palette = entry->getPalette();
  // OR-ing the three colour bytes of palette entry 15 gives 0 only if all are zero.
  EXPECT_EQ(palette[15 * 4] | palette[15 * 4 + 1] | palette[15 * 4 + 2], 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Mask bits run from the most significant bit of each byte. Alpha below 32 is masked: pixel
      // 32 has alpha 31 and is masked, while pixel 33 has alpha 32 and is not.
      const bool masked = (entry->getMaskRow(y)[x / 8] >> (7 - x % 8)) & 1;
      EXPECT_EQ(masked, source->getRow(y)[x * 4 + 3] < 32) << x << "," << y;
    }
  }

  // Depths without a palette keep the picture instead of writing black.
  for (int depth : {1, 16, 24}) {
    auto opaque = own(picture(8, false));
    auto deep = own(IconImage::obtain());
    ASSERT_TRUE(deep->setImage(opaque.get(), depth, true, 255, 255, 255));
    // Each entry is written alone and read back as a single IconImage.
    MemoryInputStream in(written(*deep));
    auto back = own(IconImage::obtain());
    ASSERT_TRUE(back->read(in)) << depth;
    EXPECT_EQ(back->getBitCount(), depth);
    auto pixels = own(back->decodeImage(0, nullptr));
    int largest = 0, brightest = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        for (int c = 0; c < 3; ++c) {
          const int got = pixels->getRow(y)[x * 4 + c];
          brightest = std::max(brightest, got);
          // Depth 1 cannot reproduce the colours, so it is only checked not to be black.
          if (depth != 1) largest = std::max(largest, std::abs(got - opaque->getRow(y)[x * 4 + c]));
        }
      }
    }
    EXPECT_GT(brightest, 100) << depth;
    // 16-bit entries lose low bits per channel and may differ by up to 8, while 24-bit entries
    // must match exactly.
    EXPECT_LE(largest, depth == 16 ? 8 : 0) << depth;
  }
}

// Entries 32768 pixels wide or more keep their size in the variants too.
TEST(IconEncode, VeryWideEntriesKeepTheirSize) {
  auto icon = own(Icon::obtain());
  for (int width : {32768, 65535}) {
    // A one-row picture keeps these wide entries small in memory.
    auto pixels = own(picture(width, 1, true));
    auto* entry = IconImage::obtain();
    ASSERT_TRUE(entry->setImage(pixels.get(), 32, true, 255, 255, 255));
    icon->add(entry);
  }
  auto set = own(icon->decode(0));
  auto variant = own(icon->encodeSetLike(set.get()));
  ASSERT_NE(variant, nullptr);
  // The variant must list the same width, height and depth per entry as the source.
  EXPECT_EQ(shapes(*static_cast<Icon*>(variant.get())), shapes(*icon));
}

TEST(IconEncode, VariantsKeepSizesDepthsOrderAndExactPixels) {
  auto source = readIcon(fileBytes("python.ico"));
  auto mixed = readIcon(iconOf({{16, 4}, {32, 8}, {20, 24}}, true));
  // Entries wider than high: each keeps its own width and height.
  auto oblong = own(Icon::obtain());
  for (auto [width, height] : {std::pair{127, 64}, std::pair{20, 48}}) {
    auto pixels = own(picture(width, height, true));
    auto* entry = IconImage::obtain();
    EXPECT_TRUE(entry->setImage(pixels.get(), 32, true, 255, 255, 255));
    oblong->add(entry);
  }
  // Re-reading reorders the entries, as the next line shows.
  oblong = readIcon(written(*oblong));
  EXPECT_EQ(shapes(*oblong), (std::vector<std::array<int, 3>>{{20, 48, 32}, {127, 64, 32}}));
  for (Icon* icon : {source.get(), mixed.get(), oblong.get()}) {
    auto set = own(icon->decode(0));
    // The copy is taken before filters are added, so the expected pixels come from the unfiltered
    // pictures.
    auto originals = own(set->copy());
    for (int i = 0; i < set->getCount(); ++i) {
      auto* hsv = s::image::filters::colors::Hsv::obtain();
      hsv->hueShift = 77;
      set->get(i)->addFilter(hsv);
    }
    auto variant = own(icon->encodeSetLike(set.get()));
    ASSERT_NE(variant, nullptr);
    MemoryInputStream in(written(*variant));
    auto reread = own(Icon::obtain());
    ASSERT_TRUE(reread->read(in));
    EXPECT_EQ(shapes(*reread), shapes(*icon));
    for (int i = 0; i < reread->getImageCount(); ++i) {
      // Only 32-bit entries are compared exactly; lower depths quantise the colours.
      if (static_cast<IconImage*>(reread->get(i))->getBitCount() != 32) continue;
      auto pixels = own(reread->decodeImage(i, nullptr));
      BufferedImage* original = originals->get(i);
      for (int y = 0; y < original->getHeight(); ++y) {
        for (int x = 0; x < original->getWidth(); ++x) {
          std::uint8_t expected[4];
          std::memcpy(expected, original->getRow(y) + x * 4, 4);
          tintery::test::plainHsvPixel(expected, 77, 0, 0);
          ASSERT_EQ(std::memcmp(expected, pixels->getRow(y) + x * 4, 4), 0) << i << ":" << x;
        }
      }
    }
  }
  // One picture without a list of sizes gives nothing.
  auto lone = own(picture(8, false));
  // Encoding a single picture in the manner of an existing icon yields nothing.
  EXPECT_EQ(source->encodeLike(lone.get()), nullptr);
  auto setting = s::thread::obtainOwned<s::image::ico::EncodeSetting>();
  setting->sizes.add(16);
  setting->sizes.add(300);
  setting->bitDepths.add(8);
  setting->bitDepths.add(32);
  auto made = own(setting->createFromImage(lone.get()));
  ASSERT_NE(made, nullptr);
  // The 300-pixel size comes out only at 32 bits, while 16 gets both depths.
  EXPECT_EQ(shapes(static_cast<Icon&>(*made)),
            (std::vector<std::array<int, 3>>{{16, 16, 8}, {16, 16, 32}, {300, 300, 32}}));
}

}  // namespace
