// Drag and pop-up captures of the headless layer, kept as the X11 layer
// keeps them (x11/Capture.*), without grabs: the pointer and the keyboard are
// played by HeadlessDisplay::press and keyDown.
#include <algorithm>
#include <utility>

#include "s/gui/native/headless/HeadlessWindow.h"

namespace s::gui::native::headless {

namespace {

// True when window is outer itself or any of its descendants, found by walking up the parent
// chain.
bool within(const HeadlessWindow* window, const HeadlessWindow* outer) {
  for (; window != nullptr; window = window->parent()) {
    if (window == outer) return true;
  }
  return false;
}

// Sends a message that carries only its kind.
void tell(HeadlessWindow* window, MessageKind kind) {
  NativeMessage message;
  message.kind = kind;
  window->send(message);
}

// Half-open test: the right and bottom edges are outside.
bool contains(const Rect& rect, std::int32_t x, std::int32_t y) {
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

}  // namespace

// Only one window holds the drag. Taking it again is a no-op with no message; switching tells the
// previous holder CaptureLost after the switch.
void HeadlessDisplay::beginDrag(HeadlessWindow* window) {
  if (captured_ == window) return;
  HeadlessWindow* const previous = std::exchange(captured_, window);
  if (previous != nullptr) tell(previous, MessageKind::CaptureLost);
}

// Only the current holder can end the drag; calls from other windows are ignored.
void HeadlessDisplay::endDrag(HeadlessWindow* window) {
  if (captured_ == window) captured_ = nullptr;
}

// A pop-up already on the stack succeeds without moving. Refused when grabs are refused, or when
// the window is not a viewable pop-up.
bool HeadlessDisplay::pushPopup(HeadlessWindow* popup) {
  if (std::find(popups_.begin(), popups_.end(), popup) != popups_.end()) return true;
  if (grabsRefused_ || !popup->isPopup() || !popup->isViewable()) return false;
  popups_.push_back(popup);
  // A pop-up opening ends a drag.
  if (HeadlessWindow* const dragging = std::exchange(captured_, nullptr)) {
    tell(dragging, MessageKind::CaptureLost);
  }
  return true;
}

void HeadlessDisplay::releasePopup(HeadlessWindow* popup) {
  const auto found = std::find(popups_.begin(), popups_.end(), popup);
  if (found != popups_.end()) popFrom(static_cast<std::size_t>(found - popups_.begin()), false);
}

// Example: stack [A,B,C] with from 1 and includingFrom false leaves [A]. B goes silently and C is
// told PopupDismissed. The stack is trimmed before any message is sent, topmost first.
void HeadlessDisplay::popFrom(std::size_t from, bool includingFrom) {
  const std::size_t first = includingFrom ? from : from + 1;
  std::vector<HeadlessWindow*> dismissed;
  if (first < popups_.size()) dismissed.assign(popups_.begin() + first, popups_.end());
  if (from < popups_.size()) popups_.resize(from);
  for (auto popup = dismissed.rbegin(); popup != dismissed.rend(); ++popup)
    tell(*popup, MessageKind::PopupDismissed);
}

// Clears the drag, without a message, when the gone window or one of its descendants holds it.
// Removes the window if it is a pop-up.
void HeadlessDisplay::windowGone(HeadlessWindow* window) {
  if (captured_ != nullptr && within(captured_, window)) captured_ = nullptr;
  releasePopup(window);
}

// The first hidden pop-up goes silently and those above it are dismissed. CaptureLost goes out
// last, after the stack is settled.
void HeadlessDisplay::windowHidden() {
  HeadlessWindow* lostDrag = nullptr;
  if (captured_ != nullptr && !captured_->isViewable())
    lostDrag = std::exchange(captured_, nullptr);
  const auto hidden = std::find_if(popups_.begin(), popups_.end(), [](const HeadlessWindow* popup) {
    return !popup->isViewable();
  });
  if (hidden != popups_.end()) popFrom(static_cast<std::size_t>(hidden - popups_.begin()), false);
  if (lostDrag != nullptr) tell(lostDrag, MessageKind::CaptureLost);
}

// Drops the drag silently and dismisses every pop-up, the bottom one included.
void HeadlessDisplay::releaseForWindowManager() {
  captured_ = nullptr;
  popFrom(0, true);
}

HeadlessWindow* HeadlessDisplay::press(HeadlessWindow* under, std::int32_t screenX,
                                       std::int32_t screenY) {
  // With no drag, a press outside every pop-up closes them all and is consumed. During a drag the
  // holder gets every press wherever it lands.
  if (captured_ == nullptr && !popups_.empty() &&
      std::none_of(popups_.begin(), popups_.end(), [&](const HeadlessWindow* popup) {
        return contains(popup->getBounds(), screenX, screenY);
      })) {
    popFrom(0, true);
    return nullptr;
  }
  HeadlessWindow* const target = captured_ != nullptr ? captured_ : under;
  if (target == nullptr || target->isDestroyed()) return nullptr;
  NativeMessage message;
  message.kind = MessageKind::LeftButtonDown;
  message.screenX = screenX;
  message.screenY = screenY;
  target->send(message);
  return target;
}

HeadlessWindow* HeadlessDisplay::keyDown(HeadlessWindow* focused, std::int32_t key) {
  // The topmost pop-up takes keys ahead of the focused window.
  HeadlessWindow* const target = popups_.empty() ? focused : popups_.back();
  if (target == nullptr || target->isDestroyed()) return nullptr;
  NativeMessage message;
  message.kind = MessageKind::KeyDown;
  message.key = key;
  target->send(message);
  return target;
}

}  // namespace s::gui::native::headless
