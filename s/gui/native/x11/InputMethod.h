#pragma once

#include <X11/Xlib.h>

#include <string>
#include <unordered_map>

namespace s::gui::native::x11 {

// Key presses to text: one input method per connection and one input context
// per top-level window, looked up with Xutf8LookupString. Without an input
// method (the locale has none) keys give their Latin-1 text.
class InputMethod {
 public:
  void open(Display* display);
  void close();
  // An input context for a top-level window, and its end.
  void attach(Window topLevel);
  void detach(Window topLevel);
  // Focus follows the top-level window's activation.
  void focus(Window topLevel, bool in);
  // Where the caret of the window with the keys is (the top-level window's
  // pixels): an input method that shows its text at the caret puts it
  // there, and its candidate list next to it.
  void setSpot(Window topLevel, int x, int y);
  // The spot last set for the window; false when it has none.
  bool spot(Window topLevel, int& x, int& y) const;
  // The text a key press types (UTF-8, possibly empty) and its key symbol.
  std::string lookup(Window topLevel, XKeyEvent& event, KeySym& keySym);

 private:
  // The input style contexts are made with: text shown at the caret where
  // the input method offers that, else in its own window.
  XIMStyle style() const;

  XIM method_ = nullptr;
  std::unordered_map<Window, XIC> contexts_;
  std::unordered_map<Window, XPoint> spots_;
};

}  // namespace s::gui::native::x11
