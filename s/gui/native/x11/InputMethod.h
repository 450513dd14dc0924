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
  // The text a key press types (UTF-8, possibly empty) and its key symbol.
  std::string lookup(Window topLevel, XKeyEvent& event, KeySym& keySym);

 private:
  XIM method_ = nullptr;
  std::unordered_map<Window, XIC> contexts_;
};

}  // namespace s::gui::native::x11
