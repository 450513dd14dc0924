#include "s/gui/win/HoverEffects.h"

#include <algorithm>

namespace s::gui::win {

using std::int32_t;

namespace {

// The bit of `runningTimers_` for a timer id, 0 for ids that are not ours.
constexpr std::uint32_t FOLLOW_BIT = 1U << 7;

std::uint32_t bitOf(int32_t id) {
  if (id >= HoverEffects::FADE_COUNTDOWN_TIMER && id <= HoverEffects::SLIDE_AWAY_TIMER)
    return 1U << id;
  if (id == HoverEffects::FOLLOW_POINTER_TIMER) return FOLLOW_BIT;
  return 0;
}

// One tick's change of a size or an opacity: a fraction of the whole, at
// least 1 so that small values still move.
int32_t stepOf(int32_t whole, int32_t divisor) {
  return std::max(whole / divisor, 1);
}

bool contains(const native::Rect& r, std::int32_t width, std::int32_t height,
              const PointerState& p) {
  return p.x >= r.x && p.x < r.x + width && p.y >= r.y && p.y < r.y + height;
}

}  // namespace

// Settings.

void HoverEffects::setFadeOnHover(bool on) {
  fadeOnHover_ = on;
  if (!on) stopFading();
}

void HoverEffects::setSlideOnHover(bool on) {
  slideOnHover_ = on;
  if (!on) restoreSize();
}

void HoverEffects::setSlideSize(int32_t width, int32_t height) {
  slideWidth_ = width;
  slideHeight_ = height;
}

void HoverEffects::setFollowPointer(bool on) {
  followPointer_ = on;
  if (on) {
    start(FOLLOW_POINTER_TIMER, FOLLOW_POINTER_PERIOD);
  } else {
    stop(FOLLOW_POINTER_TIMER);
  }
}

void HoverEffects::reset() {
  setFadeOnHover(false);
  setSlideOnHover(false);
  setFollowPointer(false);
  countdownMs_ = 0;
}

// State.

int32_t HoverEffects::targetOpacity() const {
  if (opacityOnlyOnTop_ && !host_.isKeptOnTop()) return 100;
  return opacity_;
}

bool HoverEffects::isFading() const {
  return running(FADE_OUT_TIMER) || running(FADE_COUNTDOWN_TIMER) || running(FADE_IN_TIMER);
}

bool HoverEffects::shiftOverrideHeld() const {
  return shiftOverride_ && host_.pointer().shiftHeld;
}

bool HoverEffects::mayStart() const {
  return !onlyWhileOnTop_ || host_.isKeptOnTop();
}

void HoverEffects::start(int32_t id, int32_t periodMs) {
  runningTimers_ |= bitOf(id);
  host_.startTimer(id, periodMs);
}

void HoverEffects::stop(int32_t id) {
  if (!running(id)) return;
  runningTimers_ &= ~bitOf(id);
  host_.stopTimer(id);
}

bool HoverEffects::running(int32_t id) const {
  return (runningTimers_ & bitOf(id)) != 0;
}

void HoverEffects::stopFading() {
  const bool wasFading = isFading();
  stop(FADE_OUT_TIMER);
  stop(FADE_COUNTDOWN_TIMER);
  stop(FADE_IN_TIMER);
  if (wasFading) host_.setOpacity(targetOpacity());
}

void HoverEffects::restoreSize() {
  stop(SLIDE_AWAY_TIMER);
  stop(SLIDE_WAIT_TIMER);
  stop(SLIDE_BACK_TIMER);
  if (savedWidth_ == NO_SIZE) return;
  native::Rect bounds = host_.bounds();
  bounds.width = savedWidth_;
  bounds.height = savedHeight_;
  savedWidth_ = savedHeight_ = NO_SIZE;
  host_.setBounds(bounds);
}

// Messages.

void HoverEffects::onPointerOver() {
  if (!mayStart()) return;
  if (fadeOnHover_) {
    stop(FADE_COUNTDOWN_TIMER);
    stop(FADE_IN_TIMER);
    restoreSize();
    if (shiftOverrideHeld()) {
      // No fade while Shift is held; a window still faded comes back at once
      // (fading in jumps to the target with Shift held) instead of staying
      // hidden with its countdown stopped.
      stop(FADE_OUT_TIMER);
      if (host_.opacity() < targetOpacity()) start(FADE_IN_TIMER, FADE_IN_PERIOD);
      return;
    }
    // A fade already under way keeps its timer: restarting it on every move
    // would hold it back as long as the pointer moves faster than it ticks.
    if (!running(FADE_OUT_TIMER)) start(FADE_OUT_TIMER, FADE_OUT_PERIOD);
  } else if (slideOnHover_) {
    if (shiftOverrideHeld()) return;
    if (savedWidth_ == NO_SIZE) {
      const native::Rect bounds = host_.bounds();
      savedWidth_ = bounds.width;
      savedHeight_ = bounds.height;
    }
    stop(SLIDE_WAIT_TIMER);
    stop(SLIDE_BACK_TIMER);
    if (!running(SLIDE_AWAY_TIMER)) start(SLIDE_AWAY_TIMER, SLIDE_AWAY_PERIOD);
  }
}

bool HoverEffects::onTimer(int32_t id) {
  if (bitOf(id) == 0) return false;
  // A tick queued before its timer was stopped is dropped.
  if (!running(id)) return true;
  switch (id) {
    case FADE_OUT_TIMER:
      fadeOutTick();
      break;
    case FADE_COUNTDOWN_TIMER:
      countdownTick();
      break;
    case FADE_IN_TIMER:
      fadeInTick();
      break;
    case SLIDE_AWAY_TIMER:
      slideAwayTick();
      break;
    case SLIDE_WAIT_TIMER:
      slideWaitTick();
      break;
    case SLIDE_BACK_TIMER:
      slideBackTick();
      break;
    case FOLLOW_POINTER_TIMER:
      followPointerTick();
      break;
    default:
      break;
  }
  return true;
}

// Fading: out in steps of a fifth of the target, hidden for the delay once
// the pointer has left, back in steps of a tenth.

void HoverEffects::fadeOutTick() {
  const int32_t opacity = std::max(host_.opacity() - stepOf(targetOpacity(), FADE_OUT_DIVISOR), 0);
  host_.setOpacity(opacity);
  if (opacity > 0) return;
  countdownMs_ = delaySeconds_ * 1000;
  stop(FADE_OUT_TIMER);
  start(FADE_COUNTDOWN_TIMER, FADE_COUNTDOWN_PERIOD);
}

void HoverEffects::countdownTick() {
  const PointerState pointer = host_.pointer();
  if (shiftOverride_ && pointer.shiftHeld) {
    stop(FADE_COUNTDOWN_TIMER);
    start(FADE_IN_TIMER, FADE_IN_PERIOD);
    return;
  }
  const native::Rect bounds = host_.bounds();
  if (contains(bounds, bounds.width, bounds.height, pointer)) return;
  countdownMs_ -= FADE_COUNTDOWN_PERIOD;
  if (countdownMs_ >= 1) return;
  stop(FADE_COUNTDOWN_TIMER);
  start(FADE_IN_TIMER, FADE_IN_PERIOD);
}

void HoverEffects::fadeInTick() {
  const int32_t target = targetOpacity();
  int32_t opacity = target;
  if (!shiftOverrideHeld())
    opacity = std::min(host_.opacity() + stepOf(target, FADE_IN_DIVISOR), target);
  host_.setOpacity(opacity);
  if (opacity >= target) stop(FADE_IN_TIMER);
}

// Sliding: each sliding axis shrinks by a fifth of its full size per tick
// down to the slide size, waits the delay, and once the pointer is outside
// the full-size rectangle grows back by a fifteenth per tick.

void HoverEffects::slideAwayTick() {
  native::Rect bounds = host_.bounds();
  const auto shrink = [](int32_t& size, int32_t slideSize, int32_t fullSize) {
    if (slideSize == NO_SIZE || size <= slideSize) return;
    size = std::max(size - stepOf(fullSize, SLIDE_AWAY_DIVISOR), slideSize);
  };
  shrink(bounds.width, slideWidth_, savedWidth_);
  shrink(bounds.height, slideHeight_, savedHeight_);
  host_.setBounds(bounds);
  const bool widthDone = slideWidth_ == NO_SIZE || bounds.width <= slideWidth_;
  const bool heightDone = slideHeight_ == NO_SIZE || bounds.height <= slideHeight_;
  if (!widthDone || !heightDone) return;
  stop(SLIDE_AWAY_TIMER);
  start(SLIDE_WAIT_TIMER, delaySeconds_ * 1000);
}

void HoverEffects::slideWaitTick() {
  const PointerState pointer = host_.pointer();
  if (contains(host_.bounds(), savedWidth_, savedHeight_, pointer)) return;
  stop(SLIDE_WAIT_TIMER);
  start(SLIDE_BACK_TIMER, SLIDE_BACK_PERIOD);
}

void HoverEffects::slideBackTick() {
  native::Rect bounds = host_.bounds();
  const auto grow = [](int32_t& size, int32_t fullSize) {
    if (size < fullSize) size = std::min(size + stepOf(fullSize, SLIDE_BACK_DIVISOR), fullSize);
  };
  grow(bounds.width, savedWidth_);
  grow(bounds.height, savedHeight_);
  host_.setBounds(bounds);
  if (bounds.width < savedWidth_ || bounds.height < savedHeight_) return;
  savedWidth_ = savedHeight_ = NO_SIZE;
  stop(SLIDE_BACK_TIMER);
}

void HoverEffects::followPointerTick() {
  const PointerState pointer = host_.pointer();
  native::Rect bounds = host_.bounds();
  bounds.x = pointer.x - bounds.width / 2;
  bounds.y = pointer.y - bounds.height / 2;
  host_.setBounds(bounds);
}

}  // namespace s::gui::win
