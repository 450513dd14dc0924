#include "s/gui/native/x11/Capture.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

namespace {

// A grab of another program may be ending just as ours starts (the window
// manager's, a hot-key daemon's that opened the menu, a press on another
// window that is being let go): a grab that finds the device held is tried
// again a few times, for half a second at most, before giving up.
constexpr int GRAB_TRIES = 10;
constexpr std::chrono::milliseconds GRAB_PAUSE{50};

template <typename Attempt>
int retried(Attempt attempt) {
  int status = attempt();
  for (int tried = 1; tried < GRAB_TRIES && (status == AlreadyGrabbed || status == GrabFrozen);
       ++tried) {
    std::this_thread::sleep_for(GRAB_PAUSE);
    status = attempt();
  }
  return status;
}

// Whether `window` is `outer` or lies inside it.
bool within(const X11Window* window, const X11Window* outer) {
  for (; window != nullptr; window = window->parent()) {
    if (window == outer) return true;
  }
  return false;
}

}  // namespace

void Capture::beginDrag(X11Window* window) {
  if (drag_ == window) return;
  X11Window* const previous = std::exchange(drag_, window);
  settle();
  if (previous != nullptr) tell(previous, MessageKind::CaptureLost);
}

void Capture::endDrag(X11Window* window) {
  if (drag_ != window) return;
  drag_ = nullptr;
  settle();
}

bool Capture::pushPopup(X11Window* popup) {
  if (holdsPopup(popup)) return true;
  if (popup->kind() != X11Window::Kind::POPUP || !popup->isViewable()) return false;
  // A pop-up opening ends a drag, once its grabs are had.
  X11Window* const dragging = std::exchange(drag_, nullptr);
  popups_.push_back(popup);
  if (!applyGrabs()) {
    popups_.pop_back();
    drag_ = dragging;
    settle();
    return false;
  }
  if (dragging != nullptr) tell(dragging, MessageKind::CaptureLost);
  return true;
}

void Capture::releasePopup(X11Window* popup) {
  const auto found = std::find(popups_.begin(), popups_.end(), popup);
  if (found == popups_.end()) return;
  popFrom(static_cast<std::size_t>(found - popups_.begin()), false);
}

bool Capture::holdsPopup(const X11Window* popup) const {
  return std::find(popups_.begin(), popups_.end(), popup) != popups_.end();
}

bool Capture::isOutsidePopups(int screenX, int screenY) const {
  return std::none_of(popups_.begin(), popups_.end(), [&](const X11Window* popup) {
    // On the screen, in the screen's pixels as the press is.
    const Rect bounds = popup->thread().scaling().toDevice(popup->getBounds());
    return screenX >= bounds.x && screenX < bounds.x + bounds.width && screenY >= bounds.y &&
           screenY < bounds.y + bounds.height;
  });
}

void Capture::dismissPopups() {
  popFrom(0, true);
}

bool Capture::pressDismisses(const XButtonEvent& press) {
  dismissingButton_ = 0;
  if (popups_.empty() || drag_ != nullptr || !isOutsidePopups(press.x_root, press.y_root)) {
    return false;
  }
  dismissingButton_ = press.button;
  dismissPopups();
  return true;
}

bool Capture::swallowsRelease(const XButtonEvent& release) {
  if (dismissingButton_ == 0 || release.button != dismissingButton_) return false;
  dismissingButton_ = 0;
  return true;
}

void Capture::releaseForWindowManager() {
  drag_ = nullptr;
  popFrom(0, true);
}

void Capture::windowGone(X11Window* window) {
  const bool dragGone = drag_ != nullptr && within(drag_, window);
  if (dragGone) drag_ = nullptr;
  // Pop-ups have no parent window: only the window itself can be one.
  const auto found = std::find(popups_.begin(), popups_.end(), window);
  if (found != popups_.end()) {
    popFrom(static_cast<std::size_t>(found - popups_.begin()), false);
  } else if (dragGone) {
    settle();
  }
}

void Capture::windowHidden() {
  X11Window* lostDrag = nullptr;
  if (drag_ != nullptr && !drag_->isViewable()) lostDrag = std::exchange(drag_, nullptr);
  const auto hidden = std::find_if(popups_.begin(), popups_.end(),
                                   [](const X11Window* popup) { return !popup->isViewable(); });
  if (hidden != popups_.end()) {
    popFrom(static_cast<std::size_t>(hidden - popups_.begin()), false);
  } else if (lostDrag != nullptr) {
    settle();
  }
  if (lostDrag != nullptr) tell(lostDrag, MessageKind::CaptureLost);
}

void Capture::clear() {
  drag_ = nullptr;
  popups_.clear();
  keyboardGrabbed_ = false;
  dismissingButton_ = 0;
}

bool Capture::applyGrabs() {
  Display* display = thread_.display();
  bool held = true;
  if (drag_ != nullptr) {
    // Our own grabs move from window to window at once; only another
    // program's grab could stand in the way, and a drag does without then.
    grabPointer(drag_->xid(), false, false);
  } else if (!popups_.empty()) {
    held = grabPointer(popups_.back()->xid(), true, true) == GrabSuccess;
  } else {
    XUngrabPointer(display, CurrentTime);
  }
  if (!popups_.empty() && held) {
    held = grabKeyboard(popups_.back()->xid()) == GrabSuccess;
    keyboardGrabbed_ = held;
    if (!held && drag_ == nullptr) XUngrabPointer(display, CurrentTime);
  } else if (keyboardGrabbed_) {
    XUngrabKeyboard(display, CurrentTime);
    keyboardGrabbed_ = false;
  }
  XFlush(display);
  return held;
}

void Capture::settle() {
  popFrom(popups_.size(), true);
}

int Capture::grabPointer(Window window, bool ownerEvents, bool patient) {
  const auto attempt = [&] {
    return XGrabPointer(thread_.display(), window, ownerEvents ? True : False, POINTER_EVENTS,
                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  };
  return patient ? retried(attempt) : attempt();
}

int Capture::grabKeyboard(Window window) {
  return retried([&] {
    return XGrabKeyboard(thread_.display(), window, True, GrabModeAsync, GrabModeAsync,
                         CurrentTime);
  });
}

void Capture::popFrom(std::size_t from, bool includingFrom) {
  const std::size_t first = includingFrom ? from : from + 1;
  std::vector<X11Window*> dismissed;
  if (first < popups_.size()) dismissed.assign(popups_.begin() + first, popups_.end());
  if (from < popups_.size()) popups_.resize(from);
  if (!applyGrabs()) {
    dismissed.insert(dismissed.begin(), popups_.begin(), popups_.end());
    popups_.clear();
    applyGrabs();
  }
  // The hooks may open, release or destroy pop-ups: the stack is settled
  // before they run, and a window destroyed meanwhile hears nothing.
  for (auto popup = dismissed.rbegin(); popup != dismissed.rend(); ++popup)
    tell(*popup, MessageKind::PopupDismissed);
}

void Capture::tell(X11Window* window, MessageKind kind) {
  NativeMessage message;
  message.kind = kind;
  window->deliver(message);
}

}  // namespace s::gui::native::x11
