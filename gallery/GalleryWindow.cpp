#include "gallery/GalleryWindow.h"

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "gallery/Gallery.h"
#include "s/gui/IDrawContext.h"

namespace tintery::gallery {

namespace {

using s::gui::native::MessageKind;

// Where the window asks to be put on the screen.
constexpr std::int32_t WINDOW_X = 40;
constexpr std::int32_t WINDOW_Y = 40;
// How often the waiting thread looks whether the window has closed.
constexpr std::chrono::milliseconds CLOSED_POLL{20};

}  // namespace

bool GalleryWindow::open(s::gui::native::IUiThread& ui, std::u16string_view title) {
  const Size size = gallery_.size();
  ui.call([&] {
    window_ = ui.createWindow({WINDOW_X, WINDOW_Y, size.width, size.height}, this);
    if (window_ == nullptr) return;
    window_->setTitle(title);
    window_->show(true);
  });
  return window_ != nullptr;
}

bool GalleryWindow::beforeDefault(s::gui::native::NativeMessage& message) {
  switch (message.kind) {
    case MessageKind::Paint: {
      // The native layer paints into an off-screen drawing area and copies
      // it to the window in one step.
      auto* dc = message.dc;
      if (dc == nullptr) return false;
      gallery_.paint(*dc);
      return true;
    }
    case MessageKind::EraseBackground:
      return true;  // the gallery paints every pixel
    default:
      return false;  // a close request hides the window and marks it closed
  }
}

int runWindow(s::gui::native::INativeToolkit& toolkit, Gallery& gallery, std::u16string_view title,
              std::ostream& err) {
  // The hook outlives the thread, which takes the window with it when it ends.
  GalleryWindow window(gallery);
  std::unique_ptr<s::gui::native::IUiThread> ui = toolkit.startUiThread();
  if (ui == nullptr) {
    const char* display = std::getenv("DISPLAY");
    err << "tintery-gallery: cannot open the X display"
        << (display != nullptr && *display != '\0' ? std::string(" \"") + display + "\""
                                                   : std::string(" (DISPLAY is not set)"))
        << "; --screenshot FILE.png paints the gallery without one\n";
    return 1;
  }
  if (!window.open(*ui, title)) {
    err << "tintery-gallery: cannot create the window\n";
    return 1;
  }
  while (!window.isClosed())
    std::this_thread::sleep_for(CLOSED_POLL);
  return 0;
}

}  // namespace tintery::gallery
