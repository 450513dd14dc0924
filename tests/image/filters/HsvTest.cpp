/*
 * Checks the HSV colour shift against the plain per-pixel rule from the test support code. The
 * shifter is checked through every path it offers: the chosen routine, the portable loop, each
 * vector kernel fed the shifter's tables, the prepare-then-run pair, streamed writes, and the Hsv
 * filter applied to whole images. Each check builds its input, runs the code under test into
 * separate buffers, then computes the expected bytes with the plain rule and compares byte for
 * byte. Pixels are four bytes in blue, green, red, alpha order, as the worked cases write and read
 * them.
 */
#include "s/image/filters/colors/Hsv.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "s/image/win/BufferedImage.h"
#include "support/PlainHsv.h"

namespace {

using s::image::filters::colors::Hsv;
using s::image::filters::colors::HsvShifter;
using s::image::filters::colors::shiftPixelsAvx2;
using s::image::filters::colors::shiftPixelsAvx512;
using s::image::filters::colors::shiftPixelsAvx512Fp16;
using s::image::win::BufferedImage;
using tintery::test::plainHsvPixel;

// One test parameter: the hue, saturation and value shifts passed unchanged to HsvShifter and to
// the plain rule.
struct Shift {
  int dh, ds, dv;
};

// GoogleTest finds this overload by argument lookup, so a failing parameterised case prints its
// shift as a triple instead of raw bytes.
void PrintTo(const Shift& s, std::ostream* os) {
  *os << "(" << s.dh << ", " << s.ds << ", " << s.dv << ")";
}

// Every opaque RGB colour, one row of 4096 pixels at a time, through every
// implementation of the filter (the one the program picks, each vector
// kernel the processor has, and the portable loop; and the two-step road
// through the prepared terms, vector and portable) and the plain rule.
class HsvColourCube : public testing::TestWithParam<Shift> {};

// For each of the 20 shifts this runs 4096 rows of 4096 pixels, which covers all 2^24 RGB values
// once.
TEST_P(HsvColourCube, EqualsThePlainRuleForEveryOpaqueColour) {
  const Shift shift = GetParam();
  const HsvShifter shifter(shift.dh, shift.ds, shift.dv);
  constexpr int ROW = 4096;
  std::vector<std::uint8_t> in(ROW * 4), fast(ROW * 4), portable(ROW * 4);
  std::vector<std::uint8_t> avx2(ROW * 4), avx512(ROW * 4), avx512Fp16(ROW * 4);
  std::vector<std::uint8_t> terms(ROW * 4), termsPortable(ROW * 4);
  std::vector<std::uint8_t> prepared(ROW * 4), preparedPortable(ROW * 4);
  // The vector kernels take the shifter's tables directly. One reference serves every row because
  // the shift is fixed for the whole test.
  const HsvShifter::Tables& tables = shifter.tables();
  // Counts both term mismatches and pixel mismatches. Only the first five are reported, but every
  // one is counted, so the final check still fails on later errors.
  long mismatches = 0;
  for (std::uint32_t base = 0; base < (1u << 24); base += ROW) {
    for (int i = 0; i < ROW; ++i) {
      const std::uint32_t rgb = base + i;
      // Byte 0 takes the low 8 bits. For rgb 0x123456 the pixel is 0x56, 0x34, 0x12, 255. All of
      // 2^24 is covered, so which channel gets which byte does not change coverage.
      in[i * 4 + 0] = rgb & 0xFF;
      in[i * 4 + 1] = (rgb >> 8) & 0xFF;
      in[i * 4 + 2] = (rgb >> 16) & 0xFF;
      in[i * 4 + 3] = 255;
    }
    shifter.run(in.data(), fast.data(), ROW);
    shifter.runPortable(in.data(), portable.data(), ROW);
    // A kernel the processor lacks converts nothing: its row is the
    // portable one.
    avx2 = portable;
    avx512 = portable;
    avx512Fp16 = portable;
    shiftPixelsAvx2(tables, in.data(), avx2.data(), ROW);
    shiftPixelsAvx512(tables, in.data(), avx512.data(), ROW);
    shiftPixelsAvx512Fp16(tables, in.data(), avx512Fp16.data(), ROW);
    HsvShifter::prepare(in.data(), terms.data(), ROW);
    shifter.runPrepared(terms.data(), prepared.data(), ROW);
    HsvShifter::preparePortable(in.data(), termsPortable.data(), ROW);
    shifter.runPreparedPortable(termsPortable.data(), preparedPortable.data(), ROW);
    // The prepared terms are compared as whole rows, which checks the vector prepare against the
    // portable one even where both later give the right pixels.
    if (terms != termsPortable && ++mismatches <= 5) {
      ADD_FAILURE() << "prepared terms differ from the portable ones from colour 0x" << std::hex
                    << base;
    }
    for (int i = 0; i < ROW; ++i) {
      // The plain rule rewrites the input pixel in place, so this comparison loop must stay after
      // every run call for the row.
      std::uint8_t* expected = &in[i * 4];
      plainHsvPixel(expected, shift.dh, shift.ds, shift.dv);
      const bool fastWrong = std::memcmp(expected, &fast[i * 4], 4) != 0;
      const bool portableWrong = std::memcmp(expected, &portable[i * 4], 4) != 0;
      const bool avx2Wrong = std::memcmp(expected, &avx2[i * 4], 4) != 0;
      const bool avx512Wrong = std::memcmp(expected, &avx512[i * 4], 4) != 0;
      const bool avx512Fp16Wrong = std::memcmp(expected, &avx512Fp16[i * 4], 4) != 0;
      const bool preparedWrong = std::memcmp(expected, &prepared[i * 4], 4) != 0;
      const bool preparedPortableWrong = std::memcmp(expected, &preparedPortable[i * 4], 4) != 0;
      if ((fastWrong || portableWrong || avx2Wrong || avx512Wrong || avx512Fp16Wrong ||
           preparedWrong || preparedPortableWrong) &&
          ++mismatches <= 5) {
        ADD_FAILURE() << "colour 0x" << std::hex << base + i << (fastWrong ? " fast" : "")
                      << (portableWrong ? " portable" : "") << (avx2Wrong ? " avx2" : "")
                      << (avx512Wrong ? " avx512" : "") << (avx512Fp16Wrong ? " avx512fp16" : "")
                      << (preparedWrong ? " prepared" : "")
                      << (preparedPortableWrong ? " prepared portable" : "");
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The cases cover zero, one-step and ±360 hue turns, saturation and value at ±1, ±50 and ±100, and
// one mixed shift.
INSTANTIATE_TEST_SUITE_P(Shifts, HsvColourCube,
                         testing::Values(Shift{0, 0, 0}, Shift{1, 0, 0}, Shift{-1, 0, 0},
                                         Shift{147, 0, 0}, Shift{-147, 0, 0}, Shift{360, 0, 0},
                                         Shift{-360, 0, 0}, Shift{0, -100, 0}, Shift{0, -50, 0},
                                         Shift{0, -1, 0}, Shift{0, 1, 0}, Shift{0, 50, 0},
                                         Shift{0, 100, 0}, Shift{0, 0, -100}, Shift{0, 0, -50},
                                         Shift{0, 0, -1}, Shift{0, 0, 1}, Shift{0, 0, 50},
                                         Shift{0, 0, 100}, Shift{-290, 35, -65}));

TEST(Hsv, TransparencyAndOutOfRangeShiftsFollowThePlainRule) {
  // Alpha 0 keeps the pixel as it was; other alphas are carried over.
  // Saturation and value shifts beyond 100 percent act as 100 percent.
  const Shift shifts[] = {{90, 20, -20}, {-725, 250, -250}, {1000, -130, 130}};
  std::vector<std::uint8_t> in;
  // Stepping by 97 gives 172,961 pixels. Alpha is the low byte of (i * 37) >> 5, so it takes many
  // values, including 0.
  for (std::uint32_t i = 0; i < (1u << 24); i += 97) {
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                                   static_cast<std::uint8_t>(i >> 16),
                                   static_cast<std::uint8_t>((i * 37) >> 5)};
    in.insert(in.end(), pixel, pixel + 4);
  }
  const int count = static_cast<int>(in.size() / 4);
  for (const Shift& shift : shifts) {
    std::vector<std::uint8_t> expected = in;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
      plainHsvPixel(&expected[i], shift.dh, shift.ds, shift.dv);
    }
    const HsvShifter shifter(shift.dh, shift.ds, shift.dv);
    std::vector<std::uint8_t> fast(in.size()), portable(in.size());
    shifter.run(in.data(), fast.data(), count);
    shifter.runPortable(in.data(), portable.data(), count);
    // Only the hue is printed; the three shifts differ in hue, so the failing case is still
    // identified.
    EXPECT_EQ(fast, expected) << "shift " << shift.dh;
    EXPECT_EQ(portable, expected) << "shift " << shift.dh;
    // Each vector kernel on its own; what it leaves is the portable loop's.
    std::vector<std::uint8_t> avx2 = portable, avx512 = portable, avx512Fp16 = portable;
    shiftPixelsAvx2(shifter.tables(), in.data(), avx2.data(), count);
    shiftPixelsAvx512(shifter.tables(), in.data(), avx512.data(), count);
    shiftPixelsAvx512Fp16(shifter.tables(), in.data(), avx512Fp16.data(), count);
    EXPECT_EQ(avx2, expected) << "shift " << shift.dh;
    EXPECT_EQ(avx512, expected) << "shift " << shift.dh;
    EXPECT_EQ(avx512Fp16, expected) << "shift " << shift.dh;
  }
}

struct Worked {
  std::array<int, 4> rgba;
  Shift shift;
  std::array<int, 4> expected;
};

TEST(Hsv, WorkedPixels) {
  // Cases are written as red, green, blue, alpha. A zero shift does not always give the input
  // back: 10, 10, 10 is expected as 7, 7, 7.
  const Worked cases[] = {
      {{10, 10, 10, 255}, {0, 0, 0}, {7, 7, 7, 255}},
      {{50, 100, 200, 255}, {0, 0, 0}, {49, 99, 198, 255}},
      {{50, 100, 200, 255}, {-30, 0, 0}, {49, 174, 198, 255}},
      {{255, 0, 0, 255}, {120, 0, 0}, {0, 255, 0, 255}},
      {{255, 0, 0, 255}, {-360, 0, 0}, {255, 0, 0, 255}},
      {{255, 0, 0, 255}, {0, -50, 0}, {255, 127, 127, 255}},
      {{255, 254, 254, 255}, {0, 0, 0}, {255, 255, 255, 255}},
      {{0, 0, 0, 255}, {0, 0, 50}, {127, 127, 127, 255}},
      {{255, 255, 255, 255}, {0, 0, -100}, {0, 0, 0, 255}},
      {{255, 0, 0, 0}, {77, -40, 90}, {255, 0, 0, 0}},
      {{56, 34, 12, 128}, {90, 20, -20}, {7, 40, 7, 128}},
      // A hue slightly below zero truncates to 0, not 359.
      {{255, 0, 1, 255}, {0, 0, 0}, {255, 0, 0, 255}},
  };
  for (const Worked& c : cases) {
    auto image = s::thread::own(BufferedImage::create(1, 1));
    std::uint8_t* p = image->getRow(0);
    // Stores the case in the image's blue, green, red, alpha byte order; the check below reads it
    // back in the same reversed order.
    p[0] = c.rgba[2], p[1] = c.rgba[1], p[2] = c.rgba[0], p[3] = c.rgba[3];
    auto* filter = Hsv::obtain();
    filter->hueShift = c.shift.dh;
    filter->saturationShift = c.shift.ds;
    filter->valueShift = c.shift.dv;
    image->addFilter(filter);
    BufferedImage* result = image->getFiltered();
    ASSERT_NE(result, nullptr);
    const std::uint8_t* q = result->getRow(0);
    EXPECT_EQ((std::array<int, 4>{q[2], q[1], q[0], q[3]}), c.expected)
        << c.rgba[0] << "," << c.rgba[1] << "," << c.rgba[2] << "," << c.rgba[3];
    // The source is left as it was.
    EXPECT_EQ(p[2], c.rgba[0]);
  }
}

TEST(Hsv, WorksInPlaceOnAnyLength) {
  // Lengths around the vector width, converted in place.
  const std::uint8_t colours[3][4] = {{10, 200, 30, 255}, {10, 200, 30, 0}, {250, 1, 90, 255}};
  // Lengths sit just below, at and just above multiples of 8, 16 and 32, so both the vector body
  // and the leftover tail are exercised.
  for (int length : {1, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 57, 65}) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < length; ++i)
      pixels.insert(pixels.end(), colours[i % 3], colours[i % 3] + 4);
    std::vector<std::uint8_t> expected = pixels;
    for (std::size_t i = 0; i < expected.size(); i += 4)
      plainHsvPixel(&expected[i], 200, -30, 40);
    // Copies the input before the in-place run overwrites it, so the two-step path starts from the
    // same pixels.
    std::vector<std::uint8_t> terms = pixels;
    HsvShifter(200, -30, 40).run(pixels.data(), pixels.data(), length);
    EXPECT_EQ(pixels, expected) << length;
    // The two steps too, for the opaque colours (alpha 255 out).
    HsvShifter::prepare(terms.data(), terms.data(), length);
    HsvShifter(200, -30, 40).runPrepared(terms.data(), terms.data(), length);
    for (int i = 0; i < length; ++i) {
      // The transparent colour is skipped: the plain rule keeps such a pixel as it was, while the
      // prepared path gives alpha 255.
      if (colours[i % 3][3] == 255) {
        EXPECT_EQ(std::memcmp(&terms[i * 4], &expected[i * 4], 4), 0) << length << " " << i;
      }
    }
  }
}

// Writing around the cache gives the usual results for every alignment of
// the output and lengths around the kernels' widths, in place too.
TEST(Hsv, StreamingWritesTheSameAtAnyAlignmentAndLength) {
  const HsvShifter shifter(-100, 30, -15);
  std::vector<std::uint8_t> in(4 * 300 + 64);
  for (std::size_t i = 0; i < in.size(); ++i)
    in[i] = static_cast<std::uint8_t>(i * 131 + (i >> 7) * 7);
  // Starting at byte 3, every 37th pixel gets alpha 0.
  for (int i = 3; i < static_cast<int>(in.size()); i += 4 * 37)
    in[static_cast<std::size_t>(i)] = 0;  // a few transparent pixels
  // The 128 spare bytes hold the largest offset of 60 plus 1200 output bytes and the sentinel byte
  // after them.
  alignas(64) std::uint8_t outBuffer[4 * 300 + 128];
  for (int offset : {0, 1, 4, 8, 60}) {
    for (int count : {1, 15, 16, 31, 32, 33, 47, 64, 97, 300}) {
      std::uint8_t* out = outBuffer + offset;
      std::vector<std::uint8_t> expected(static_cast<std::size_t>(count) * 4);
      // The portable loop is the reference for the streamed writes.
      shifter.runPortable(in.data(), expected.data(), count);
      // Refilled before every run so the byte just past the output is a known sentinel, which the
      // check below inspects.
      std::memset(outBuffer, 0xAB, sizeof outBuffer);
      shifter.runStreaming(in.data(), out, count);
      EXPECT_EQ(std::vector<std::uint8_t>(out, out + count * 4), expected)
          << offset << " " << count;
      EXPECT_EQ(out[count * 4], 0xAB) << "wrote past the end: " << offset << " " << count;
      std::vector<std::uint8_t> inPlace(in.begin(), in.begin() + count * 4);
      shifter.runStreaming(inPlace.data(), inPlace.data(), count);
      EXPECT_EQ(inPlace, expected) << "in place " << offset << " " << count;
    }
  }
}

// A picture above the size that switches the filter to streamed writes
// comes out as its rows through the shifter.
TEST(Hsv, LargePicturesMatchTheRowByRowShift) {
  // 1501 × 1400 × 4 = 8,405,600 bytes. The assertion below keeps the test meaningful if the
  // threshold changes.
  const int width = 1501, height = 1400;  // just over Hsv::STREAMING_BYTES
  ASSERT_GT(std::int64_t{width} * height * 4, Hsv::STREAMING_BYTES);
  auto source = s::thread::own(BufferedImage::create(width, height));
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = source->getRow(y);
    for (int x = 0; x < width * 4; ++x)
      p[x] = static_cast<std::uint8_t>(x * 7 + y * 13 + (x >> 5));
  }
  auto* filter = Hsv::obtain();
  filter->hueShift = 77;
  filter->saturationShift = -10;
  filter->valueShift = 25;
  // A null target makes apply allocate the result.
  auto result = s::thread::own(static_cast<BufferedImage*>(filter->apply(source.get(), nullptr)));
  filter->recycle();
  ASSERT_NE(result, nullptr);
  const HsvShifter shifter(77, -10, 25);
  std::vector<std::uint8_t> expected(static_cast<std::size_t>(width) * 4);
  int wrongRows = 0;
  for (int y = 0; y < height; ++y) {
    // Rows are shifted one at a time and independently, and only the number of differing rows is
    // reported.
    shifter.runPortable(source->getRow(y), expected.data(), width);
    if (std::memcmp(result->getRow(y), expected.data(), expected.size()) != 0) ++wrongRows;
  }
  EXPECT_EQ(wrongRows, 0);
}

TEST(Hsv, TargetSizing) {
  auto source = s::thread::own(BufferedImage::create(3, 2));
  source->setHasAlpha(true);
  auto filter = s::thread::obtainOwned<Hsv>();

  // A null target yields a new buffer of the source size.
  auto made = s::thread::own(static_cast<BufferedImage*>(filter->apply(source.get(), nullptr)));
  EXPECT_EQ(made->getWidth(), 3);
  EXPECT_EQ(made->getHeight(), 2);
  EXPECT_TRUE(made->hasAlpha());

  // A larger target shrinks to the source size without new memory.
  auto large = s::thread::own(BufferedImage::create(8, 8));
  std::uint8_t* memory = large->getPixels();
  EXPECT_EQ(filter->apply(source.get(), large.get()), large.get());
  EXPECT_EQ(large->getWidth(), 3);
  EXPECT_EQ(large->getHeight(), 2);
  EXPECT_EQ(large->getPixels(), memory);
  // The type name is compared as a UTF-16 string.
  EXPECT_EQ(std::u16string(filter->getTypeName()), u"HSV");
}

}  // namespace
