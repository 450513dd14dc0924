#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <vector>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

class UiThread;
class X11Window;

// The pointer events every window of the layer selects, and that its grabs
// ask for.
inline constexpr long POINTER_EVENTS =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// Who holds the pointer and the keyboard of one user-interface thread.
//
// - A drag: one window holds a pointer grab (owner_events off), so every
//   pointer event of the thread goes to it. A new drag takes it from the
//   previous holder, which hears CaptureLost.
// - Pop-ups: a stack of pop-ups (a menu, then its sub-menus) under one
//   pointer grab with owner_events on, so that events over the thread's own
//   windows reach those windows and all others come to the top pop-up, and a
//   keyboard grab that brings every key to the top pop-up. A press outside
//   every pop-up of the stack dismisses them all.
//
// A drag inside a pop-up moves the pointer grab to the dragging window for a
// while; when it ends, the grab returns to the top pop-up. The server's grabs
// always follow this state: the drag's, else the top pop-up's, else none.
class Capture {
 public:
  explicit Capture(UiThread& thread) : thread_(thread) {}
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  X11Window* drag() const { return drag_; }
  void beginDrag(X11Window* window);
  void endDrag(X11Window* window);

  // Grabs for the pop-up and puts it on top of the stack; false when the
  // grabs could not be had (the stack stays as it was). A pop-up already on
  // the stack stays where it is.
  bool pushPopup(X11Window* popup);
  // Takes the pop-up off the stack with those above it, which are dismissed.
  void releasePopup(X11Window* popup);
  bool holdsPopup(const X11Window* popup) const;
  X11Window* topPopup() const { return popups_.empty() ? nullptr : popups_.back(); }
  // Whether the screen point lies outside every pop-up of the stack.
  bool isOutsidePopups(int screenX, int screenY) const;
  // Ends the whole stack: the grabs go, then every pop-up hears
  // PopupDismissed, the top one first.
  void dismissPopups();
  // A press while pop-ups hold capture and no drag runs: true when it lies
  // outside them all, so it dismissed them and goes nowhere. Its release
  // goes nowhere either (swallowsRelease).
  bool pressDismisses(const XButtonEvent& press);
  bool swallowsRelease(const XButtonEvent& release);

  // Ends every capture for the window manager, which grabs the pointer
  // itself to move or resize a window.
  void releaseForWindowManager();

  // The window and those inside it are going away (no message reaches them),
  // or have been hidden (the server dropped the grabs they held): the
  // captures they held end, as releasing them would.
  void windowGone(X11Window* window);
  void windowHidden();
  // Forgets everything without messages, as the thread ends.
  void clear();

 private:
  // Grabs what the state asks for: the drag's pointer grab, or the top
  // pop-up's pointer and keyboard grabs, or releases them. False when a
  // pop-up's grabs could not be had.
  bool applyGrabs();
  // applyGrabs, and when the top pop-up cannot have its grabs back, the
  // stack is dismissed: a pop-up nothing can close is worse than none.
  void settle();
  // `patient`: tried again while another program holds the pointer.
  int grabPointer(Window window, bool ownerEvents, bool patient);
  int grabKeyboard(Window window);
  // Pops the stack from index `from` on; the pop-ups above `from` (and it
  // too when `includingFrom`) hear PopupDismissed, top first, once the grabs
  // have followed.
  void popFrom(std::size_t from, bool includingFrom);
  static void tell(X11Window* window, MessageKind kind);

  UiThread& thread_;
  X11Window* drag_ = nullptr;
  std::vector<X11Window*> popups_;
  bool keyboardGrabbed_ = false;
  // The button whose press dismissed the pop-ups, while it is held.
  unsigned int dismissingButton_ = 0;
};

}  // namespace s::gui::native::x11
