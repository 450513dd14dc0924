#pragma once

#include <X11/Xlib.h>

namespace s::gui::native::x11 {

class UiThread;

// Hears changes of the clipboard's owner for the windows that ask, through
// the XFIXES extension's selection tracking (a new owner is all a program
// hears of a copy elsewhere: only the old owner gets SelectionClear).
class ClipboardWatch {
 public:
  explicit ClipboardWatch(UiThread& thread) : thread_(thread) {}
  ClipboardWatch(const ClipboardWatch&) = delete;
  ClipboardWatch& operator=(const ClipboardWatch&) = delete;

  // Looks the extension up on the thread's connection.
  void open();
  // Starts or stops the notices for the window; false without the extension.
  bool watch(Window window, bool on);
  // A notice: the window it is for hears ClipboardChanged. False for other
  // events.
  bool handle(const XEvent& event);

 private:
  UiThread& thread_;
  bool available_ = false;
  int eventBase_ = 0;
};

}  // namespace s::gui::native::x11
