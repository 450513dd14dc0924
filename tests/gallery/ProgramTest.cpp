/*
 * Runs the built tintery-gallery program through runGallery and checks what a user sees: the PNG
 * it writes, the exit status and standard error of each failure, and the help and theme list on
 * standard output. A further test scans the gallery sources for windowing, drawing or text library
 * headers. Files go to a TempFolder, whose listing shows afterwards that nothing else was written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "file/TempFolder.h"
#include "gallery/Gallery.h"
#include "gallery/LanguageNames.h"
#include "s/gui/drawer/Skinner.h"
#include "s/image/png/win/Png.h"
#include "s/image/win/BufferedImage.h"
#include "s/str/Utf.h"

// tintery-gallery run as a user runs it.
namespace {

using tintery::test::runGallery;
using tintery_test::TempFolder;

// A pixel of a decoded picture as r, g, b.
std::array<int, 3> rgbAt(s::image::win::BufferedImage& image, int x, int y) {
  // Rows hold four bytes per pixel with blue first, so the pixel is read back as p[2], p[1], p[0];
  // x = 3 starts at byte 12 of the row.
  const std::uint8_t* p = image.getRow(y) + 4 * x;
  return {p[2], p[1], p[0]};
}

TEST(GalleryProgram, ScreenshotIsTheWindowsPictureAsPng) {
  TempFolder folder;
  const std::string path = folder.at("gallery.png");
  // "SALMON red" checks that the program takes a theme name in any case.
  const auto first = runGallery({"--theme", "SALMON red", "--screenshot", path});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  // A second picture replaces the first.
  const auto second = runGallery({"--screenshot=" + path, "--theme=indigo"});
  EXPECT_EQ(second.status, 0) << second.err;
  // A single entry shows that the second run wrote over gallery.png and left no other file behind.
  EXPECT_EQ(tintery_test::listFolder(folder.path()), std::vector<std::string>{"gallery.png"});

  auto png = s::thread::own(s::image::png::win::Png::obtain());
  ASSERT_TRUE(png->loadFromFile(s::str::utf8ToUtf16(path)));
  auto image = s::thread::own(png->decodeImage(0, nullptr));
  ASSERT_NE(image, nullptr);
  auto skinner = s::thread::own(s::gui::drawer::Skinner::createSkinner(u"ThinWindow"));
  skinner->selectTheme(u"Indigo");
  // The expected size comes from a Gallery built the same way for Indigo, the theme of the second
  // run.
  tintery::gallery::Gallery gallery(*skinner->getCurrentTheme(),
                                    tintery::gallery::languageTrueNames());
  EXPECT_EQ(image->getWidth(), gallery.size().width);
  EXPECT_EQ(image->getHeight(), gallery.size().height);
  // The Indigo window: frame 192,125,255 around a background of 49,0,130.
  EXPECT_EQ(rgbAt(*image, 0, 0), (std::array<int, 3>{192, 125, 255}));
  EXPECT_EQ(rgbAt(*image, 8, 8), (std::array<int, 3>{49, 0, 130}));
}

TEST(GalleryProgram, FailuresSayWhyOnStandardErrorWithTheirStatus) {
  TempFolder folder;
  const std::string file = folder.at("file");
  // A regular file stands where a folder is needed, so writing the screenshot beneath it must
  // fail.
  std::ofstream(file) << "not a folder";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  } cases[] = {
      {{"--theme", "purple"}, 2, "unknown theme \"purple\"; the themes are \"White\", \"Ivory\""},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"--screenshot", file + "/gallery.png"}, 1, "cannot write " + file + "/gallery.png"},
      // The window needs a display; without one the program says so.
      {{"--theme", "pink"}, 1, "cannot open the X display (DISPLAY is not set)"},
  };
  // Usage errors end with status 2 and other failures with 1. Each message follows the
  // "tintery-gallery: " prefix, and standard output stays empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const auto ended = runGallery(c.arguments);
    EXPECT_EQ(ended.status, c.status);
    EXPECT_NE(ended.err.find("tintery-gallery: " + c.error), std::string::npos) << ended.err;
    EXPECT_EQ(ended.out, "");
  }
  // The failed screenshot left nothing in the folder beside the file made above.
  EXPECT_EQ(tintery_test::listFolder(folder.path()), std::vector<std::string>{"file"});
}

TEST(GalleryProgram, HelpAndThemeList) {
  const auto themes = runGallery({"--list-themes"});
  EXPECT_EQ(themes.status, 0);
  // The themes in the skinner's order, one per line.
  EXPECT_EQ(themes.out,
            "White\nIvory\nBlack\nBlack II\nBlack Black\nBlack Black II\nClassic LG\nBeige\n"
            "Sky Blue\nPink\nSalmon Red\nYellow\nGreen\nOrange\nKhaki\nIndigo\n");
  const auto help = runGallery({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--theme NAME"), std::string::npos);
  EXPECT_NE(help.out.find("--screenshot FILE.png"), std::string::npos);
  EXPECT_EQ(help.err, "");
}

// The gallery goes through the native seam and the drawing context only.
TEST(GalleryProgram, IncludesNoWindowingDrawingOrTextLibraryHeaders) {
  namespace fs = std::filesystem;
  const fs::path sources = fs::path(TINTERY_SOURCE_DIR) / "gallery";
  int scanned = 0;
  for (const auto& entry : fs::directory_iterator(sources)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    ++scanned;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.find("#include") == std::string::npos) continue;
      for (const char* header : {"<X11/", "<cairo", "<pango", "<gtk", "<xcb/", "<glib"})
        EXPECT_EQ(line.find(header), std::string::npos) << entry.path() << ": " << line;
    }
  }
  // Guards against a wrong folder, where no file would be scanned and every check would pass.
  EXPECT_GT(scanned, 10);
}

}  // namespace
