// tintery: the desktop window onto which image files are dropped to get
// folders of colour variants.
#include <iostream>

#include "app/TinteryApp.h"
#include "s/gui/native/x11/X11Toolkit.h"

int main(int argc, char** argv) {
  return tintery::app::runTintery(argc, argv, std::cerr, []() -> s::gui::native::INativeToolkit& {
    return s::gui::native::x11::X11Toolkit::instance();
  });
}
