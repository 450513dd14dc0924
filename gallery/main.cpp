// tintery-gallery: every glyph, drawer and layout of the window toolkit in
// one window, or in one PNG picture with --screenshot.
#include <iostream>
#include <string_view>
#include <vector>

#include "gallery/App.h"
#include "s/gui/native/x11/X11Toolkit.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return tintery::gallery::runGallery(arguments, std::cout, std::cerr,
                                      []() -> s::gui::native::INativeToolkit& {
                                        return s::gui::native::x11::X11Toolkit::instance();
                                      });
}
