#include "s/gui/native/x11/TrayTip.h"

#include <algorithm>

#include "s/gui/native/draw/MemDC.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/WindowPainter.h"
#include "s/gui/win/Font.h"

namespace s::gui::native::x11 {

namespace {

constexpr Color TIP_BACKGROUND = rgb(255, 255, 225);
constexpr Color TIP_FRAME = rgb(118, 118, 118);
constexpr Color TIP_TEXT = rgb(0, 0, 0);
// Room between the frame and the text.
constexpr int PADDING_X = 5;
constexpr int PADDING_Y = 3;
// Where the tip goes from the pointer: below and to the right, clear of
// the pointer's shape.
constexpr int OFFSET_X = 12;
constexpr int OFFSET_Y = 20;
// The gap above the pointer when the tip does not fit below it.
constexpr int GAP_ABOVE = 6;
// How long the pointer rests before the tip shows.
constexpr std::int32_t REST_MS = 400;

thread::Owned<win::Font> tipFont() {
  thread::Owned<win::Font> font = thread::obtainOwned<win::Font>();
  font->setTextColor(TIP_TEXT);
  return font;
}

}  // namespace

TrayTip::~TrayTip() {
  thread_.timers().cancel(this);
  if (window_ != 0) XDestroyWindow(thread_.display(), window_);
}

void TrayTip::pointerAt(int screenX, int screenY) {
  if (shown_ || text_.empty()) return;
  pointerX_ = screenX;
  pointerY_ = screenY;
  // Each move starts the rest anew.
  thread_.timers().once(this, REST_MS, [this] { showAt(pointerX_, pointerY_); });
}

void TrayTip::setText(std::u16string_view text) {
  text_ = text;
  if (!shown_) return;
  if (text_.empty()) {
    hide();
  } else {
    showAt(pointerX_, pointerY_);
  }
}

void TrayTip::showAt(int screenX, int screenY) {
  pointerX_ = screenX;
  pointerY_ = screenY;
  if (text_.empty()) {
    hide();
    return;
  }
  thread::Owned<win::MemDC> measure = thread::obtainOwned<win::MemDC>();
  if (!measure->create(1, 1)) return;
  const TextSize size = measure->measureText(text_, *tipFont());
  // The tip is laid out in logical pixels and placed in the screen's
  // (device) pixels, where the pointer's position is.
  const Scale& scale = thread_.scaling();
  width_ = std::max(size.width, 1) + 2 * PADDING_X + 2;
  height_ = std::max(size.height, 1) + 2 * PADDING_Y + 2;
  deviceWidth_ = scale.toDevice(width_);
  deviceHeight_ = scale.toDevice(height_);

  Display* display = thread_.display();
  const int screen = DefaultScreen(display);
  const int screenWidth = DisplayWidth(display, screen);
  const int screenHeight = DisplayHeight(display, screen);
  int x = screenX + scale.toDevice(OFFSET_X);
  int y = screenY + scale.toDevice(OFFSET_Y);
  // Notification areas are often at the bottom: the tip then goes above.
  if (y + deviceHeight_ > screenHeight) y = screenY - scale.toDevice(GAP_ABOVE) - deviceHeight_;
  x = std::clamp(x, 0, std::max(screenWidth - deviceWidth_, 0));
  y = std::max(y, 0);

  if (window_ == 0) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask;
    window_ = XCreateWindow(
        display, thread_.root(), x, y, static_cast<unsigned int>(deviceWidth_),
        static_cast<unsigned int>(deviceHeight_), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask, &attributes);
  } else {
    XMoveResizeWindow(display, window_, x, y, static_cast<unsigned int>(deviceWidth_),
                      static_cast<unsigned int>(deviceHeight_));
  }
  XMapRaised(display, window_);
  if (shown_) paint();  // already mapped: no exposure for the new text
  shown_ = true;
}

void TrayTip::hide() {
  thread_.timers().cancel(this);
  if (!shown_) return;
  shown_ = false;
  XUnmapWindow(thread_.display(), window_);
}

void TrayTip::handle(const XEvent& event) {
  if (event.type == Expose && event.xexpose.count == 0 && shown_) paint();
}

void TrayTip::paint() {
  if (window_ == 0 || width_ <= 0 || height_ <= 0) return;
  thread::Owned<win::MemDC> dc = thread::obtainOwned<win::MemDC>();
  if (!dc->create(deviceWidth_, deviceHeight_)) return;
  dc->setScale(thread_.scaling().factor());
  dc->fillRect({0, 0, width_, height_}, TIP_BACKGROUND);
  dc->drawFrame({0, 0, width_, height_}, TIP_FRAME);
  dc->drawText(text_, {1, 1, width_ - 2, height_ - 2}, *tipFont(), ALIGN_CENTER | ALIGN_MIDDLE);
  const std::uint8_t* pixels = dc->getPixels();
  if (pixels == nullptr) return;
  copyPixelsToWindow(thread_, window_, pixels, dc->getStride(), deviceWidth_, deviceHeight_,
                     {0, 0, deviceWidth_, deviceHeight_});
}

}  // namespace s::gui::native::x11
