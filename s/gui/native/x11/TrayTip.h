#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>

namespace s::gui::native::x11 {

class UiThread;

// The tip of a notification-area icon: a small override-redirect window
// with one text, shown once the pointer has rested over the icon for a
// moment, placed beside the pointer (never under it, so it does not take
// the pointer from the icon) and kept on the screen.
class TrayTip {
 public:
  explicit TrayTip(UiThread& thread) : thread_(thread) {}
  ~TrayTip();
  TrayTip(const TrayTip&) = delete;
  TrayTip& operator=(const TrayTip&) = delete;

  // The text; a shown tip is redrawn with it (an empty text hides it).
  void setText(std::u16string_view text);
  // The pointer came to, or moved over, the icon at this screen point: the
  // tip shows there once the pointer rests (a shown tip stays).
  void pointerAt(int screenX, int screenY);
  // Shows the tip for the pointer at this screen point now (nothing without
  // a text).
  void showAt(int screenX, int screenY);
  // Hides the tip, and forgets a pointer waiting to rest.
  void hide();
  bool isShown() const { return shown_; }
  Window xid() const { return window_; }
  // Exposure of the tip's window.
  void handle(const XEvent& event);

 private:
  void paint();

  UiThread& thread_;
  std::u16string text_;
  Window window_ = 0;
  // Logical size, and the window's size on the screen.
  int width_ = 0;
  int height_ = 0;
  int deviceWidth_ = 0;
  int deviceHeight_ = 0;
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool shown_ = false;
};

}  // namespace s::gui::native::x11
