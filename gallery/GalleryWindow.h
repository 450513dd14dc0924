#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "s/gui/native/NativeWindow.h"

namespace tintery::gallery {

class Gallery;

// The gallery in a plain top-level window of the native layer, sized to the
// picture. Every paint message paints the gallery into the drawing area the
// native layer hands over; the window manager's close request closes it.
class GalleryWindow final : public s::gui::native::IMessageHook {
 public:
  explicit GalleryWindow(Gallery& gallery) : gallery_(gallery) {}
  GalleryWindow(const GalleryWindow&) = delete;
  GalleryWindow& operator=(const GalleryWindow&) = delete;

  // Creates and shows the window on the user-interface thread; false when
  // the window cannot be had.
  bool open(s::gui::native::IUiThread& ui, std::u16string_view title);
  bool isClosed() const { return window_ != nullptr && window_->isClosed(); }

  bool beforeDefault(s::gui::native::NativeMessage& message) override;
  void afterDefault(s::gui::native::NativeMessage&) override {}

 private:
  Gallery& gallery_;
  s::gui::native::ITopLevelWindow* window_ = nullptr;
};

// Window mode: starts a user-interface thread of `toolkit`, shows the
// gallery and returns once the window has closed (0), or says on `err` why
// no window could be opened (1).
int runWindow(s::gui::native::INativeToolkit& toolkit, Gallery& gallery, std::u16string_view title,
              std::ostream& err);

}  // namespace tintery::gallery
