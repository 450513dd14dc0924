// tintery-make-icons: writes the program's icon as PNG files for an icon
// theme, one folder per size, as the build installs them:
//
//   tintery-make-icons OUTPUT-DIR SIZE...
//
// writes OUTPUT-DIR/<SIZE>x<SIZE>/apps/example.tintery.Tintery.png for each
// SIZE and exits with status 0, or says what failed and exits with status 1.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "s/gui/native/draw/AppIcon.h"

namespace {

constexpr std::string_view ICON_NAME = "example.tintery.Tintery";

bool parseSize(std::string_view text, int& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT-DIR SIZE...\n", argv[0]);
    return 1;
  }
  const std::filesystem::path output = argv[1];
  for (int i = 2; i < argc; ++i) {
    int size = 0;
    if (!parseSize(argv[i], size)) {
      std::fprintf(stderr, "%s: not a size: %s\n", argv[0], argv[i]);
      return 1;
    }
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = output / (side + "x" + side) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / (std::string(ICON_NAME) + ".png");
    if (error || !s::gui::native::draw::writeAppIconPng(size, file.string())) {
      std::fprintf(stderr, "%s: could not write %s\n", argv[0], file.c_str());
      return 1;
    }
  }
  return 0;
}
