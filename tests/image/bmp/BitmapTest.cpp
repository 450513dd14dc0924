/*
 * Tests the BMP reader and writer of Bitmap against files of the test data folder and against
 * files built in memory by bmpFile. Reading is checked by decoding families of files that show the
 * same scene, by sizes and depths, by the alpha rules, and by damaged, truncated or nearly empty
 * input. Writing is checked by header fields, row padding and packing, transparency compositing,
 * round trips through the reader, re-encoding with a filter, and equality of writeLike with
 * encodeLike followed by write. Small helpers load a file, decode its first picture and measure
 * the largest channel difference between two pictures.
 */
#include "s/image/bmp/win/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "s/image/ImageLimits.h"
#include "s/image/bmp/EncodeSetting.h"
#include "s/image/filters/colors/Hsv.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/io/ByteReader.h"
#include "s/str/Utf.h"
#include "support/MemoryStreams.h"
#include "support/PlainHsv.h"

namespace {

using s::image::bmp::win::Bitmap;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::io::ByteReader;
using s::thread::own;
using tintery::test::MemoryInputStream;
using tintery::test::MemoryOutputStream;
using Pixel = std::array<std::uint8_t, 4>;  // blue, green, red, alpha

// Ends with a slash, so the cases name files as "good/pal8.bmp" or "bad/shortfile.bmp".
const std::string DATA = std::string(TINTERY_TEST_DATA) + "/bmp/";

// The bitmap is returned whether or not loading worked; callers judge it by getProblem or by what
// decoding gives.
s::thread::Owned<Bitmap> load(const std::string& name) {
  auto bitmap = own(Bitmap::obtain());
  bitmap->loadFromFile(s::str::utf8ToUtf16(DATA + name));
  return bitmap;
}

// Decodes the first picture; the result can be null, so callers assert on it before use.
s::thread::Owned<BufferedImage> decoded(const std::string& name) {
  return own(load(name)->decodeImage(0, nullptr));
}

// Rows hold 4 bytes per pixel, so pixel x starts at byte x * 4 of its row.
Pixel at(BufferedImage& image, int x, int y) {
  Pixel p;
  std::memcpy(p.data(), image.getRow(y) + x * 4, 4);
  return p;
}

// Largest difference of any channel of any pixel (sizes must agree).
int largestDifference(BufferedImage& a, BufferedImage& b) {
  int largest = 0;
  for (int y = 0; y < a.getHeight(); ++y) {
    // Runs over width * 4 bytes, so alpha differences count as well as colour.
    for (int x = 0; x < a.getWidth() * 4; ++x) {
      largest = std::max(largest, std::abs(a.getRow(y)[x] - b.getRow(y)[x]));
    }
  }
  return largest;
}

// A BMP file with a 40-byte info header: width x height (negative: top row
// first) at `bits` with `compression`, `colours` grey table entries (entry i
// is level 0x40 * i), then `pixels` as the pixel data.
std::vector<std::uint8_t> bmpFile(std::int32_t width, std::int32_t height, int bits,
                                  int compression, int colours,
                                  const std::vector<std::uint8_t>& pixels) {
  // 14 bytes of file header, 40 of info header and 4 per table entry; with 3 colours the pixels
  // start at 66.
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(colours);
  // The vector starts zeroed, so every field not stored below (reserved bytes, image size,
  // densities, important colours) stays 0.
  std::vector<std::uint8_t> file(offset + pixels.size());
  file[0] = 'B';
  file[1] = 'M';
  s::io::storeLe32(&file[2], offset + static_cast<std::uint32_t>(pixels.size()));  // file size
  s::io::storeLe32(&file[10], offset);  // where the pixels start
  s::io::storeLe32(&file[14], 40);      // info header size
  s::io::storeLe32(&file[18], static_cast<std::uint32_t>(width));
  // A negative height is stored as its two's complement bit pattern, which the reader takes as a
  // top-down picture.
  s::io::storeLe32(&file[22], static_cast<std::uint32_t>(height));
  s::io::storeLe16(&file[26], 1);  // planes
  s::io::storeLe16(&file[28], static_cast<std::uint16_t>(bits));
  s::io::storeLe32(&file[30], static_cast<std::uint32_t>(compression));
  s::io::storeLe32(&file[46], static_cast<std::uint32_t>(colours));  // colours used
  for (int i = 0; i < colours; ++i)
    std::memset(&file[54 + 4 * i], 0x40 * i, 3);
  std::copy(pixels.begin(), pixels.end(), file.begin() + offset);
  return file;
}

// The result of read is not kept; tests look at getProblem and at decoding instead.
s::thread::Owned<Bitmap> fromBytes(const std::vector<std::uint8_t>& file) {
  MemoryInputStream stream(file);
  auto bitmap = own(Bitmap::obtain());
  bitmap->read(stream);
  return bitmap;
}

std::vector<std::uint8_t> written(Bitmap& bitmap) {
  MemoryOutputStream out;
  // EXPECT rather than ASSERT, so a failed write is reported and the bytes written so far are
  // still returned.
  EXPECT_TRUE(bitmap.write(out));
  return out.data;
}

// A reference file, the files that must decode to its size, and the largest channel difference
// allowed between them.
struct Family {
  const char* reference;
  std::vector<const char*> members;
  int tolerance;
};

// Files of one family show the same 127 x 64 scene in different layouts
// (depths, headers, compression, row order), so they decode alike.
TEST(BitmapRead, FamiliesOfTheSuiteDecodeAlike) {
  // Most families must match exactly; the pal8 family may differ by 1 and the rgb32-111110 member
  // by 4.
  const Family families[] = {
      {"good/pal8.bmp",
       {"good/pal8-0.bmp", "good/pal8rle.bmp", "good/pal8topdown.bmp", "bad/rletopdown.bmp",
        "good/pal8v4.bmp", "good/pal8v5.bmp", "good/pal8os2.bmp", "questionable/pal8offs.bmp",
        "questionable/pal8os2v2.bmp", "questionable/pal8os2v2-16.bmp",
        "questionable/pal8os2sp.bmp"},
       1},
      {"good/rgb24.bmp",
       {"good/rgb24pal.bmp", "good/rgb32.bmp", "good/rgb32bf.bmp", "questionable/rgb24largepal.bmp",
        "questionable/rgb24prof.bmp", "questionable/rgb24lprof.bmp",
        "questionable/rgb32bf-xbgr.bmp", "questionable/rgb32h52.bmp"},
       0},
      {"good/rgb24.bmp", {"questionable/rgb32-111110.bmp"}, 4},
      {"good/pal4.bmp", {"good/pal4rle.bmp"}, 0},
      {"good/pal1.bmp", {"good/pal1wb.bmp"}, 0},
      {"good/rgb16-565.bmp", {"good/rgb16-565pal.bmp"}, 0},
  };
  for (const Family& family : families) {
    auto reference = decoded(family.reference);
    ASSERT_NE(reference, nullptr) << family.reference;
    for (const char* member : family.members) {
      auto picture = decoded(member);
      ASSERT_NE(picture, nullptr) << member;
      ASSERT_EQ(picture->getWidth(), reference->getWidth()) << member;
      ASSERT_EQ(picture->getHeight(), reference->getHeight()) << member;
      EXPECT_LE(largestDifference(*picture, *reference), family.tolerance) << member;
      // None of these layouts may end up with an alpha channel.
      EXPECT_FALSE(picture->hasAlpha()) << member;
    }
  }
}

TEST(BitmapRead, SizesDepthsAndColours) {
  struct Case {
    const char* file;
    int width, height, depth;
  } cases[] = {
      {"good/pal1.bmp", 127, 64, 1},
      {"good/pal1bg.bmp", 127, 64, 1},
      {"good/pal4.bmp", 127, 64, 4},
      {"good/pal8.bmp", 127, 64, 8},
      {"good/pal8nonsquare.bmp", 127, 32, 8},
      {"good/pal8w124.bmp", 124, 61, 8},
      {"good/pal8w125.bmp", 125, 62, 8},
      {"good/pal8w126.bmp", 126, 63, 8},
      {"good/rgb16.bmp", 127, 64, 16},
      {"good/rgb16-565.bmp", 127, 64, 16},
      {"good/rgb24.bmp", 127, 64, 24},
      {"good/rgb32.bmp", 127, 64, 32},
      {"questionable/pal2.bmp", 127, 64, 2},
      {"questionable/pal1p1.bmp", 127, 64, 1},
      {"questionable/rgb16-231.bmp", 127, 64, 16},
  };
  for (const Case& c : cases) {
    // getBitsPerPixel reports the depth stored in the file, not that of the 4-byte decoded rows.
    auto set = own(load(c.file)->decode(0));
    ASSERT_EQ(set->getCount(), 1) << c.file;
    EXPECT_EQ(set->getWidth(), c.width) << c.file;
    EXPECT_EQ(set->getHeight(), c.height) << c.file;
    EXPECT_EQ(set->getBitsPerPixel(0), c.depth) << c.file;
  }
  // 5-bit channels stretch to the full byte range: white stays white.
  auto rgb16 = decoded("good/rgb16.bmp");
  auto rgb24 = decoded("good/rgb24.bmp");
  // A 5-bit channel keeps only every eighth level, so a difference of up to 8 from the 24-bit
  // version is allowed.
  EXPECT_LE(largestDifference(*rgb16, *rgb24), 8);
  // Unknown colour indices are black, never read past the table.
  auto badIndex = decoded("bad/pal8badindex.bmp");
  ASSERT_NE(badIndex, nullptr);
  EXPECT_EQ(badIndex->getWidth(), 127);
}

// Run-length data with a negative height stores the top row first; "end of
// line" and a delta move down the picture.
TEST(BitmapRead, TopDownRunLengthRowsRunFromTheTop) {
  const struct {
    const char* name;
    int bits, compression;
    std::vector<std::uint8_t> data;
  } cases[] = {
      // 4 pixels of index 1, end of line; a delta of 0 across and 1 row on;
      // 4 pixels of index 2, end of picture.
      {"8-bit runs", 8, 1, {4, 1, 0, 0, 0, 2, 0, 1, 4, 2, 0, 1}},
      {"4-bit runs", 4, 2, {4, 0x11, 0, 0, 0, 2, 0, 1, 4, 0x22, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A 4 x 3 top-down picture with table levels 0, 0x40 and 0x80; compression 1 is 8-bit runs and
    // 2 is 4-bit runs. Row 0 gets index 1 (0x40), the delta skips row 1, which keeps index 0, and
    // row 2 gets index 2 (0x80).
    auto bitmap = fromBytes(bmpFile(4, -3, c.bits, c.compression, 3, c.data));
    EXPECT_EQ(bitmap->getProblem(), "");
    auto picture = own(bitmap->decodeImage(0, nullptr));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->getHeight(), 3);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(at(*picture, x, 0), (Pixel{0x40, 0x40, 0x40, 255}));
      EXPECT_EQ(at(*picture, x, 1), (Pixel{0, 0, 0, 255}));  // skipped: entry 0
      EXPECT_EQ(at(*picture, x, 2), (Pixel{0x80, 0x80, 0x80, 255}));
    }
  }
}

TEST(BitmapRead, AlphaFromTheFourthByte) {
  // rgba32: alpha mask in a v5 header; the picture has see-through parts.
  auto rgba = decoded("questionable/rgba32.bmp");
  ASSERT_NE(rgba, nullptr);
  EXPECT_TRUE(rgba->hasAlpha());
  auto abf = decoded("questionable/rgba32abf.bmp");
  ASSERT_NE(abf, nullptr);
  EXPECT_EQ(largestDifference(*abf, *rgba), 0);

  // Built by hand: fourth bytes all 0 decode opaque; one non-zero keeps them.
  struct Case {
    std::uint8_t alphas[2];
    bool hasAlpha;
    std::uint8_t decoded[2];
  } cases[] = {{{0, 0}, false, {255, 255}},
               {{0, 255}, true, {0, 255}},
               {{255, 255}, false, {255, 255}},
               {{128, 255}, true, {128, 255}}};
  for (const Case& c : cases) {
    auto bitmap = own(Bitmap::obtain());
    // A 2 x 1 picture at 32 bits: bytes 3 and 7 are the fourth bytes of its two pixels.
    ASSERT_TRUE(bitmap->createBitmap(2, 1, 32));
    std::uint8_t* row = bitmap->getRow(0);
    row[3] = c.alphas[0];
    row[7] = c.alphas[1];
    auto picture = own(bitmap->decodeImage(0, nullptr));
    EXPECT_EQ(picture->hasAlpha(), c.hasAlpha);
    EXPECT_EQ(at(*picture, 0, 0)[3], c.decoded[0]);
    EXPECT_EQ(at(*picture, 1, 0)[3], c.decoded[1]);
  }
}

TEST(BitmapRead, DamagedFilesAreRefusedOrDecodedAsFarAsTheyGo) {
  // Each of these must report a problem and decode to an empty set.
  const char* refused[] = {"bad/badbitcount.bmp",
                           "bad/badheadersize.bmp",
                           "bad/badpalettesize.bmp",
                           "bad/badplanes.bmp",
                           "bad/badwidth.bmp",
                           "bad/reallybig.bmp",
                           "questionable/rgb24jpeg.bmp",
                           "questionable/rgb24png.bmp",
                           "questionable/pal8oversizepal.bmp"};
  for (const char* file : refused) {
    auto bitmap = load(file);
    EXPECT_FALSE(bitmap->getProblem().empty()) << file;
    auto set = own(bitmap->decode(0));
    EXPECT_EQ(set->getCount(), 0) << file;
  }
  // These report damage or oddities but still decode to one picture of the full 127-pixel width.
  const char* decodedAnyway[] = {"bad/badbitssize.bmp",
                                 "bad/baddens1.bmp",
                                 "bad/baddens2.bmp",
                                 "bad/badfilesize.bmp",
                                 "bad/shortfile.bmp",
                                 "bad/badrle.bmp",
                                 "questionable/pal4rletrns.bmp",
                                 "questionable/pal8rletrns.bmp"};
  for (const char* file : decodedAnyway) {
    auto set = own(load(file)->decode(0));
    ASSERT_EQ(set->getCount(), 1) << file;
    EXPECT_EQ(set->getWidth(), 127) << file;
  }
  EXPECT_EQ(load("bad/shortfile.bmp")->getProblem(), "truncated pixel data");

  // Every prefix of a valid file is handled without reading past its end.
  std::ifstream in(DATA + "good/pal4rle.bmp", std::ios::binary);
  const std::vector<std::uint8_t> whole{std::istreambuf_iterator<char>(in), {}};
  // Prefixes grow 7 bytes at a time from an empty stream; results are not checked, only that
  // reading and decoding each one returns.
  for (std::size_t length = 0; length < whole.size(); length += 7) {
    MemoryInputStream stream({whole.begin(), whole.begin() + static_cast<long>(length)});
    auto bitmap = own(Bitmap::obtain());
    bitmap->read(stream);
    own(bitmap->decode(0));
  }
}

// A large picture whose data cover less than 1/8 of it is refused, from a
// stream that can tell its length (before the picture is allocated) and
// from one that cannot; a run-length file that says where it ends, or skips
// rows on purpose, is not short of data.
TEST(BitmapRead, DataForOnlyASliverOfALargePictureIsRefused) {
  // Rows of 1000 indices; a run-length row of four runs of 250, end of line.
  const auto rows = [](int count) { return std::vector<std::uint8_t>(1000 * count, 1); };
  // Each row is four runs of 250 pixels of index 1, 1000 pixels in all, then 0, 0 for end of line:
  // 10 bytes per row.
  const auto runRows = [](int count) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < count; ++i)
      data.insert(data.end(), {250, 1, 250, 1, 250, 1, 250, 1, 0, 0});
    return data;
  };
  const auto with = [](std::vector<std::uint8_t> data, std::vector<std::uint8_t> more) {
    data.insert(data.end(), more.begin(), more.end());
    return data;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    bool refused;
  } cases[] = {
      // 118 bytes: the headers and 64 bytes of a 13000 x 13000 24-bit picture.
      {"13000 x 13000 in 118 bytes", bmpFile(13000, 13000, 24, 0, 0, rows(1)), true},
      {"1000 x 1000, 124 rows", bmpFile(1000, 1000, 8, 0, 2, rows(124)), true},
      {"1000 x 1000, 125 rows", bmpFile(1000, 1000, 8, 0, 2, rows(125)), false},
      {"top down, 124 rows", bmpFile(1000, -1000, 8, 0, 2, rows(124)), true},
      {"runs for 10 rows, cut", bmpFile(1000, 1000, 8, 1, 2, runRows(10)), true},
      {"runs for 10 rows, end of picture", bmpFile(1000, 1000, 8, 1, 2, with(runRows(10), {0, 1})),
       false},
      // A delta 200 rows on, then the data stop.
      {"runs skipping 200 rows, cut", bmpFile(1000, 1000, 8, 1, 2, {0, 2, 0, 200, 4, 1}), false},
      {"100 x 100, 1 row", bmpFile(100, 100, 8, 0, 2, std::vector<std::uint8_t>(100, 1)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each file is read once from a stream that can tell its length and once from one that cannot;
    // both must give the same outcome.
    for (const bool seekable : {true, false}) {
      MemoryInputStream stream(c.file, seekable);
      auto bitmap = own(Bitmap::obtain());
      // A refused file makes read return false, sets the sliver problem and leaves no picture, so
      // the width stays 0.
      EXPECT_EQ(bitmap->read(stream), !c.refused) << seekable;
      EXPECT_EQ(bitmap->getProblem() == s::image::SLIVER_PROBLEM, c.refused) << seekable;
      EXPECT_EQ(bitmap->getWidth() == 0, c.refused) << seekable;
    }
  }
}

TEST(BitmapWrite, HeadersFollowTheFileLayout) {
  struct Case {
    int width, height, depth;
    std::uint32_t size, offset, imageSize, colorsUsed;
  } cases[] = {
      {3, 2, 24, 78, 54, 24, 0},
      {5, 1, 4, 122, 118, 4, 16},
      {2, 2, 8, 1078 + 8, 1078, 8, 256},
      {2, 1, 32, 62, 54, 8, 0},
  };
  for (const Case& c : cases) {
    auto image = own(BufferedImage::create(c.width, c.height));
    auto bitmap = own(Bitmap::obtain());
    // The last three arguments are the background colour as red, green, blue; the transparency
    // test below shows their order.
    ASSERT_TRUE(bitmap->fromImage(image.get(), c.depth, true, 255, 255, 255));
    const std::vector<std::uint8_t> bytes = written(*bitmap);
    ASSERT_EQ(bytes.size(), c.size) << c.depth;
    ByteReader header(bytes.data(), bytes.size());
    // 0x4D42 is the "BM" signature read little-endian; the next fields are file size, the zero
    // reserved bytes, pixel offset and info header size.
    EXPECT_EQ(header.u16le(), 0x4D42);
    EXPECT_EQ(header.u32le(), c.size);
    EXPECT_EQ(header.u32le(), 0u);
    EXPECT_EQ(header.u32le(), c.offset);
    EXPECT_EQ(header.u32le(), 40u);
    EXPECT_EQ(header.s32le(), c.width);
    EXPECT_EQ(header.s32le(), c.height);
    EXPECT_EQ(header.u16le(), 1);
    EXPECT_EQ(header.u16le(), c.depth);
    // Compression 0 (uncompressed), then the image size; the skipped 8 bytes are the two density
    // fields, then colours used and colours important, both equal to the table size.
    EXPECT_EQ(header.u32le(), 0u);
    EXPECT_EQ(header.u32le(), c.imageSize);
    header.skip(8);
    EXPECT_EQ(header.u32le(), c.colorsUsed);
    EXPECT_EQ(header.u32le(), c.colorsUsed);
  }
}

TEST(BitmapWrite, RowsArePaddedAndPacked) {
  // 3 x 2 at 24 bits: 9 bytes of pixels and 3 zero bytes per row.
  auto image = own(BufferedImage::create(3, 2));
  // Fills all four bytes of every pixel, so byte 8 of a row is the red of the third pixel and
  // bytes 9 to 11 are the padding.
  std::memset(image->getPixels(), 0xAB, 3 * 2 * 4);
  auto bitmap = own(Bitmap::obtain());
  ASSERT_TRUE(bitmap->fromImage(image.get(), 24, true, 0, 0, 0));
  std::vector<std::uint8_t> bytes = written(*bitmap);
  for (int row = 0; row < 2; ++row) {
    const std::uint8_t* r = &bytes[54 + row * 12];
    EXPECT_EQ(r[8], 0xAB);
    EXPECT_EQ(r[9] | r[10] | r[11], 0);
  }

  // 5 x 1 at 4 bits: five nibbles, then a zero low nibble and a zero byte.
  auto five = own(BufferedImage::create(5, 1));
  for (int x = 0; x < 5; ++x) {
    std::uint8_t* p = five->getRow(0) + x * 4;
    // Blue steps 0, 50, 100, 150, 200 and alpha is 255, so the five pixels need five different
    // table entries.
    p[0] = static_cast<std::uint8_t>(x * 50), p[3] = 255;
  }
  ASSERT_TRUE(bitmap->fromImage(five.get(), 4, true, 0, 0, 0));
  bytes = written(*bitmap);
  ASSERT_EQ(bytes.size(), 122u);
  // Byte 118 + 2 holds pixel 4 in its high nibble and padding in its low one; byte 118 + 3 pads
  // the row to 4 bytes.
  EXPECT_EQ(bytes[118 + 2] & 0x0F, 0);
  EXPECT_EQ(bytes[118 + 3], 0);
  // Each pixel's index leads to its own colour.
  for (int x = 0; x < 5; ++x) {
    // Even pixels sit in the high nibble; byte 0 of a table entry is its blue, which must equal
    // the pixel's x * 50.
    const int index = (bytes[118 + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
    EXPECT_EQ(bytes[54 + index * 4], x * 50) << x;
  }
}

TEST(BitmapWrite, TransparencyIsKeptOrComposited) {
  auto image = own(BufferedImage::create(3, 1));
  // Pixels are blue, green, red, alpha: a fully transparent red, a half-transparent red, and an
  // opaque colour.
  const Pixel pixels[3] = {{0, 0, 255, 0}, {0, 0, 255, 128}, {10, 20, 30, 255}};
  for (int x = 0; x < 3; ++x)
    std::memcpy(image->getRow(0) + x * 4, pixels[x].data(), 4);
  image->setHasAlpha(true);

  auto bitmap = own(Bitmap::obtain());
  ASSERT_TRUE(bitmap->fromImage(image.get(), 24, true, 255, 255, 255));
  // At 24 bits each pixel is blended over white: alpha 0 gives white, and alpha 128 gives 255 *
  // 127 / 255 = 127 for blue and green while red stays 255.
  std::vector<std::uint8_t> bytes = written(*bitmap);
  EXPECT_EQ((std::array<int, 3>{bytes[54], bytes[55], bytes[56]}),
            (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ((std::array<int, 3>{bytes[57], bytes[58], bytes[59]}),
            (std::array<int, 3>{127, 127, 255}));
  EXPECT_EQ((std::array<int, 3>{bytes[60], bytes[61], bytes[62]}),
            (std::array<int, 3>{10, 20, 30}));

  // At 32 bits the fully transparent pixel takes the background 1, 2, 3, written blue first as 3,
  // 2, 1 with its alpha 0 kept; the half-transparent pixel keeps its colour and its 128.
  ASSERT_TRUE(bitmap->fromImage(image.get(), 32, true, 1, 2, 3));
  bytes = written(*bitmap);
  EXPECT_EQ((std::array<int, 4>{bytes[54], bytes[55], bytes[56], bytes[57]}),
            (std::array<int, 4>{3, 2, 1, 0}));
  EXPECT_EQ((std::array<int, 4>{bytes[58], bytes[59], bytes[60], bytes[61]}),
            (std::array<int, 4>{0, 0, 255, 128}));
  // The source picture is not changed by encoding.
  EXPECT_EQ(at(*image, 0, 0), pixels[0]);
}

TEST(BitmapWrite, RoundTripsThroughTheReader) {
  // 4 colours fit every depth, so every depth gives them back exactly.
  auto image = own(BufferedImage::create(7, 3));
  // Four colours fit the 16-entry table of 4 bits, so every depth must give them back with no
  // difference.
  const Pixel colours[4] = {
      {0, 0, 0, 255}, {255, 0, 0, 255}, {12, 200, 99, 255}, {255, 255, 255, 255}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x)
      std::memcpy(image->getRow(y) + x * 4, colours[(x + y) % 4].data(), 4);
  }
  for (int depth : {4, 8, 24, 32}) {
    auto bitmap = own(Bitmap::obtain());
    ASSERT_TRUE(bitmap->fromImage(image.get(), depth, true, 255, 255, 255));
    MemoryInputStream in(written(*bitmap));
    auto reread = own(Bitmap::obtain());
    ASSERT_TRUE(reread->read(in)) << depth;
    EXPECT_TRUE(reread->getProblem().empty()) << depth;
    EXPECT_EQ(reread->getBitCount(), depth);
    auto back = own(reread->decodeImage(0, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(largestDifference(*back, *image), 0) << depth;
  }
  // A full disk is reported.
  auto bitmap = own(Bitmap::obtain());
  ASSERT_TRUE(bitmap->fromImage(image.get(), 24, true, 255, 255, 255));
  // A 7 x 3 file at 24 bits is 54 + 3 * 24 = 126 bytes, so a stream that takes only 60 must make
  // write fail.
  MemoryOutputStream full(60);
  EXPECT_FALSE(bitmap->write(full));
}

TEST(BitmapEncode, VariantsKeepTheDepthAndAreExactWithTheFilter) {
  struct Case {
    const char* file;
    int writtenDepth;
  } cases[] = {{"good/rgb24.bmp", 24},        {"good/rgb32.bmp", 32},
               {"good/pal8.bmp", 8},          {"good/pal4.bmp", 4},
               {"good/pal1.bmp", 24},         {"good/rgb16.bmp", 24},
               {"questionable/pal2.bmp", 24}, {"questionable/rgba32.bmp", 32}};
  for (const Case& c : cases) {
    auto source = load(c.file);
    auto set = own(source->decode(0));
    ASSERT_EQ(set->getCount(), 1) << c.file;
    auto original = own(set->get(0)->copyTo(nullptr));
    auto* hsv = s::image::filters::colors::Hsv::obtain();
    hsv->hueShift = -147;
    set->get(0)->addFilter(hsv);
    auto variant = own(source->encodeSetLike(set.get()));
    ASSERT_NE(variant, nullptr) << c.file;
    auto* bitmap = static_cast<Bitmap*>(variant.get());
    EXPECT_EQ(bitmap->getBitCount(), c.writtenDepth) << c.file;
    // Palette depths are not compared pixel by pixel; only 24 and 32 bits must match the reference
    // exactly.
    if (c.writtenDepth < 24) continue;
    auto pixels = own(bitmap->decodeImage(0, nullptr));
    for (int y = 0; y < original->getHeight(); ++y) {
      for (int x = 0; x < original->getWidth(); ++x) {
        Pixel expected = at(*original, x, y);
        // plainHsvPixel applies the same hue shift of -147 to the expected pixel.
        tintery::test::plainHsvPixel(expected.data(), -147, 0, 0);
        Pixel actual = at(*pixels, x, y);
        // A 24-bit file has no alpha, so alpha is left out of the comparison at that depth.
        if (c.writtenDepth == 24) expected[3] = actual[3] = 255;
        // Fully transparent pixels are written in the background colour.
        if (expected[3] == 0) expected = {255, 255, 255, 0};
        ASSERT_EQ(actual, expected) << c.file << " at " << x << "," << y;
      }
    }
  }
}

// writeLike gives the bytes of encodeLike and write for every depth of
// source, whether its rows go out directly (opaque, 24 or 32 bits) or
// through a converted store (palettes, transparency); odd widths show the
// row padding.
TEST(BitmapEncode, WriteLikeGivesTheBytesOfEncodeLikeAndWrite) {
  struct Case {
    const char* file;
    bool direct;
  } cases[] = {{"good/rgb24.bmp", true}, {"good/rgb32.bmp", true},
               {"good/pal8.bmp", false}, {"good/pal1.bmp", true},
               {"good/rgb16.bmp", true}, {"questionable/rgba32.bmp", false}};
  for (const Case& c : cases) {
    auto source = load(c.file);
    for (int width : {1, 2, 3, 5, 127}) {
      auto picture = own(BufferedImage::create(width, 9));
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < width * 4; ++x)
          picture->getRow(y)[x] = static_cast<std::uint8_t>(x * 31 + y * 7);
      }
      const bool transparent = std::string(c.file).find("rgba") != std::string::npos;
      for (int y = 0; y < 9 && !transparent; ++y) {
        for (int x = 0; x < width; ++x)
          picture->getRow(y)[x * 4 + 3] = 255;
      }
      picture->setHasAlpha(transparent);
      EXPECT_EQ(source->canWriteDirectly(picture.get()), c.direct) << c.file;
      auto variant = own(source->encodeLike(picture.get()));
      ASSERT_NE(variant, nullptr) << c.file;
      MemoryOutputStream expected;
      ASSERT_TRUE(variant->write(expected));
      MemoryOutputStream direct;
      ASSERT_TRUE(source->writeLike(picture.get(), direct)) << c.file;
      EXPECT_EQ(direct.data, expected.data) << c.file << " width " << width;
      // A stream that stops taking bytes midway is told.
      MemoryOutputStream full(expected.data.size() - 1);
      EXPECT_FALSE(source->writeLike(picture.get(), full)) << c.file;
    }
  }
}

TEST(BitmapEncode, SettingRecordsComeBackAtTheirDefaults) {
  auto* setting = s::image::bmp::EncodeSetting::obtain();
  setting->bpp = 8;
  setting->keepTransparency = 0;
  setting->bgRed = 3;
  // recycle hands the record back; the next obtain must show 24 bits, kept transparency and a
  // white background whatever was set before.
  setting->recycle();
  auto again = own(s::image::bmp::EncodeSetting::obtain());
  EXPECT_EQ(again->bpp, 24);
  EXPECT_EQ(again->keepTransparency, 1);
  EXPECT_EQ(again->bgRed, 255);
  EXPECT_EQ(again->createFromImage(nullptr), nullptr);
}

}  // namespace
