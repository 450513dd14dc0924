#include "s/gui/native/x11/X11Toolkit.h"

#include <X11/Xlib.h>

#include "s/gui/native/draw/MeasuringContext.h"
#include "s/gui/native/x11/UiThread.h"

namespace s::gui::native::x11 {

namespace {

// The last protocol error reported to the calling thread.
thread_local int lastError = 0;

// Errors are expected: a drag source or another program's window may vanish
// at any moment. Xlib's own handler would end the program; this one notes
// the error for the thread whose request caused it and carries on.
int noteError(Display*, XErrorEvent* error) {
  lastError = error->error_code;
  return 0;
}

}  // namespace

int lastProtocolError() {
  return lastError;
}

void clearProtocolError() {
  lastError = 0;
}

X11Toolkit& X11Toolkit::instance() {
  static X11Toolkit toolkit;
  return toolkit;
}

X11Toolkit::X11Toolkit() {
  XInitThreads();
  XSetErrorHandler(noteError);
  // Portable code measures text with the fonts windows draw it with.
  win::installMeasuringContext();
}

std::unique_ptr<IUiThread> X11Toolkit::startUiThread() {
  return UiThread::start(scale_.load());
}

bool X11Toolkit::postToWindow(std::uint64_t nativeId, std::int32_t code) {
  if (code < 1024 || code > 0x7FFF || nativeId == 0) return false;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Atom type = XInternAtom(display, "KELTO_TINTERY_MESSAGE", False);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(nativeId);
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = code;
  // A window that does not exist makes the server answer with an error, which
  // the round trip brings back.
  lastError = 0;
  const Status sent =
      XSendEvent(display, static_cast<Window>(nativeId), False, NoEventMask, &event);
  XSync(display, False);
  const bool delivered = sent != 0 && lastError == 0;
  XCloseDisplay(display);
  return delivered;
}

}  // namespace s::gui::native::x11
