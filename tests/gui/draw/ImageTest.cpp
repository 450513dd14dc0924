/*
 * Tests how MemDC draws BufferedImage pixels, and how it turns its own area back into images and
 * PNG data. pictureOf builds a small image from rows of bytes, and pixelOf reads one pixel back in
 * the same byte order, so expected values can be written byte by byte. The drawing tests cover
 * straight-alpha blending, top-down rows, cutting at the area edge, and images whose alpha bytes
 * are not meant. The copy tests cover toImage and writePng giving straight alpha that survives a
 * PNG round trip, and writePng to a path refusing to replace a file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "gui/draw/DrawFixture.h"
#include "s/gui/native/draw/MemDC.h"
#include "s/image/png/win/Png.h"
#include "s/image/win/BufferedImage.h"
#include "s/str/Utf.h"
#include "support/MemoryStreams.h"

namespace {

using s::gui::native::Color;
using s::gui::native::rgb;
using s::gui::win::MemDC;
using s::image::png::win::Png;
using s::image::win::BufferedImage;
using s::thread::own;
using s::thread::Owned;
using tintery::test::colorAt;
using tintery::test::opaqueAt;
using tintery::test::prepare;
using Pixel = std::array<std::uint8_t, 4>;  // blue, green, red, alpha

// The first row sets the width, so rows must be non-empty and every row as long as the first.
Owned<BufferedImage> pictureOf(std::initializer_list<std::initializer_list<Pixel>> rows,
                               bool alpha) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.begin()->size());
  auto image = own(BufferedImage::create(width, height));
  int y = 0;
  for (const auto& row : rows) {
    int x = 0;
    // Bytes are copied as given, so each Pixel lists blue, green, red, alpha in memory order.
    for (const Pixel& p : row)
      std::memcpy(image->getRow(y) + 4 * x++, p.data(), 4);
    ++y;
  }
  // The flag only says whether the alpha bytes count; the bytes themselves are kept either way.
  image->setHasAlpha(alpha);
  return image;
}

Pixel pixelOf(BufferedImage& image, int x, int y) {
  Pixel p;
  std::memcpy(p.data(), image.getRow(y) + x * 4, 4);
  return p;
}

// Colours are 0x00BBGGRR, so shift 0 gives red, 8 green and 16 blue.
int channel(Color color, int shift) {
  return static_cast<int>((color >> shift) & 0xFF);
}

// Straight-alpha pixels blend as colour * alpha + background * (1 - alpha);
// taking them for premultiplied ones would add the full colour instead.
TEST(MemDCImages, StraightAlphaPixelsBlendOverTheBackground) {
  const Color background = rgb(40, 40, 40);
  MemDC dc;
  prepare(dc, 8, 8, background);
  auto image = pictureOf({{{0, 100, 200, 128}, {255, 255, 255, 0}, {10, 20, 30, 255}}}, true);
  dc.drawImage(*image, 2, 3);
  const Color half = colorAt(dc, 2, 3);
  // The pixel is blue 0, green 100, red 200 at alpha 128 over 40, so red expects (25600 + 5080) /
  // 255 = 120, green (12800 + 5080) / 255 = 70 and blue 5080 / 255 = 19. Index c pairs with shift
  // 8 * c.
  const int expected[3] = {(200 * 128 + 40 * 127) / 255, (100 * 128 + 40 * 127) / 255,
                           (0 * 128 + 40 * 127) / 255};
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(channel(half, 8 * c), expected[c], 1) << c;
  EXPECT_EQ(colorAt(dc, 3, 3), background);  // fully transparent: nothing
  // Bytes {10, 20, 30} are blue 10, green 20, red 30, so the pixel reads as rgb(30, 20, 10).
  EXPECT_EQ(colorAt(dc, 4, 3), rgb(30, 20, 10));
  EXPECT_EQ(colorAt(dc, 5, 3), background);
  EXPECT_EQ(colorAt(dc, 2, 2), background);
  EXPECT_TRUE(opaqueAt(dc, 2, 3));
}

TEST(MemDCImages, RowsComeOutTopDownAndPicturesWithoutAlphaAreOpaque) {
  const Color background = rgb(255, 255, 255);
  MemDC dc;
  prepare(dc, 6, 6, background);
  // Alpha bytes of 0, as left by writers that do not keep alpha.
  auto image = pictureOf({{{0, 0, 255, 0}, {0, 255, 0, 0}}, {{255, 0, 0, 0}, {9, 9, 9, 0}}}, false);
  // The first row given must land at y 4, so rows are taken top-down. Because the image has no
  // alpha, its zero alpha bytes must not hide the pixels.
  dc.drawImage(*image, 3, 4);
  EXPECT_EQ(colorAt(dc, 3, 4), rgb(255, 0, 0));
  EXPECT_EQ(colorAt(dc, 4, 4), rgb(0, 255, 0));
  EXPECT_EQ(colorAt(dc, 3, 5), rgb(0, 0, 255));
  EXPECT_EQ(colorAt(dc, 4, 5), rgb(9, 9, 9));
  // Partly outside the area: the visible part only.
  dc.drawImage(*image, -1, -1);
  // Placed at -1,-1, only the image pixel at 1,1 falls inside the area, at 0,0; the rest is cut
  // off, so 1,0 keeps the background.
  EXPECT_EQ(colorAt(dc, 0, 0), rgb(9, 9, 9));
  EXPECT_EQ(colorAt(dc, 1, 0), background);
}

TEST(MemDCImages, CopiesAndScreenshotsHaveStraightAlphaAndRoundTripThroughPng) {
  MemDC dc;
  // Made without a fill, so the area stays transparent where nothing is drawn, which row 2 of the
  // copy shows as all zero.
  ASSERT_TRUE(dc.create(9, 5));
  dc.fillRect({0, 0, 9, 2}, rgb(10, 200, 30));
  dc.drawLine(0, 4, 8, 4, rgb(250, 1, 2));
  // Half-transparent over the transparent rest: the copy gives the colour
  // back, not the premultiplied one.
  dc.drawImage(*pictureOf({{{200, 100, 50, 128}}}, true), 4, 3);
  // Expected pixels are in byte order, so rgb(10, 200, 30) appears as {30, 200, 10, 255}.
  auto copy = own(dc.toImage());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->hasAlpha());
  EXPECT_EQ(pixelOf(*copy, 3, 1), (Pixel{30, 200, 10, 255}));
  EXPECT_EQ(pixelOf(*copy, 8, 4), (Pixel{2, 1, 250, 255}));
  EXPECT_EQ(pixelOf(*copy, 0, 2), (Pixel{0, 0, 0, 0}));
  const Pixel half = pixelOf(*copy, 4, 3);
  // The tolerance of 1 allows for rounding when the colour is divided back out of the alpha.
  EXPECT_EQ(half[3], 128);
  EXPECT_NEAR(half[0], 200, 1);
  EXPECT_NEAR(half[1], 100, 1);
  EXPECT_NEAR(half[2], 50, 1);

  // The stream form of writePng is decoded with the PNG reader and compared pixel by pixel with
  // the toImage copy, so both paths must agree, the half-transparent pixel included.
  tintery::test::MemoryOutputStream out;
  ASSERT_TRUE(dc.writePng(out));
  auto png = own(Png::obtain());
  tintery::test::MemoryInputStream in(out.data);
  ASSERT_TRUE(png->read(in));
  auto back = own(png->decodeImage(0, nullptr));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->getWidth(), 9);
  ASSERT_EQ(back->getHeight(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(pixelOf(*back, x, y), pixelOf(*copy, x, y)) << x << y;
}

TEST(MemDCImages, ScreenshotFilesAreNewFilesOnly) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("tintery-memdc-test-" + std::to_string(getpid()));
  // Cleared first so that no shot.png is already there.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::u16string path = s::str::utf8ToUtf16((folder / "shot.png").string());
  MemDC dc;
  prepare(dc, 3, 2, rgb(1, 2, 3));
  ASSERT_TRUE(dc.writePng(path));
  const auto size = std::filesystem::file_size(folder / "shot.png");
  EXPECT_GT(size, 8u);
  prepare(dc, 30, 20, rgb(4, 5, 6));
  // The file exists now, so writing a larger picture to the same path fails and the file keeps its
  // first size.
  EXPECT_FALSE(dc.writePng(path));
  EXPECT_EQ(std::filesystem::file_size(folder / "shot.png"), size);
  MemDC none;
  // A MemDC that was never created has no area, so it writes nothing and copies to null.
  EXPECT_FALSE(none.writePng(path + u"2"));
  EXPECT_EQ(none.toImage(), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
