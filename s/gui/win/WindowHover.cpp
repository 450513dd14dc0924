/*
 * Connects the window to its hover controller and keeps the window on the screen. HoverHost gives
 * the controller what it acts on: opacity, bounds, the pointer with the Shift state, and timers on
 * the native window. Each setter first hands itself to the window thread and then either forwards
 * to `hover_` or sets a flag. `clampedToScreen` and `placeVisible` read those flags to pull bounds
 * onto the monitors during moves, or to check the position once when the window is shown.
 */
#include "s/gui/win/ScreenFit.h"
#include "s/gui/win/Window.h"

// The window's hover behaviours (fading, sliding, following the pointer) and
// keeping it on the screen.
namespace s::gui::win {

using std::int32_t;

void Window::HoverHost::setOpacity(int32_t percent) {
  // The percentage is recorded even when no native window exists yet; only the native call is
  // skipped.
  window_.shownOpacity_ = percent;
  if (window_.native() != nullptr) window_.top()->setOpacity(percent);
}

void Window::HoverHost::setBounds(const native::Rect& bounds) {
  window_.setBounds(bounds.x, bounds.y, bounds.width, bounds.height);
}

PointerState Window::HoverHost::pointer() const {
  PointerState state;
  // Without a UI thread the default PointerState comes back. Of the modifiers, only Shift is kept.
  if (window_.thread_ == nullptr) return state;
  int32_t modifiers = 0;
  window_.thread_->queryPointer(state.x, state.y, modifiers);
  state.shiftHeld = (modifiers & native::MOD_SHIFT) != 0;
  return state;
}

void Window::HoverHost::startTimer(int32_t id, int32_t periodMs) {
  if (window_.native() != nullptr) window_.native()->setTimer(id, periodMs);
}

void Window::HoverHost::stopTimer(int32_t id) {
  if (window_.native() != nullptr) window_.native()->killTimer(id);
}

void Window::setFadeOnHover(bool on) {
  if (handedToWindowThread([&] { setFadeOnHover(on); })) return;
  hover_.setFadeOnHover(on);
}

void Window::setSlideOnHover(bool on) {
  if (handedToWindowThread([&] { setSlideOnHover(on); })) return;
  hover_.setSlideOnHover(on);
}

void Window::setHoverOnlyOnTop(bool onlyOnTop, bool shiftOverride) {
  if (handedToWindowThread([&] { setHoverOnlyOnTop(onlyOnTop, shiftOverride); })) return;
  hover_.setOnlyWhileOnTop(onlyOnTop);
  hover_.setShiftOverride(shiftOverride);
}

void Window::setSlideSize(int32_t width, int32_t height) {
  if (handedToWindowThread([&] { setSlideSize(width, height); })) return;
  hover_.setSlideSize(width, height);
}

void Window::setHoverDelay(int32_t seconds) {
  if (handedToWindowThread([&] { setHoverDelay(seconds); })) return;
  hover_.setDelaySeconds(seconds);
}

void Window::setFollowPointer(bool on) {
  if (handedToWindowThread([&] { setFollowPointer(on); })) return;
  hover_.setFollowPointer(on);
}

void Window::setClampToScreen(bool on) {
  if (handedToWindowThread([&] { setClampToScreen(on); })) return;
  clampToScreen_ = on;
}

void Window::setCheckVisibleOnShow(bool on) {
  if (handedToWindowThread([&] { setCheckVisibleOnShow(on); })) return;
  checkVisibleOnShow_ = on;
}

native::Rect Window::clampedToScreen(const native::Rect& bounds) const {
  if (!clampToScreen_ || thread_ == nullptr) return bounds;
  return clampToScreen(bounds, thread_->monitors());
}

void Window::placeVisible() {
  // Skipped when clamping is on, because every move already passes through `clampedToScreen`. The
  // check needs a thread for the monitor list.
  if (!checkVisibleOnShow_ || clampToScreen_ || thread_ == nullptr) return;
  const native::Rect bounds = screenBounds();
  const native::Rect placed = placeVisibleOnShow(bounds, thread_->monitors());
  // Only the location changes, never the size, and only when the placement differs from the
  // current bounds.
  if (!(placed == bounds)) setLocation(placed.x, placed.y);
}

}  // namespace s::gui::win
