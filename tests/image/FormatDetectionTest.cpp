#include "s/image/FormatDetection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "s/file/win/PathWin.h"
#include "s/image/IEncodedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/io/ByteReader.h"
#include "s/str/Utf.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using s::image::matchSignature;

Bytes padded(Bytes start, std::size_t size = 100) {
  start.resize(std::max(size, start.size()), 0);
  return start;
}

const char16_t* match(const Bytes& header, std::int64_t fileSize = 1000) {
  return matchSignature(header.data(), header.size(), fileSize);
}

TEST(FormatDetection, SignatureTable) {
  struct Case {
    const char* name;
    Bytes start;
    const char16_t* expected;
  } cases[] = {
      {"jpeg E0", {0xFF, 0xD8, 0xFF, 0xE0}, s::image::FORMAT_JPG},
      {"jpeg 01", {0xFF, 0xD8, 0xFF, 0x01}, s::image::FORMAT_JPG},
      {"jpeg DB", {0xFF, 0xD8, 0xFF, 0xDB}, s::image::FORMAT_JPG},
      {"jpeg 00 is no marker", {0xFF, 0xD8, 0xFF, 0x00}, nullptr},
      {"jpeg C4", {0xFF, 0xD8, 0xFF, 0xC4}, s::image::FORMAT_JPG},
      {"gif87a", {'G', 'I', 'F', '8', '7', 'a'}, s::image::FORMAT_GIF},
      {"gif89a", {'G', 'I', 'F', '8', '9', 'a'}, s::image::FORMAT_GIF},
      {"gif88a", {'G', 'I', 'F', '8', '8', 'a'}, nullptr},
      {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, s::image::FORMAT_PNG},
      {"bmp", {'B', 'M', 1, 2, 3, 4, 0, 0, 0, 0}, s::image::FORMAT_BMP},
      {"bmp with reserved bytes", {'B', 'M', 1, 2, 3, 4, 0, 0, 1, 0}, nullptr},
      {"tiff intel", {'I', 'I', '*', 0}, s::image::FORMAT_TIFF},
      {"tiff motorola", {'M', 'M', 0, '*'}, s::image::FORMAT_TIFF},
      {"tiff motorola, short form", {'M', 'M', '*'}, s::image::FORMAT_TIFF},
      {"nothing", {'h', 'e', 'l', 'l', 'o'}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(match(padded(c.start)), c.expected) << c.name;
    // A file holding only the signature is judged on those bytes alone.
    EXPECT_EQ(match(c.start, static_cast<std::int64_t>(c.start.size())), c.expected) << c.name;
  }
  // A signature cut short is no signature.
  EXPECT_EQ(match({'G', 'I', 'F', '8', '9'}, 5), nullptr);
  EXPECT_EQ(match({'B', 'M', 1, 2, 3, 4, 0, 0, 0}, 9), nullptr);
  EXPECT_EQ(match({}, 0), nullptr);
}

// An icon directory of `count` entries, each 16 x 16 at `bits`, whose data
// follow the directory one after the other (`size` bytes each).
Bytes iconDirectory(int count, int bits = 32, std::uint32_t size = 40) {
  Bytes h(6 + 16 * count, 0);
  h[2] = 1;
  h[4] = static_cast<std::uint8_t>(count);
  for (int i = 0; i < count; ++i) {
    std::uint8_t* e = &h[6 + 16 * i];
    e[0] = e[1] = 16;
    s::io::storeLe16(e + 6, static_cast<std::uint16_t>(bits));
    s::io::storeLe32(e + 8, size);
    s::io::storeLe32(e + 12, static_cast<std::uint32_t>(6 + 16 * count + size * i));
  }
  return padded(h);
}

TEST(FormatDetection, IconDirectories) {
  const std::int64_t threeIcons = 6 + 48 + 3 * 40;
  EXPECT_EQ(match(iconDirectory(3), threeIcons), s::image::FORMAT_ICO);

  Bytes deep = iconDirectory(3);
  s::io::storeLe16(&deep[6 + 16 + 6], 64);  // second entry: 64 bits
  EXPECT_EQ(match(deep, threeIcons), nullptr);

  // Only the entries wholly inside the first 100 bytes are examined.
  Bytes six = iconDirectory(6);
  const std::int64_t sixIcons = 6 + 96 + 6 * 40;
  six.resize(6 + 96);
  s::io::storeLe16(&six[6 + 5 * 16 + 6], 64);
  EXPECT_EQ(match(six, sixIcons), s::image::FORMAT_ICO);

  // The first entry's data ending exactly at the end of the file is fine;
  // one byte further is not.
  Bytes one = iconDirectory(1);
  EXPECT_EQ(match(one, 6 + 16 + 40), s::image::FORMAT_ICO);
  EXPECT_EQ(match(one, 6 + 16 + 39), nullptr);

  Bytes reserved = iconDirectory(1);
  reserved[6 + 3] = 1;
  EXPECT_EQ(match(reserved, 6 + 16 + 40), nullptr);
  Bytes empty = iconDirectory(0);
  EXPECT_EQ(match(empty, 1000), nullptr);
  Bytes early = iconDirectory(1);
  s::io::storeLe32(&early[6 + 12], 21);  // points into its own entry
  EXPECT_EQ(match(early, 1000), nullptr);
}

class DetectionFiles : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tintery-detect-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  std::u16string file(const std::string& name, const Bytes& content) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
    return s::str::utf8ToUtf16(path);
  }

  std::string folder_;
};

// The smallest valid files of each format, all well under the 100 bytes
// detection looks at: each is recognised and decodes to its one pixel.
TEST_F(DetectionFiles, TinyValidFilesAreRecognisedAndDecode) {
  const Bytes gif = {'G',  'I', 'F',  '8',  '9', 'a',  // signature
                     1,    0,   1,    0,               // logical screen 1 x 1
                     0x80, 0,   0,  // global table of 2 entries, background 0, aspect 0
                     0,    0,   0,    255,  255, 255,           // the table: black, white
                     0x2C, 0,   0,    0,    0,   1,   0, 1, 0,  // image at (0, 0), 1 x 1
                     0,                                         // no local table, not interlaced
                     2,    2,   0x44, 0x01, 0,  // code size 2; clear, index 0, end (3 bits each)
                     0x3B};                     // trailer
  const Bytes png = {
      0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A,  // signature
      0,    0,    0,    13,   'I',  'H',  'D',  'R',   // header chunk
      0,    0,    0,    1,    0,    0,    0,    1,    8,    0,    0,    0,
      0,                                                           // 1 x 1, 8-bit grey
      0x3A, 0x7E, 0x9B, 0x55,                                      // its CRC
      0,    0,    0,    10,   'I',  'D',  'A',  'T',               // data chunk
      0x78, 0xDA, 0x63, 0x60, 0,    0,    0,    0x02, 0,    0x01,  // zlib of filter 0, sample 0
      0xE5, 0x27, 0xDE, 0xFC,                                      // its CRC
      0,    0,    0,    0,    'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};  // end chunk and CRC
  const Bytes bmp = {
      'B',  'M',  58,   0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 58, rows at 54
      40,   0,    0,    0, 1, 0, 0, 0, 1, 0, 0,  0,        // info header: 40 bytes, 1 x 1
      1,    0,    24,   0, 0, 0, 0, 0, 4, 0, 0,  0,  // 1 plane, 24 bits, uncompressed, 4 bytes
      0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  // densities, colour counts
      0x10, 0x20, 0x30, 0};                                      // the pixel and its row padding
  const Bytes ico = {0, 0, 1, 0, 1, 0,                           // directory: an icon of 1 entry
                     1, 1, 0, 0, 1, 0, 32, 0,                    // entry: 1 x 1, 1 plane, 32 bits
                     48, 0, 0, 0, 22, 0, 0, 0,                   // 48 bytes at offset 22
                     40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,  // bitmap header: 1 x (2 x 1, with the
                                                           // mask)
                     1, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 1 plane, 32 bits, uncompressed
                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x20, 0x30,
                     0xFF,         // the pixel, opaque
                     0, 0, 0, 0};  // the mask row, padded to 4 bytes
  const struct {
    const char* name;
    const Bytes& content;
    const char16_t* format;
  } cases[] = {{"tiny.gif", gif, s::image::FORMAT_GIF},
               {"tiny.png", png, s::image::FORMAT_PNG},
               {"tiny.bmp", bmp, s::image::FORMAT_BMP},
               {"tiny.ico", ico, s::image::FORMAT_ICO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char16_t* format = u"unset";
    const std::u16string path = file(c.name, c.content);
    EXPECT_TRUE(s::image::detectFormat(path, format));
    EXPECT_EQ(format, c.format);
    auto pathObject = s::thread::own(s::file::win::PathWin::obtain(path));
    auto codec = s::thread::own(s::image::openEncodedImage(*pathObject));
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->getProblem(), "");
    auto set = s::thread::own(codec->decode(0));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->getCount(), 1);
    EXPECT_EQ(set->getWidth(), 1);
    EXPECT_EQ(set->getHeight(), 1);
  }
  const char16_t* format = u"unset";
  EXPECT_FALSE(s::image::detectFormat(file("empty.gif", {}), format));
  EXPECT_EQ(format, nullptr);
  EXPECT_FALSE(s::image::detectFormat(s::str::utf8ToUtf16(folder_), format));
  EXPECT_FALSE(s::image::detectFormat(file("x", {}) + u".missing", format));
}

TEST_F(DetectionFiles, ContentChoosesTheCodecAndTiffIsRefused) {
  // A BMP named .png is opened as BMP.
  std::ifstream in(std::string(TINTERY_TEST_DATA) + "/bmp/good/rgb24.bmp", std::ios::binary);
  const Bytes bmp{std::istreambuf_iterator<char>(in), {}};
  auto path = s::thread::own(s::file::win::PathWin::obtain(file("picture.png", bmp)));
  auto codec = s::thread::own(s::image::openEncodedImage(*path));
  ASSERT_NE(codec, nullptr);
  EXPECT_EQ(std::u16string(codec->getExtension()), u".bmp");
  EXPECT_EQ(codec->getWidth(), 127);

  auto tiff = s::thread::own(
      s::file::win::PathWin::obtain(file("scan.tif", padded({'I', 'I', '*', 0}, 200))));
  const char16_t* format = nullptr;
  EXPECT_TRUE(s::image::detectFormat(tiff->getFullPath(), format));
  EXPECT_EQ(format, s::image::FORMAT_TIFF);
  EXPECT_EQ(s::image::openEncodedImage(*tiff), nullptr);
}

}  // namespace
