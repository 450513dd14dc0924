/*
 * Tests the PNG codec end to end. Reading is checked against libpng's simplified reader on the PNG
 * suite and on files met in practice, along with corrupt, cut and oversized inputs. Writing is
 * checked for chunk layout, exact rereading, transparency handling, failing streams, and variants
 * made through encodeLike, writeLike and encodeSetLike. Every read and write goes through readPng
 * or written, which capture standard error and require it to be empty. Pixels are compared as
 * 4-byte blue-green-red-alpha values row by row. Colour chunks are checked for being carried into
 * variants, with only the first of two iCCP chunks kept.
 */
#include "s/image/png/win/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/png/PngFixtures.h"
#include "s/file/win/PathWin.h"
#include "s/image/FormatDetection.h"
#include "s/image/ImageLimits.h"
#include "s/image/filters/colors/Hsv.h"
#include "s/image/png/EncodeSetting.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/str/Utf.h"
#include "support/MemoryStreams.h"
#include "support/PlainHsv.h"

namespace {

using s::image::png::ColourChunks;
using s::image::png::win::Png;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::own;
using s::thread::Owned;
using tintery::test::Chunk;
using tintery::test::chunksOf;
using tintery::test::findChunk;
using tintery::test::libpngFile;
using tintery::test::MemoryInputStream;
using tintery::test::MemoryOutputStream;
using tintery::test::minimalProfile;
using tintery::test::referencePixels;
using tintery::test::withoutColourChunks;
using Pixel = std::array<std::uint8_t, 4>;  // blue, green, red, alpha

// Both roots hang off TINTERY_TEST_DATA, which the build must define; SUITE holds the PNG suite
// and WILD the files met in practice.
const std::string SUITE = std::string(TINTERY_TEST_DATA) + "/png/pngsuite/";
const std::string WILD = std::string(TINTERY_TEST_DATA) + "/png/wild/";

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  // Reads the whole file into memory; a path that cannot be opened gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The suite's file names, sorted; `corrupt` selects the "x" files.
std::vector<std::string> suiteFiles(bool corrupt) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SUITE)) {
    const std::string name = entry.path().filename().string();
    // A leading 'x' marks the suite's corrupt files; comparing that test with `corrupt` picks one
    // group or the other.
    if (entry.path().extension() == ".png" && (name[0] == 'x') == corrupt) names.push_back(name);
  }
  // Directory iteration order is unspecified, so sorting keeps the order of failure messages
  // stable from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads bytes with the codec; any output on standard error fails the test.
Owned<Png> readPng(std::vector<std::uint8_t> bytes, bool* result = nullptr) {
  // Capture begins before obtain, so anything printed while the codec is created is caught too.
  testing::internal::CaptureStderr();
  auto png = own(Png::obtain());
  MemoryInputStream in(std::move(bytes));
  const bool read = png->read(in);
  if (result != nullptr) *result = read;
  // The check does not stop the function, so a failed read still hands back its Png for the caller
  // to inspect getProblem().
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  return png;
}

std::vector<std::uint8_t> written(Png& png) {
  testing::internal::CaptureStderr();
  MemoryOutputStream out;
  // The bytes are returned even when write fails, so the caller's own checks see whatever was
  // produced.
  EXPECT_TRUE(png.write(out));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  return out.data;
}

Owned<BufferedImage> pixelsOf(Png& png) {
  return own(png.decodeImage(0, nullptr));
}

Pixel at(BufferedImage& image, int x, int y) {
  Pixel p;
  // Rows hold 4 bytes per pixel in blue, green, red, alpha order, so pixel x starts at byte x * 4.
  std::memcpy(p.data(), image.getRow(y) + x * 4, 4);
  return p;
}

bool samePixels(BufferedImage& a, BufferedImage& b) {
  if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return false;
  for (int y = 0; y < a.getHeight(); ++y) {
    // Compares row by row through getRow, making no assumption that rows lie back to back in
    // memory.
    if (std::memcmp(a.getRow(y), b.getRow(y), static_cast<std::size_t>(a.getWidth()) * 4) != 0) {
      return false;
    }
  }
  return true;
}

int alphaCount(BufferedImage& image, int alpha) {
  int count = 0;
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x)
      count += image.getRow(y)[x * 4 + 3] == alpha;
  }
  return count;
}

// Compares the codec's picture of a file with libpng's simplified reader on
// the same file without colour-space chunks. Up to 8 bits per sample the
// two must agree exactly. For 16-bit files the reference gives the full
// samples (premultiplied by alpha); the codec keeps the high byte, so each
// of its values must account for the reference's sample within rounding.
void expectSameAsReference(const std::string& name, const std::vector<std::uint8_t>& file) {
  auto png = readPng(file);
  // A problem reported on a well-formed file fails at once, with the file name and message shown.
  ASSERT_TRUE(png->getProblem().empty()) << name << ": " << png->getProblem();
  auto ours = pixelsOf(*png);
  ASSERT_NE(ours, nullptr) << name;
  // The reference reads the stripped file, so libpng applies no colour conversion and both sides
  // see the stored samples.
  const std::vector<std::uint8_t> plain = withoutColourChunks(file);
  png_uint_32 width = 0, height = 0;
  // Offset 24 comes after the 8-byte signature and IHDR's length, type, width and height of 4
  // bytes each; at() throws on a file shorter than 25 bytes.
  const bool sixteenBits = file.at(24) == 16;  // IHDR bit depth
  if (!sixteenBits) {
    // PNG_FORMAT_BGRA matches the codec's byte order, so whole rows compare with memcmp.
    const auto reference = referencePixels<std::uint8_t>(plain, PNG_FORMAT_BGRA, width, height);
    ASSERT_FALSE(reference.empty()) << name;
    ASSERT_EQ(ours->getWidth(), static_cast<int>(width)) << name;
    ASSERT_EQ(ours->getHeight(), static_cast<int>(height)) << name;
    for (png_uint_32 y = 0; y < height; ++y) {
      ASSERT_EQ(
          std::memcmp(ours->getRow(static_cast<int>(y)), &reference[y * width * 4], width * 4), 0)
          << name << " row " << y;
    }
    return;
  }
  const auto reference =
      referencePixels<std::uint16_t>(plain, PNG_FORMAT_LINEAR_RGB_ALPHA, width, height);
  ASSERT_FALSE(reference.empty()) << name;
  ASSERT_EQ(ours->getWidth(), static_cast<int>(width)) << name;
  ASSERT_EQ(ours->getHeight(), static_cast<int>(height)) << name;
  for (png_uint_32 y = 0; y < height; ++y) {
    for (png_uint_32 x = 0; x < width; ++x) {
      const std::uint16_t* r = &reference[(y * width + x) * 4];  // red, green, blue, alpha
      const Pixel p = at(*ours, static_cast<int>(x), static_cast<int>(y));
      // Alpha is not premultiplied, so the codec's byte must equal the reference's high byte
      // exactly.
      ASSERT_EQ(p[3], r[3] >> 8) << name << " alpha at " << x << "," << y;
      for (int c = 0; c < 3; ++c) {
        // The 16-bit sample lay in [v * 256, v * 256 + 255] for our byte v.
        const double low = p[2 - c] * 256.0 * r[3] / 65535.0;
        const double high = (p[2 - c] * 256.0 + 255.0) * r[3] / 65535.0;
        ASSERT_GE(r[c], low - 1) << name << " channel " << c << " at " << x << "," << y;
        ASSERT_LE(r[c], high + 1) << name << " channel " << c << " at " << x << "," << y;
      }
    }
  }
}

TEST(PngRead, EverySuiteFileMatchesTheLibrarysOwnReader) {
  const std::vector<std::string> names = suiteFiles(false);
  // The fixed count catches a missing or changed data directory, which would otherwise pass with
  // fewer files checked.
  ASSERT_EQ(names.size(), 161u);
  for (const std::string& name : names)
    expectSameAsReference(name, fileBytes(SUITE + name));
}

TEST(PngRead, WellFormedFilesMetInPracticeMatchTheLibrarysOwnReader) {
  for (const char* name : {"hopper.png", "1_trns.png", "i_trns.png", "pil123p.png",
                           "bw_gradient.png", "padded_idat.png", "tRNS_null_1x1.png",
                           "single_frame_default.png", "hopper_idat_after_image_end.png",
                           "png_decompression_dos.png", "unknown_compression_method.png"}) {
    // Each of these must read without a problem and match the reference exactly, whatever quirk
    // the file has.
    expectSameAsReference(name, fileBytes(WILD + name));
  }
  // Transparency counts known from the files' documentation.
  struct Case {
    const char* file;
    int alpha, count;
  } cases[] = {{"pil123p.png", 0, 11780},
               {"pil123p.png", 255, 5855},
               {"i_trns.png", 0, 559},
               {"1_trns.png", 0, 1994},
               {"tRNS_null_1x1.png", 0, 1}};
  for (const Case& c : cases) {
    // Counts of alpha 0 and alpha 255 are checked separately, and hasAlpha must be set whenever
    // the file supplies transparency.
    auto picture = pixelsOf(*readPng(fileBytes(WILD + c.file)));
    EXPECT_EQ(alphaCount(*picture, c.alpha), c.count) << c.file;
    EXPECT_TRUE(picture->hasAlpha()) << c.file;
  }
}

TEST(PngRead, InterlacedFilesReadAsTheirPlainTwins) {
  for (const std::string& name : suiteFiles(false)) {
    // Suite names carry the interlace letter at index 3 ('i' for Adam7, 'n' for none); a file
    // without a plain twin is skipped.
    if (name[3] != 'i') continue;
    std::string twin = name;
    twin[3] = 'n';
    if (!std::filesystem::exists(SUITE + twin)) continue;
    // Adam7 reassembly must give exactly the same pixels as the plain file.
    auto interlaced = pixelsOf(*readPng(fileBytes(SUITE + name)));
    auto plain = pixelsOf(*readPng(fileBytes(SUITE + twin)));
    EXPECT_TRUE(samePixels(*interlaced, *plain)) << name;
  }
}

TEST(PngRead, DepthsAndColourTypesBecomeEightBitRgba) {
  struct Case {
    const char* file;
    int x, y;
    Pixel expected;
    bool hasAlpha;
  } cases[] = {
      // 1-bit grey: black and white, opaque.
      {"basn0g01.png", 0, 0, {255, 255, 255, 255}, false},
      {"basn0g01.png", 31, 0, {0, 0, 0, 255}, false},
      // 16-bit RGBA: high bytes (0xFF, 0xFF, 0xFF, 0x00 at the top left).
      {"basn6a16.png", 0, 0, {0, 255, 255, 0}, true},
  };
  for (const Case& c : cases) {
    auto picture = pixelsOf(*readPng(fileBytes(SUITE + c.file)));
    // Each case reads a single pixel; hasAlpha must be false for the opaque grey file and true for
    // the RGBA one.
    EXPECT_EQ(at(*picture, c.x, c.y), c.expected) << c.file << " at " << c.x << "," << c.y;
    EXPECT_EQ(picture->hasAlpha(), c.hasAlpha) << c.file;
  }
  // Palette without tRNS: opaque everywhere; with tRNS: its alpha values.
  auto opaque = pixelsOf(*readPng(fileBytes(SUITE + "basn3p08.png")));
  // The suite's pictures are 32 x 32; with no tRNS chunk every pixel must come out opaque.
  EXPECT_EQ(alphaCount(*opaque, 255), 32 * 32);
  EXPECT_FALSE(opaque->hasAlpha());
  auto keyed = pixelsOf(*readPng(fileBytes(SUITE + "tbbn3p08.png")));
  EXPECT_GT(alphaCount(*keyed, 0), 0);
  // With tRNS, every pixel is either fully transparent or fully opaque, and at least one is
  // transparent.
  EXPECT_EQ(alphaCount(*keyed, 0) + alphaCount(*keyed, 255), 32 * 32);
  EXPECT_TRUE(keyed->hasAlpha());
  // Grey with alpha: red = green = blue everywhere, alpha varies.
  auto greyAlpha = pixelsOf(*readPng(fileBytes(SUITE + "basn4a08.png")));
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Pixel p = at(*greyAlpha, x, y);
      ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
    }
  }
  EXPECT_TRUE(greyAlpha->hasAlpha());
  // Detection hands PNG files to this codec.
  auto path = own(s::file::win::PathWin::obtain(s::str::utf8ToUtf16(SUITE + "basn2c08.png")));
  auto codec = own(s::image::openEncodedImage(*path));
  ASSERT_NE(codec, nullptr);
  EXPECT_EQ(codec->getClassTag(), Png::CLASS_TAG);
  EXPECT_EQ(codec->getWidth(), 32);
}

TEST(PngRead, CorruptFilesAreRefusedOrReadAsFarAsTheyGo) {
  const std::vector<std::string> names = suiteFiles(true);
  // All 14 corrupt suite files are expected; a shorter list means the data directory differs.
  ASSERT_EQ(names.size(), 14u);
  for (const std::string& name : names) {
    bool result = true;
    auto png = readPng(fileBytes(SUITE + name), &result);
    // Every one is refused and leaves nothing, also the one whose damage
    // comes after some rows.
    EXPECT_FALSE(result) << name;
    EXPECT_FALSE(png->getProblem().empty()) << name;
    EXPECT_EQ(own(png->decode(0))->getCount(), 0) << name;
  }
  std::vector<std::uint8_t> scary = fileBytes(WILD + "pngtest_bad.png.bin");
  scary.insert(scary.begin(), 0x89);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool read;  // what read() reports
    bool kept;  // whether the rows decoded before the damage stay
    const char* problem;
  } cases[] = {
      {"broken.png", fileBytes(WILD + "broken.png"), false, false, "damaged or unsupported header"},
      {"pngtest_bad.png", scary, false, false, "damaged or unsupported header"},
      {"broken_data_stream.png", fileBytes(WILD + "broken_data_stream.png"), false, false,
       "truncated or damaged image data"},
      {"truncated_image.png", fileBytes(WILD + "truncated_image.png"), false, false,
       "truncated or damaged image data"},
      {"truncated_end_chunk.png", fileBytes(WILD + "truncated_end_chunk.png"), true, true,
       "damaged data after the image"},
      {"empty", {}, false, false, "not a PNG file"},
  };
  for (const Case& c : cases) {
    // result starts as the opposite of the expected value, so the check proves readPng stored the
    // real outcome.
    bool result = !c.read;
    auto png = readPng(c.bytes, &result);
    EXPECT_EQ(result, c.read) << c.name;
    EXPECT_EQ(png->getProblem(), c.problem) << c.name;
    // Only the file whose damage comes after the image keeps its one decoded picture.
    EXPECT_EQ(own(png->decode(0))->getCount(), c.kept ? 1 : 0) << c.name;
  }
  // All rows arrived before the cut: the picture is the whole one.
  auto cut = pixelsOf(*readPng(fileBytes(WILD + "truncated_end_chunk.png")));
  auto whole = pixelsOf(*readPng(fileBytes(WILD + "hopper.png")));
  EXPECT_TRUE(samePixels(*cut, *whole));
}

TEST(PngRead, OversizedPicturesAreRefusedBeforeAllocation) {
  // A valid file whose IHDR is rewritten (CRC included) to a larger size.
  const auto resized = [](std::uint32_t width, std::uint32_t height) {
    // Starts from a valid 2 x 2 RGB file, so only the size differs from a file the codec accepts.
    std::vector<std::uint8_t> file =
        libpngFile(2, 2, PNG_COLOR_TYPE_RGB, [](int, int, int) { return 0; });
    for (int i = 0; i < 4; ++i) {
      // Width and height sit big-endian at offsets 16 and 20: signature 8, length 4, type 4.
      file[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
      file[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The CRC covers IHDR's type and 13 data bytes (offsets 12 to 28) and is stored big-endian at
    // 29. The header therefore passes its check, and only the size can cause the refusal.
    const png_uint_32 crc = static_cast<png_uint_32>(crc32(0, &file[12], 17));
    for (int i = 0; i < 4; ++i)
      file[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return file;
  };
  // 70000 x 1 is wide but small in total, while 20000 x 20000 is 400 million pixels, 1.6 GB at 4
  // bytes each; both must be refused as too large.
  for (auto [width, height] : {std::pair{70000u, 1u}, std::pair{20000u, 20000u}}) {
    bool result = true;
    auto png = readPng(resized(width, height), &result);
    EXPECT_FALSE(result) << width;
    EXPECT_EQ(png->getProblem(), "image too large") << width;
  }
  // Every prefix of a small file is handled without reading past its end.
  const std::vector<std::uint8_t> small = fileBytes(SUITE + "basi0g01.png");
  // Runs from the empty file to one byte short. Nothing is expected beyond readPng's empty
  // standard error, so each read and decode must simply return.
  for (std::size_t length = 0; length < small.size(); ++length) {
    auto png = readPng({small.begin(), small.begin() + static_cast<long>(length)});
    own(png->decode(0));
  }
}

// A large picture is refused as a sliver when its data break off before
// they provide an eighth of its pixels (counted pass by pass when
// interlaced); other breaks refuse it as damaged.
TEST(PngRead, DataForOnlyASliverOfALargePictureIsRefused) {
  // Grey noise (a hash of the position) compresses poorly: the image data
  // are long and evenly spread.
  const auto noise = [](int x, int y, int) {
    // Multiplying the coordinates by large odd constants and mixing the bits spreads the values,
    // so neighbouring pixels are unrelated.
    std::uint32_t v =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    v ^= v >> 13;
    v *= 0x5BD1E995u;
    return static_cast<int>((v ^ v >> 15) & 0xFF);
  };
  const auto cutAt = [&](int size, bool interlaced, double part) {
    const std::vector<std::uint8_t> file =
        libpngFile(size, size, PNG_COLOR_TYPE_GRAY, noise, {}, interlaced);
    std::size_t idat = 8;  // the first IDAT chunk
    // Walks from just after the 8-byte signature, each chunk taking 12 bytes plus its length,
    // until the first IDAT.
    while (std::memcmp(&file[idat + 4], "IDAT", 4) != 0)
      idat += 12 + tintery::test::bigEndian32(&file[idat]);
    // Keeps everything before the first IDAT plus the given fraction of the rest. For example,
    // 0.05 keeps a twentieth of the bytes from that IDAT to the file's end.
    return std::vector<std::uint8_t>(
        file.begin(), file.begin() + static_cast<long>(idat + (file.size() - idat) * part));
  };
  const std::string sliver = s::image::SLIVER_PROBLEM;
  const std::string damaged = "truncated or damaged image data";
  // The 64 x 64 case shows that the same fraction on a small picture is reported as damage, not as
  // a sliver.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string problem;
  } cases[] = {
      {"1024 x 1024, a twentieth of the data", cutAt(1024, false, 0.05), sliver},
      // Adam7's first four passes hold an eighth of the pixels.
      {"interlaced, a twentieth of the data", cutAt(1024, true, 0.05), sliver},
      {"1024 x 1024, half of the data", cutAt(1024, false, 0.5), damaged},
      {"interlaced, a fifth of the data", cutAt(1024, true, 0.2), damaged},
      {"64 x 64, a twentieth of the data", cutAt(64, false, 0.05), damaged},
  };
  for (const Case& c : cases) {
    bool result = true;
    auto png = readPng(c.bytes, &result);
    EXPECT_FALSE(result) << c.name;
    EXPECT_EQ(png->getProblem(), c.problem) << c.name;
    // Neither kind of refusal leaves a picture behind.
    EXPECT_EQ(own(png->decode(0))->getCount(), 0) << c.name;
  }
}

// A picture of varied colours and alphas.
Owned<BufferedImage> testCard(int width, int height, bool transparent) {
  auto image = own(BufferedImage::create(width, height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image->getRow(y) + x * 4;
      // Values wrap through the uint8_t casts to give varied colours; for alpha, (x + y) = 7 gives
      // 280, which wraps to 24.
      p[0] = static_cast<std::uint8_t>(x * 37 + y);
      p[1] = static_cast<std::uint8_t>(y * 53);
      p[2] = static_cast<std::uint8_t>(x * y * 11);
      p[3] = transparent ? static_cast<std::uint8_t>((x + y) * 40) : 255;
    }
  }
  // Opaque cards keep alpha 255 throughout and report no alpha.
  image->setHasAlpha(transparent);
  return image;
}

// Rows of noise above rows of one colour: filtered data that compress best
// with Huffman coding alone and data that compress best with the search for
// repeats, in amounts that span several of the writer's segments.
Owned<BufferedImage> noiseOverFlat(int width, int height) {
  auto image = own(BufferedImage::create(width, height));
  // A fixed seed makes the noise the same on every run, so sizes and pixels are reproducible.
  std::uint32_t state = 99;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width * 4; ++x) {
      state = state * 1103515245 + 12345;
      // The top half fills every byte, alpha included, from the generator; the bottom half is all
      // 0x5A, so its filtered rows are constant.
      image->getRow(y)[x] = y < height / 2 ? static_cast<std::uint8_t>(state >> 24) : 0x5A;
    }
  }
  image->setHasAlpha(true);
  return image;
}

TEST(PngWrite, EightBitRgbaInterlacedOrNotAndExactOnRereading) {
  // Sizes where some interlace passes are empty (1 and 2 pixels, narrow
  // strips), one where every pass has rows, and a picture of several
  // segments whose compression changes method midway.
  struct Size {
    int width, height;
  } sizes[] = {{1, 1}, {2, 1}, {1, 9}, {9, 1}, {5, 3}, {13, 7}, {33, 17}, {700, 900}};
  for (const Size& size : sizes) {
    // Only the 700 x 900 size uses the noisy card, which is large enough to span several of the
    // writer's segments.
    auto card = size.width >= 700 ? noiseOverFlat(size.width, size.height)
                                  : testCard(size.width, size.height, true);
    for (std::uint8_t interlace : {0, 1}) {
      const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height) +
                                (interlace ? " interlaced" : "");
      auto png = own(Png::obtain());
      // After the image come the interlace flag, keep transparency 1, and background red, green,
      // blue; with transparency kept, the white background leaves pixels untouched.
      ASSERT_TRUE(png->setImage(card.get(), interlace, 1, 255, 255, 255));
      EXPECT_EQ(png->getWithInterlace(), interlace);
      const std::vector<std::uint8_t> bytes = written(*png);
      const std::vector<Chunk> chunks = chunksOf(bytes);
      ASSERT_FALSE(chunks.empty()) << label;
      ASSERT_EQ(chunks[0].type, "IHDR");
      // IHDR data: width at 0 to 3, height at 4 to 7, bit depth at 8, colour type at 9,
      // compression at 10, filter at 11, interlace at 12.
      const std::vector<std::uint8_t>& ihdr = chunks[0].data;
      EXPECT_EQ(tintery::test::bigEndian32(&ihdr[0]), static_cast<std::uint32_t>(size.width));
      EXPECT_EQ(tintery::test::bigEndian32(&ihdr[4]), static_cast<std::uint32_t>(size.height));
      EXPECT_EQ(ihdr[8], 8);  // bit depth
      EXPECT_EQ(ihdr[9], 6);  // colour type: RGB with alpha
      EXPECT_EQ(ihdr[12], interlace);
      // Nothing but the picture itself, ending with IEND.
      for (const Chunk& c : chunks)
        EXPECT_TRUE(c.type == "IHDR" || c.type == "IDAT" || c.type == "IEND") << c.type;
      EXPECT_EQ(chunks.back().type, "IEND") << label;
      // Rereading with the codec must give the card back bit for bit.
      auto back = pixelsOf(*readPng(bytes));
      EXPECT_TRUE(samePixels(*back, *card)) << label;
      // libpng's own reader agrees.
      png_uint_32 width = 0;
      png_uint_32 height = 0;
      const std::vector<std::uint8_t> reference =
          tintery::test::referencePixels<std::uint8_t>(bytes, PNG_FORMAT_BGRA, width, height);
      // The reference holds width * height * 4 bytes in BGRA, the card's own layout, so rows
      // compare directly.
      ASSERT_EQ(reference.size(), std::size_t(size.width) * size.height * 4) << label;
      for (int y = 0; y < size.height; ++y) {
        ASSERT_EQ(std::memcmp(&reference[std::size_t(y) * size.width * 4], card->getRow(y),
                              std::size_t(size.width) * 4),
                  0)
            << label << " row " << y;
      }
      // Writing must leave the Png's own pixel store exactly as it was.
      EXPECT_TRUE(samePixels(*pixelsOf(*png), *card));
    }
  }
}

// The noisy half does not shrink, the flat half shrinks to almost nothing:
// each segment got the method that suits it.
TEST(PngWrite, EachPartOfThePictureIsCompressedTheWayThatSuitsIt) {
  auto card = noiseOverFlat(700, 900);
  auto png = own(Png::obtain());
  ASSERT_TRUE(png->setImage(card.get(), 0, 1, 255, 255, 255));
  // 700 x 450 noisy pixels at 4 bytes each make 1,260,000 bytes, the noisy half uncompressed.
  const std::size_t noiseBytes = std::size_t{700} * 450 * 4;
  const std::size_t size = written(*png).size();
  // The whole file must land within 1% of the noisy half alone: the noise barely grows and the
  // flat half adds almost nothing.
  EXPECT_LT(size, noiseBytes * 101 / 100);
  EXPECT_GT(size, noiseBytes * 99 / 100);
}

TEST(PngWrite, WriteLikeGivesTheBytesOfEncodeLikeAndWrite) {
  // Both paths start from the same source Png read from the suite.
  auto source = readPng(fileBytes(SUITE + "basn6a08.png"));
  for (int k = 0; k < 2; ++k) {
    auto card = k == 0 ? testCard(40, 30, true) : noiseOverFlat(700, 900);
    // encodeLike makes a separate Png for the card; writing that Png must give the same bytes as
    // writeLike streaming directly.
    auto variant = own(static_cast<Png*>(source->encodeLike(card.get())));
    ASSERT_NE(variant, nullptr);
    const std::vector<std::uint8_t> expected = written(*variant);
    MemoryOutputStream direct;
    ASSERT_TRUE(source->writeLike(card.get(), direct));
    EXPECT_EQ(direct.data, expected) << k;
  }
}

TEST(PngWrite, AFailingStreamLeavesThePixelStoreAsItWas) {
  // Noise does not compress, so the library hands data to the stream while
  // the rows (swapped to red-green-blue order) are still being written.
  auto card = testCard(128, 128, true);
  // Overwrites every byte of the card, alpha included, with generator noise.
  std::uint32_t state = 777;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128 * 4; ++x) {
      state = state * 1103515245 + 12345;
      card->getRow(y)[x] = static_cast<std::uint8_t>(state >> 24);
    }
  }
  auto png = own(Png::obtain());
  ASSERT_TRUE(png->setImage(card.get(), 1, 1, 255, 255, 255));
  const std::size_t size = written(*png).size();
  // The file must exceed 40000 bytes, so the limit of 20000 falls inside the image data.
  ASSERT_GT(size, 40000u);
  // In the signature, in IHDR, in the image data, in IEND.
  for (std::size_t limit : {std::size_t{1}, std::size_t{20}, std::size_t{20000}, size - 1}) {
    testing::internal::CaptureStderr();
    MemoryOutputStream full(limit);
    // Each cut must make write report failure without printing anything.
    EXPECT_FALSE(png->write(full)) << limit;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // After a failed write the pixels must be back in blue-green-red order, as before.
    EXPECT_TRUE(samePixels(*pixelsOf(*png), *card)) << limit;
  }
  MemoryOutputStream out;
  // A Png with no image set cannot be written.
  EXPECT_FALSE(own(Png::obtain())->write(out));
}

TEST(PngWrite, TransparencyIsKeptOrFlattened) {
  auto image = own(BufferedImage::create(2, 1));
  // In blue-green-red-alpha order: a fully transparent pixel, and a red pixel at alpha 128.
  const Pixel pixels[2] = {{10, 20, 30, 0}, {0, 0, 200, 128}};
  for (int x = 0; x < 2; ++x)
    std::memcpy(image->getRow(0) + x * 4, pixels[x].data(), 4);
  image->setHasAlpha(true);
  struct Case {
    std::uint8_t keep;
    Pixel first, second;
  } cases[] = {
      {1, {10, 20, 30, 0}, {0, 0, 200, 128}},
      // Background red 40, green 50, blue 60 where fully transparent.
      {0, {60, 50, 40, 255}, {30, 25, 120, 255}},
  };
  // With keep 0 each pixel is blended onto the background by its alpha. For the second pixel, red
  // becomes 200 * 128 / 255 + 40 * 127 / 255 = 120.3, giving 120. Green becomes 50 * 127 / 255 =
  // 24.9, giving 25, and blue 60 * 127 / 255 = 29.9, giving 30, all with alpha 255.
  for (const Case& c : cases) {
    auto png = own(Png::obtain());
    ASSERT_TRUE(png->setImage(image.get(), 0, c.keep, 40, 50, 60));
    auto back = pixelsOf(*readPng(written(*png)));
    EXPECT_EQ(at(*back, 0, 0), c.first) << int{c.keep};
    EXPECT_EQ(at(*back, 1, 0), c.second) << int{c.keep};
  }
  // Without an image, setImage refuses.
  EXPECT_FALSE(own(Png::obtain())->setImage(nullptr, 1, 1, 0, 0, 0));
}

TEST(PngEncode, VariantsAreInterlacedRgbaAndPixelExactWithTheFilter) {
  // The sources span several colour types, depths and interlacing, so the variant's fixed format
  // is tested from each.
  for (const char* file : {"basn2c08.png", "basn3p04.png", "basn6a08.png", "basi4a16.png",
                           "tbrn2c08.png", "s35n3p04.png"}) {
    auto source = readPng(fileBytes(SUITE + file));
    auto set = own(source->decode(0));
    ASSERT_EQ(set->getCount(), 1) << file;
    // Whatever the source depth, decoding gives 32 bits per pixel.
    EXPECT_EQ(set->getBitsPerPixel(0), 32);
    // The expected picture applies the plain HSV reference code to a copy, pixel by pixel, with
    // the same shifts given to the filter below.
    auto expected = own(set->get(0)->copyTo(nullptr));
    for (int y = 0; y < expected->getHeight(); ++y) {
      for (int x = 0; x < expected->getWidth(); ++x)
        tintery::test::plainHsvPixel(expected->getRow(y) + x * 4, -100, 40, 15);
    }
    auto* hsv = s::image::filters::colors::Hsv::obtain();
    hsv->hueShift = -100;
    hsv->saturationShift = 40;
    hsv->valueShift = 15;
    // The filter is attached to the decoded image, so encodeSetLike must apply it when it writes
    // the variant.
    set->get(0)->addFilter(hsv);
    auto variant = own(source->encodeSetLike(set.get()));
    ASSERT_NE(variant, nullptr) << file;
    const std::vector<std::uint8_t> bytes = written(*static_cast<Png*>(variant.get()));
    const std::vector<Chunk> chunks = chunksOf(bytes);
    ASSERT_EQ(chunks.at(0).type, "IHDR");
    const std::vector<std::uint8_t>& ihdr = chunks[0].data;
    EXPECT_EQ(ihdr.at(8), 8) << file;
    EXPECT_EQ(ihdr.at(9), 6) << file;
    // Whatever the source, the variant is 8-bit RGB with alpha (colour type 6) and
    // Adam7-interlaced.
    EXPECT_EQ(ihdr.at(12), 1) << file;
    auto back = pixelsOf(*readPng(bytes));
    // The codec's filtered output and the plain reference must agree on every byte.
    EXPECT_TRUE(samePixels(*back, *expected)) << file;
  }
}

TEST(PngEncode, SettingRecordsComeBackAtTheirDefaults) {
  auto* setting = s::image::png::EncodeSetting::obtain();
  setting->keepTransparency = 0;
  setting->withInterlace = 0;
  setting->bgBlue = 3;
  // Values changed before recycle must not show up in the next record obtained.
  setting->recycle();
  auto again = own(s::image::png::EncodeSetting::obtain());
  EXPECT_EQ(again->keepTransparency, 1);
  EXPECT_EQ(again->withInterlace, 1);
  EXPECT_EQ(again->bgRed, 255);
  EXPECT_EQ(again->bgGreen, 255);
  EXPECT_EQ(again->bgBlue, 255);
  // Null input gives no codec from either factory.
  EXPECT_EQ(again->createFromImage(nullptr), nullptr);
  EXPECT_EQ(again->createFromSet(nullptr), nullptr);
  // A recycled Png comes back empty, not interlaced, without colour chunks.
  auto* used = readPng(fileBytes(WILD + "hopper.png")).release();
  // hopper.png carries colour chunks, so empty chunks afterwards show that recycling cleared them.
  EXPECT_FALSE(used->getColourChunks().empty());
  used->recycle();
  auto fresh = own(Png::obtain());
  EXPECT_EQ(fresh->getWidth(), 0);
  EXPECT_EQ(fresh->getWithInterlace(), 0);
  EXPECT_TRUE(fresh->getColourChunks().empty());
}

// Writes a hue-shifted variant of a source file and returns its bytes.
std::vector<std::uint8_t> variantOf(const std::vector<std::uint8_t>& source) {
  auto png = readPng(source);
  auto set = own(png->decode(0));
  // Returns empty when decoding gives other than one picture or no variant is made, so callers can
  // assert on emptiness.
  if (set->getCount() != 1) return {};
  auto* hsv = s::image::filters::colors::Hsv::obtain();
  hsv->hueShift = 90;
  set->get(0)->addFilter(hsv);
  auto variant = own(png->encodeSetLike(set.get()));
  if (variant == nullptr) return {};
  return written(*static_cast<Png*>(variant.get()));
}

TEST(PngMetadata, ColourChunksSurviveInTheVariants) {
  // Colours vary with position and channel and are wrapped to 0 to 255.
  const auto colours = [](int x, int y, int c) { return (x * 30 + y * 20 + c * 80) % 256; };
  const std::vector<std::uint8_t> profile = minimalProfile("RGB ");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> source;
    std::vector<std::string> carried;
  } cases[] = {
      // A photo with gAMA and cHRM.
      {"hopper.png", fileBytes(WILD + "hopper.png"), {"gAMA", "cHRM"}},
      {"gamma 0.35", fileBytes(SUITE + "g03n2c08.png"), {"gAMA"}},
      {"ICC profile",
       libpngFile(4, 3, PNG_COLOR_TYPE_RGB, colours,
                  [&](png_structp png, png_infop info) {
                    png_set_iCCP(png, info, "test profile", PNG_COMPRESSION_TYPE_BASE,
                                 profile.data(), static_cast<png_uint_32>(profile.size()));
                  }),
       {"iCCP"}},
      {"sRGB",
       libpngFile(4, 3, PNG_COLOR_TYPE_RGB_ALPHA, colours,
                  [](png_structp png, png_infop info) {
                    png_set_sRGB(png, info, PNG_sRGB_INTENT_SATURATION);
                  }),
       {"sRGB"}},
  };
  for (const Case& c : cases) {
    const std::vector<Chunk> source = chunksOf(c.source);
    const std::vector<std::uint8_t> variant = variantOf(c.source);
    ASSERT_FALSE(variant.empty()) << c.name;
    const std::vector<Chunk> chunks = chunksOf(variant);
    for (const std::string& type : c.carried) {
      ASSERT_NE(findChunk(source, type), nullptr) << c.name << " " << type;
      const Chunk* kept = findChunk(chunks, type);
      ASSERT_NE(kept, nullptr) << c.name << " " << type;
      // For iCCP only presence is checked here: the chunk holds compressed bytes, which may differ
      // while the profile is the same, and the profile itself is compared after the loop.
      if (type != "iCCP") {
        EXPECT_EQ(kept->data, findChunk(source, type)->data) << c.name;
      }
    }
    // Colour-space chunks come before the image data.
    const auto idat =
        std::find_if(chunks.begin(), chunks.end(), [](const Chunk& k) { return k.type == "IDAT"; });
    for (auto k = idat; k != chunks.end(); ++k)
      EXPECT_TRUE(k->type == "IDAT" || k->type == "IEND") << c.name << " " << k->type;
  }
  // The profile itself arrives unchanged (its chunk is compressed).
  const std::vector<std::uint8_t> withProfile =
      libpngFile(4, 3, PNG_COLOR_TYPE_RGB, colours, [&](png_structp png, png_infop info) {
        png_set_iCCP(png, info, "test profile", PNG_COMPRESSION_TYPE_BASE, profile.data(),
                     static_cast<png_uint_32>(profile.size()));
      });
  // Reading the variant back must yield the profile's name and bytes exactly as first given.
  auto reread = readPng(variantOf(withProfile));
  EXPECT_TRUE(reread->getColourChunks().hasProfile);
  EXPECT_EQ(reread->getColourChunks().profileName, "test profile");
  EXPECT_EQ(reread->getColourChunks().profile, profile);

  // A grey picture's profile does not describe the RGB variant: not carried.
  const std::vector<std::uint8_t> greyProfile = minimalProfile("GRAY");
  const std::vector<std::uint8_t> grey =
      libpngFile(4, 3, PNG_COLOR_TYPE_GRAY, colours, [&](png_structp png, png_infop info) {
        png_set_iCCP(png, info, "grey", PNG_COMPRESSION_TYPE_BASE, greyProfile.data(),
                     static_cast<png_uint_32>(greyProfile.size()));
      });
  // The grey source does carry its profile, so its absence from the variant comes from the codec.
  ASSERT_NE(findChunk(chunksOf(grey), "iCCP"), nullptr);
  const std::vector<std::uint8_t> greyVariant = variantOf(grey);
  ASSERT_FALSE(greyVariant.empty());
  EXPECT_EQ(findChunk(chunksOf(greyVariant), "iCCP"), nullptr);
}

// The file with a chunk of `type` and `data` inserted before its first IDAT,
// its CRC computed.
std::vector<std::uint8_t> withChunkBeforeImageData(std::vector<std::uint8_t> file,
                                                   const std::string& type,
                                                   const std::vector<std::uint8_t>& data) {
  // Steps chunk by chunk from just after the signature; the file must contain an IDAT for the walk
  // to stop.
  std::size_t at = 8;
  while (std::string(file.begin() + static_cast<long>(at + 4),
                     file.begin() + static_cast<long>(at + 8)) != "IDAT")
    at += 12 + tintery::test::bigEndian32(&file[at]);
  // Chunk layout: a 4-byte big-endian length, the type, the data, then the CRC.
  std::vector<std::uint8_t> chunk(4);
  for (int i = 0; i < 4; ++i)
    chunk[i] = static_cast<std::uint8_t>(data.size() >> (24 - 8 * i));
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), data.begin(), data.end());
  // crc32 covers the type and the data, starting 4 bytes in to skip the length.
  const auto crc =
      static_cast<std::uint32_t>(crc32(0, &chunk[4], static_cast<uInt>(4 + data.size())));
  for (int i = 0; i < 4; ++i)
    chunk.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
  // Inserted at the IDAT's offset, so the new chunk lands immediately before it.
  file.insert(file.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
  return file;
}

// iCCP chunk data: keyword, its terminator, compression method 0, then the
// profile compressed with zlib.
std::vector<std::uint8_t> iccpData(const std::string& name,
                                   const std::vector<std::uint8_t>& profile) {
  std::vector<std::uint8_t> data(name.begin(), name.end());
  // The keyword's zero terminator, then compression method 0.
  data.insert(data.end(), {0, 0});
  // compressBound sizes the buffer for the worst case; size is then cut to what compress actually
  // wrote.
  uLongf size = compressBound(static_cast<uLong>(profile.size()));
  std::vector<std::uint8_t> packed(size);
  compress(packed.data(), &size, profile.data(), static_cast<uLong>(profile.size()));
  data.insert(data.end(), packed.begin(), packed.begin() + static_cast<long>(size));
  return data;
}

TEST(PngMetadata, TheFirstProfileSurvivesASecondOne) {
  const auto colours = [](int x, int y, int c) { return (x * 30 + y * 20 + c * 80) % 256; };
  const std::vector<std::uint8_t> profile = minimalProfile("RGB ");
  // A valid profile and a gamma chunk, as libpng writes them.
  const std::vector<std::uint8_t> source =
      libpngFile(4, 3, PNG_COLOR_TYPE_RGB, colours, [&](png_structp png, png_infop info) {
        // png_set_gAMA_fixed takes gamma times 100000, so 45455 stands for 0.45455.
        png_set_gAMA_fixed(png, info, 45455);
        png_set_iCCP(png, info, "first", PNG_COMPRESSION_TYPE_BASE, profile.data(),
                     static_cast<png_uint_32>(profile.size()));
      });
  std::vector<std::uint8_t> cutStream = iccpData("cut", profile);
  // Halving the data cuts the zlib stream, so it cannot be inflated in full.
  cutStream.resize(cutStream.size() / 2);
  std::vector<std::uint8_t> wrongLength = profile;
  // The header size is big-endian in bytes 0 to 3. With byte 2 already 1, setting byte 3 to 1
  // claims 257 bytes, while the profile has 256.
  wrongLength[3] = 1;  // the header's size no longer matches the profile
  struct Case {
    const char* name;
    std::vector<std::uint8_t> second;  // iCCP data
  } cases[] = {
      {"compressed data cut", cutStream},
      {"unknown compression method", {'x', 0, 1, 0x78, 0x9C, 3, 0}},
      {"profile size wrong", iccpData("wrong", wrongLength)},
      {"a valid profile", iccpData("second", minimalProfile("RGB "))},
  };
  for (const Case& c : cases) {
    // libpng writes its own iCCP earlier in the file, so the inserted one just before IDAT is the
    // second.
    const std::vector<std::uint8_t> file = withChunkBeforeImageData(source, "iCCP", c.second);
    const std::vector<Chunk> chunks = chunksOf(file);
    // Confirms the file really holds two profiles before checking which one survives.
    ASSERT_EQ(std::count_if(chunks.begin(), chunks.end(),
                            [](const Chunk& k) { return k.type == "iCCP"; }),
              2)
        << c.name;
    auto reread = readPng(variantOf(file));
    const ColourChunks& kept = reread->getColourChunks();
    // Whether the second profile is broken or valid, the first profile and the gamma must survive
    // unchanged.
    EXPECT_TRUE(kept.hasProfile) << c.name;
    EXPECT_EQ(kept.profileName, "first") << c.name;
    EXPECT_EQ(kept.profile, profile) << c.name;
    EXPECT_TRUE(kept.hasGamma) << c.name;
    EXPECT_EQ(kept.gamma, 45455) << c.name;
  }
}

}  // namespace
