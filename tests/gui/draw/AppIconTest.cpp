#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "s/gui/native/IconPictures.h"
#include "s/gui/native/draw/AppIcon.h"

namespace {

using s::gui::native::IconPicture;
using s::gui::native::draw::appIconPictures;
using s::gui::native::draw::writeAppIconPng;

std::vector<int> sidesOf(const std::vector<IconPicture>& pictures) {
  std::vector<int> sides;
  for (const IconPicture& picture : pictures) {
    EXPECT_TRUE(s::gui::native::isUsableIcon(picture)) << picture.width;
    EXPECT_EQ(picture.width, picture.height);
    sides.push_back(picture.width);
  }
  return sides;
}

std::uint32_t alphaOf(std::uint32_t pixel) {
  return pixel >> 24;
}

std::uint32_t at(const IconPicture& picture, int x, int y) {
  return picture.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                      static_cast<std::size_t>(x)];
}

std::string temporaryPath(const std::string& name) {
  return (std::filesystem::path(testing::TempDir()) /
          ("tintery-app-icon-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// The PNG file read back with libpng's simplified reader (independent of
// the cairo surface the icon is painted on) as 0xAARRGGBB pixels.
IconPicture readPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  IconPicture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  picture.width = static_cast<std::int32_t>(image.width);
  picture.height = static_cast<std::int32_t>(image.height);
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    picture.argb.push_back(static_cast<std::uint32_t>(bytes[i + 3]) << 24 |
                           static_cast<std::uint32_t>(bytes[i]) << 16 |
                           static_cast<std::uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2]);
  }
  return picture;
}

TEST(AppIcon, PicturesComeInTheAskedSizesWithoutUnusableOnes) {
  EXPECT_EQ(sidesOf(appIconPictures()), (std::vector<int>{16, 32, 48, 64, 128}));
  EXPECT_EQ(sidesOf(appIconPictures({256, 22})), (std::vector<int>{256, 22}));
  // Sides below 1 or above what a window icon may have are left out.
  EXPECT_EQ(sidesOf(appIconPictures({0, 24, -5, s::gui::native::MAX_ICON_SIDE + 1, 1})),
            (std::vector<int>{24, 1}));
  EXPECT_TRUE(appIconPictures({0}).empty());
}

// At every theme size: a tile with a margin (transparent corners, an opaque
// middle, most of the square covered but not all) and more than one colour.
TEST(AppIcon, EverySizeIsATileWithTransparentCornersAndAnOpaqueMiddle) {
  for (const IconPicture& picture : appIconPictures({16, 22, 24, 32, 48, 64, 128, 256})) {
    const int side = picture.width;
    SCOPED_TRACE(side);
    EXPECT_EQ(alphaOf(at(picture, 0, 0)), 0u);
    EXPECT_EQ(alphaOf(at(picture, side - 1, 0)), 0u);
    EXPECT_EQ(alphaOf(at(picture, 0, side - 1)), 0u);
    EXPECT_EQ(alphaOf(at(picture, side - 1, side - 1)), 0u);
    EXPECT_EQ(alphaOf(at(picture, side / 2, side / 2)), 255u);
    std::size_t opaque = 0;
    std::set<std::uint32_t> colours;
    for (const std::uint32_t pixel : picture.argb) {
      if (alphaOf(pixel) == 255) {
        ++opaque;
        colours.insert(pixel);
      }
      // Straight alpha: a fully transparent pixel carries no colour.
      if (alphaOf(pixel) == 0) {
        EXPECT_EQ(pixel, 0u);
      }
    }
    const double covered = static_cast<double>(opaque) / static_cast<double>(picture.argb.size());
    EXPECT_GT(covered, 0.5);
    EXPECT_LT(covered, 0.9);
    // The tile and three swatches at least.
    EXPECT_GE(colours.size(), 4u);
  }
}

// The PNG file and the window icon pictures are the same pixels: the
// pictures' channel order (0xAARRGGBB) and their colours divided back out of
// the alpha agree with what a PNG reader finds, also along the smoothed
// edges.
TEST(AppIcon, PngFileHoldsTheSamePixelsAsThePictures) {
  for (const int side : {16, 48, 256}) {
    SCOPED_TRACE(side);
    const std::string path = temporaryPath(std::to_string(side) + ".png");
    ASSERT_TRUE(writeAppIconPng(side, path));
    const IconPicture read = readPng(path);
    std::filesystem::remove(path);
    const IconPicture painted = appIconPictures({side}).front();
    ASSERT_EQ(read.width, side);
    ASSERT_EQ(read.height, side);
    ASSERT_EQ(read.argb.size(), painted.argb.size());
    std::size_t partial = 0;
    for (std::size_t i = 0; i < read.argb.size(); ++i) {
      ASSERT_EQ(read.argb[i], painted.argb[i]) << "pixel " << i % side << "," << i / side;
      if (alphaOf(read.argb[i]) != 0 && alphaOf(read.argb[i]) != 255) ++partial;
    }
    EXPECT_GT(partial, 0u);  // the rounded corners are smoothed
  }
}

TEST(AppIcon, WritingFailsForUnusableSizesAndUnwritablePaths) {
  const std::string path = temporaryPath("refused.png");
  EXPECT_FALSE(writeAppIconPng(0, path));
  EXPECT_FALSE(writeAppIconPng(s::gui::native::MAX_ICON_SIDE + 1, path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(writeAppIconPng(16, temporaryPath("no-such-folder") + "/icon.png"));
}

}  // namespace
