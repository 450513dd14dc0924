/*
 * Fails when any .h or .cpp file outside s/gui/native has an include line naming an X11, cairo,
 * pango, gtk or xcb header. The native directory is left out by comparing canonical paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Only the native layer may see the windowing system, the drawing library or
// the text library; everything else builds and runs without a display.
TEST(Portability, OnlyTheNativeLayerIncludesPlatformHeaders) {
  const fs::path sources = fs::path(TINTERY_TEST_DATA) / ".." / ".." / "s";
  ASSERT_TRUE(fs::is_directory(sources));
  const fs::path native = fs::weakly_canonical(sources / "gui" / "native");
  const std::vector<std::string> forbidden = {"<X11/", "<cairo", "<pango", "<gtk", "<xcb/"};
  int scanned = 0;
  std::vector<std::string> offenders;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    const fs::path file = fs::weakly_canonical(entry.path());
    const std::string relative = file.lexically_relative(native).string();
    // Both paths are canonical, so a file under the native directory gets a relative path without
    // a leading "..".
    if (relative.rfind("..", 0) != 0) continue;  // inside s/gui/native
    ++scanned;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (line.find("#include") == std::string::npos) continue;
      for (const std::string& header : forbidden) {
        if (line.find(header) != std::string::npos)
          offenders.push_back(file.string() + ": " + line);
      }
    }
  }
  // A wrong source path would scan nothing and still pass; this count guards against that.
  EXPECT_GT(scanned, 20);
  // The streamed message, and so front(), is evaluated only when the expectation fails, that is
  // when offenders is non-empty.
  EXPECT_TRUE(offenders.empty()) << offenders.front();
}

}  // namespace
