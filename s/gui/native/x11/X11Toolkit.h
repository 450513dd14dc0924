#pragma once

#include <atomic>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

// The native layer on X11 (one Display connection per user-interface
// thread). The program has one; it makes Xlib safe for threads before the
// first connection is opened.
class X11Toolkit final : public INativeToolkit {
 public:
  static X11Toolkit& instance();

  std::unique_ptr<IUiThread> startUiThread() override;
  // The factor of logical to device pixels of the threads started from now
  // on; 0 (the default) takes the one the desktop asks for.
  void setScale(double factor) { scale_ = factor; }
  // Sends a client message on a connection of its own.
  bool postToWindow(std::uint64_t nativeId, std::int32_t code) override;

 private:
  X11Toolkit();

  std::atomic<double> scale_{0};
};

// The layer's error handler notes protocol errors for the thread whose round
// trip brought them back, instead of ending the program. A call that must
// know whether its requests failed clears the note, makes them, waits for
// them with XSync and reads the note: the code of the last error, 0 for
// none.
int lastProtocolError();
void clearProtocolError();

}  // namespace s::gui::native::x11
