#pragma once

#include <cstdint>

#include "s/gui/native/NativeWindow.h"

// The top-level window's hover behaviours: fading out or sliding away while
// the pointer is over the window, coming back a while after it has left, and
// following the pointer. They run on the window's thread, driven by the
// window's pointer and timer messages, and act on the window through a small
// host interface, so that they can be tested without a window.
namespace s::gui::win {

// Where the pointer is on the screen and whether a Shift key is held, read
// together.
struct PointerState {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool shiftHeld = false;
};

// What the hover behaviours need of their window; every call happens on the
// window's thread.
class IHoverHost {
 public:
  virtual ~IHoverHost() = default;
  // The window's opacity in percent (100: opaque).
  virtual std::int32_t opacity() const = 0;
  virtual void setOpacity(std::int32_t percent) = 0;
  // The window's bounds on the screen.
  virtual native::Rect bounds() const = 0;
  virtual void setBounds(const native::Rect& bounds) = 0;
  virtual PointerState pointer() const = 0;
  virtual bool isKeptOnTop() const = 0;
  // Starts (or restarts) a timer of the window: every `periodMs` the window
  // hands `id` to HoverEffects::onTimer until the timer is stopped.
  virtual void startTimer(std::int32_t id, std::int32_t periodMs) = 0;
  virtual void stopTimer(std::int32_t id) = 0;
};

class HoverEffects {
 public:
  // Timer ids (the window's own custom timers use ids far above these).
  static constexpr std::int32_t FADE_COUNTDOWN_TIMER = 1;  // hidden, waiting to come back
  static constexpr std::int32_t FADE_IN_TIMER = 2;
  static constexpr std::int32_t FADE_OUT_TIMER = 3;
  static constexpr std::int32_t SLIDE_WAIT_TIMER = 4;  // slid away, waiting for the pointer to go
  static constexpr std::int32_t SLIDE_BACK_TIMER = 5;
  static constexpr std::int32_t SLIDE_AWAY_TIMER = 6;
  static constexpr std::int32_t FOLLOW_POINTER_TIMER = 100;

  // Timer periods and steps, in milliseconds.
  static constexpr std::int32_t FADE_OUT_PERIOD = 10;
  static constexpr std::int32_t FADE_COUNTDOWN_PERIOD = 500;
  static constexpr std::int32_t FADE_IN_PERIOD = 25;
  static constexpr std::int32_t SLIDE_AWAY_PERIOD = 10;
  static constexpr std::int32_t SLIDE_BACK_PERIOD = 25;
  static constexpr std::int32_t FOLLOW_POINTER_PERIOD = 100;
  // Each tick changes the opacity (the size) by the target (the full size)
  // divided by these, at least by 1.
  static constexpr std::int32_t FADE_OUT_DIVISOR = 5;
  static constexpr std::int32_t FADE_IN_DIVISOR = 10;
  static constexpr std::int32_t SLIDE_AWAY_DIVISOR = 5;
  static constexpr std::int32_t SLIDE_BACK_DIVISOR = 15;

  static constexpr std::int32_t DEFAULT_DELAY_SECONDS = 5;
  // A slide size on an axis that does not slide; also "no size saved".
  static constexpr std::int32_t NO_SIZE = -1;

  explicit HoverEffects(IHoverHost& host) : host_(host) {}
  HoverEffects(const HoverEffects&) = delete;
  HoverEffects& operator=(const HoverEffects&) = delete;

  // Settings. Switching a behaviour off stops its timers and gives the window
  // its opacity or its size back.
  void setFadeOnHover(bool on);
  bool isFadeOnHover() const { return fadeOnHover_; }
  // Sliding reacts to the pointer only while fading is off.
  void setSlideOnHover(bool on);
  bool isSlideOnHover() const { return slideOnHover_; }
  // Fading and sliding start only while the window is kept on top.
  void setOnlyWhileOnTop(bool on) { onlyWhileOnTop_ = on; }
  // Holding Shift keeps the window from fading or sliding away and brings a
  // faded window back at once.
  void setShiftOverride(bool on) { shiftOverride_ = on; }
  // The size the window slides down to; NO_SIZE: that axis keeps its size.
  void setSlideSize(std::int32_t width, std::int32_t height);
  // How long a faded or slid window waits before it may come back.
  void setDelaySeconds(std::int32_t seconds) { delaySeconds_ = seconds; }
  void setFollowPointer(bool on);
  bool isFollowPointer() const { return followPointer_; }
  // The opacity the window has when it is not faded (percent), and whether
  // that applies only while the window is kept on top (else it is opaque).
  void setOpacity(std::int32_t percent) { opacity_ = percent; }
  void setOpacityOnlyOnTop(bool on) { opacityOnlyOnTop_ = on; }

  // The window forwards every pointer move over it.
  void onPointerOver();
  // The window forwards every timer; returns whether `id` is one of the ids
  // above (the message is then handled).
  bool onTimer(std::int32_t id);

  // Switches every behaviour off (the window is being cleared).
  void reset();

  // Whether a fade is under way (fading out, hidden, or fading in): the
  // window should not apply its own opacity meanwhile, but hand a new one
  // to setOpacity here.
  bool isFading() const;
  // Whether the window is smaller than its full size (sliding away, slid
  // away or growing back).
  bool isSliding() const { return savedWidth_ != NO_SIZE; }
  // The opacity the window comes back to.
  std::int32_t targetOpacity() const;
  // The time left before a faded window may come back, in milliseconds.
  std::int32_t countdown() const { return countdownMs_; }

 private:
  bool shiftOverrideHeld() const;
  bool mayStart() const;
  void start(std::int32_t id, std::int32_t periodMs);
  void stop(std::int32_t id);
  bool running(std::int32_t id) const;
  void stopFading();
  void restoreSize();
  void fadeOutTick();
  void countdownTick();
  void fadeInTick();
  void slideAwayTick();
  void slideWaitTick();
  void slideBackTick();
  void followPointerTick();

  IHoverHost& host_;
  bool fadeOnHover_ = false;
  bool slideOnHover_ = false;
  bool onlyWhileOnTop_ = false;
  bool shiftOverride_ = false;
  bool followPointer_ = false;
  bool opacityOnlyOnTop_ = false;
  std::int32_t slideWidth_ = NO_SIZE;
  std::int32_t slideHeight_ = NO_SIZE;
  std::int32_t delaySeconds_ = DEFAULT_DELAY_SECONDS;
  std::int32_t opacity_ = 100;
  std::int32_t countdownMs_ = 0;
  // The window's full size while it is slid away.
  std::int32_t savedWidth_ = NO_SIZE;
  std::int32_t savedHeight_ = NO_SIZE;
  // Bit (1 << id) for timers 1 to 6, bit 7 for the follow timer: which
  // timers this object has started and not stopped.
  std::uint32_t runningTimers_ = 0;
};

}  // namespace s::gui::win
