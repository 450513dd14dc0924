#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "s/gui/win/HoverEffects.h"

namespace s::gui::test {
namespace {

using native::Rect;
using win::HoverEffects;
using win::PointerState;

// A window as the hover behaviours see it: opacity, bounds, the pointer and
// the running timers with their periods, all set and read by the tests.
class FakeHoverHost final : public win::IHoverHost {
 public:
  std::int32_t opacity() const override { return opacity_; }
  void setOpacity(std::int32_t percent) override {
    opacity_ = percent;
    opacities.push_back(percent);
  }
  Rect bounds() const override { return bounds_; }
  void setBounds(const Rect& bounds) override { bounds_ = bounds; }
  PointerState pointer() const override { return pointer_; }
  bool isKeptOnTop() const override { return onTop; }
  void startTimer(std::int32_t id, std::int32_t periodMs) override { timers[id] = periodMs; }
  void stopTimer(std::int32_t id) override { timers.erase(id); }

  bool runs(std::int32_t id) const { return timers.count(id) != 0; }
  // The period of a running timer, 0 when it does not run.
  std::int32_t period(std::int32_t id) const { return runs(id) ? timers.at(id) : 0; }

  std::int32_t opacity_ = 100;
  Rect bounds_{100, 100, 200, 100};
  PointerState pointer_{150, 150, false};
  bool onTop = true;
  std::map<std::int32_t, std::int32_t> timers;
  std::vector<std::int32_t> opacities;  // every opacity set, in order
};

class Hover : public ::testing::Test {
 protected:
  // Delivers timer `id` as the window would, while it runs; returns whether
  // it still runs afterwards.
  bool tick(std::int32_t id) {
    EXPECT_TRUE(host.runs(id)) << "timer " << id;
    EXPECT_TRUE(hover.onTimer(id));
    return host.runs(id);
  }
  // Ticks `id` until it stops (at most `limit` times); returns the ticks.
  std::int32_t tickUntilStopped(std::int32_t id, std::int32_t limit = 1000) {
    std::int32_t ticks = 0;
    while (host.runs(id) && ticks < limit) {
      hover.onTimer(id);
      ++ticks;
    }
    EXPECT_FALSE(host.runs(id)) << "timer " << id << " still runs";
    return ticks;
  }
  void pointerOutside() { host.pointer_ = {50, 50, false}; }
  void pointerInside() { host.pointer_ = {150, 150, false}; }
  // Fades the window out completely from the pointer coming over it.
  void fadeOut() {
    hover.onPointerOver();
    tickUntilStopped(HoverEffects::FADE_OUT_TIMER);
    ASSERT_EQ(host.opacity_, 0);
  }

  FakeHoverHost host;
  HoverEffects hover{host};
};

// Each fade-out tick takes a fifth of the target (at least 1) and stops at 0;
// the target is the configured opacity, or 100 when the opacity applies only
// on top and the window is not on top.
TEST_F(Hover, FadeOutStepsByAFifthOfTheTarget) {
  struct Row {
    std::int32_t target;
    bool onlyOnTop, onTop;
    std::vector<std::int32_t> steps;
  };
  const std::vector<Row> rows = {
      {80, false, true, {64, 48, 32, 16, 0}},
      {3, false, true, {2, 1, 0}},
      {100, false, true, {80, 60, 40, 20, 0}},
      {12, false, true, {10, 8, 6, 4, 2, 0}},  // 12 / 5 = 2
      {80, true, false, {80, 60, 40, 20, 0}},  // opaque off top: target 100 from 100
      {80, true, true, {64, 48, 32, 16, 0}},
  };
  for (const Row& r : rows) {
    FakeHoverHost host;
    host.onTop = r.onTop;
    host.opacity_ = r.onlyOnTop && !r.onTop ? 100 : r.target;
    HoverEffects hover(host);
    hover.setOpacity(r.target);
    hover.setOpacityOnlyOnTop(r.onlyOnTop);
    hover.setFadeOnHover(true);
    hover.onPointerOver();
    EXPECT_EQ(host.period(HoverEffects::FADE_OUT_TIMER), 10);
    while (host.runs(HoverEffects::FADE_OUT_TIMER))
      hover.onTimer(HoverEffects::FADE_OUT_TIMER);
    EXPECT_EQ(host.opacities, r.steps) << "target " << r.target;
    EXPECT_EQ(host.period(HoverEffects::FADE_COUNTDOWN_TIMER), 500);
    EXPECT_EQ(hover.countdown(), 5000);
  }
}

// A window whose opacity is not a multiple of the step is clamped at 0.
TEST_F(Hover, FadeOutNeverGoesBelowZero) {
  host.opacity_ = 7;
  hover.setOpacity(50);  // step 10
  hover.setFadeOnHover(true);
  hover.onPointerOver();
  EXPECT_FALSE(tick(HoverEffects::FADE_OUT_TIMER));
  EXPECT_EQ(host.opacity_, 0);
  EXPECT_TRUE(host.runs(HoverEffects::FADE_COUNTDOWN_TIMER));
}

// The countdown holds while the pointer is inside the window, runs down by
// 500 ms per tick outside, and the window then fades back in by a tenth of
// the target per tick.
TEST_F(Hover, CountdownHeldInsideThenFadesBackIn) {
  host.opacity_ = 80;
  hover.setOpacity(80);
  hover.setDelaySeconds(2);
  hover.setFadeOnHover(true);
  fadeOut();
  EXPECT_EQ(hover.countdown(), 2000);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(tick(HoverEffects::FADE_COUNTDOWN_TIMER));
  EXPECT_EQ(hover.countdown(), 2000);
  pointerOutside();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(tick(HoverEffects::FADE_COUNTDOWN_TIMER));
  EXPECT_EQ(hover.countdown(), 500);
  pointerInside();  // back in: the countdown holds again
  EXPECT_TRUE(tick(HoverEffects::FADE_COUNTDOWN_TIMER));
  pointerOutside();
  EXPECT_FALSE(tick(HoverEffects::FADE_COUNTDOWN_TIMER));
  EXPECT_EQ(host.period(HoverEffects::FADE_IN_TIMER), 25);
  EXPECT_EQ(host.opacity_, 0);
  host.opacities.clear();
  EXPECT_EQ(tickUntilStopped(HoverEffects::FADE_IN_TIMER), 10);
  EXPECT_EQ(host.opacities, (std::vector<std::int32_t>{8, 16, 24, 32, 40, 48, 56, 64, 72, 80}));
  EXPECT_FALSE(hover.isFading());
}

// Fading in takes at least 1 per tick and stops exactly at the target.
TEST_F(Hover, FadeInStepsStopAtTheTarget) {
  struct Row {
    std::int32_t target;
    std::vector<std::int32_t> steps;
  };
  const std::vector<Row> rows = {
      {5, {1, 2, 3, 4, 5}},
      {25, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 25}},
  };
  for (const Row& r : rows) {
    FakeHoverHost host;
    host.opacity_ = r.target;
    host.pointer_ = {0, 0, false};  // outside: no hold
    HoverEffects hover(host);
    hover.setOpacity(r.target);
    hover.setDelaySeconds(0);
    hover.setFadeOnHover(true);
    hover.onPointerOver();
    while (host.runs(HoverEffects::FADE_OUT_TIMER))
      hover.onTimer(HoverEffects::FADE_OUT_TIMER);
    hover.onTimer(HoverEffects::FADE_COUNTDOWN_TIMER);
    ASSERT_TRUE(host.runs(HoverEffects::FADE_IN_TIMER));
    host.opacities.clear();
    while (host.runs(HoverEffects::FADE_IN_TIMER))
      hover.onTimer(HoverEffects::FADE_IN_TIMER);
    EXPECT_EQ(host.opacities, r.steps) << "target " << r.target;
  }
}

// The pointer coming back over a window that is fading in fades it out
// again from where it is.
TEST_F(Hover, PointerOverWhileFadingInFadesOutAgain) {
  host.opacity_ = 100;
  hover.setOpacity(100);
  hover.setDelaySeconds(0);
  hover.setFadeOnHover(true);
  fadeOut();
  pointerOutside();
  tick(HoverEffects::FADE_COUNTDOWN_TIMER);
  tick(HoverEffects::FADE_IN_TIMER);
  tick(HoverEffects::FADE_IN_TIMER);
  EXPECT_EQ(host.opacity_, 20);
  hover.onPointerOver();
  EXPECT_FALSE(host.runs(HoverEffects::FADE_IN_TIMER));
  EXPECT_FALSE(tick(HoverEffects::FADE_OUT_TIMER));
  EXPECT_EQ(host.opacity_, 0);
}

// With the Shift override on, holding Shift keeps the window from fading and
// brings a faded window back at once, wherever the pointer is.
TEST_F(Hover, ShiftOverride) {
  host.opacity_ = 90;
  hover.setOpacity(90);
  hover.setFadeOnHover(true);
  hover.setShiftOverride(true);
  host.pointer_.shiftHeld = true;
  hover.onPointerOver();
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ(host.opacity_, 90);

  host.pointer_.shiftHeld = false;
  fadeOut();
  host.pointer_.shiftHeld = true;  // still inside, countdown not run down
  EXPECT_FALSE(tick(HoverEffects::FADE_COUNTDOWN_TIMER));
  EXPECT_FALSE(tick(HoverEffects::FADE_IN_TIMER));
  EXPECT_EQ(host.opacity_, 90);

  // Moving over a faded window with Shift held brings it back too.
  host.pointer_.shiftHeld = false;
  fadeOut();
  host.pointer_.shiftHeld = true;
  hover.onPointerOver();
  EXPECT_FALSE(host.runs(HoverEffects::FADE_COUNTDOWN_TIMER));
  EXPECT_FALSE(tick(HoverEffects::FADE_IN_TIMER));
  EXPECT_EQ(host.opacity_, 90);
}

// Without the override switched on, Shift changes nothing.
TEST_F(Hover, ShiftWithoutOverrideStillFades) {
  host.opacity_ = 50;
  hover.setOpacity(50);
  hover.setFadeOnHover(true);
  host.pointer_.shiftHeld = true;
  fadeOut();
  EXPECT_TRUE(tick(HoverEffects::FADE_COUNTDOWN_TIMER));
}

// "Only while on top": the pointer starts nothing while the window is not
// kept on top.
TEST_F(Hover, OnlyWhileOnTop) {
  hover.setOnlyWhileOnTop(true);
  hover.setFadeOnHover(true);
  host.onTop = false;
  hover.onPointerOver();
  EXPECT_TRUE(host.timers.empty());
  hover.setFadeOnHover(false);
  hover.setSlideOnHover(true);
  hover.setSlideSize(20, -1);
  hover.onPointerOver();
  EXPECT_TRUE(host.timers.empty());
  host.onTop = true;
  hover.onPointerOver();
  EXPECT_TRUE(host.runs(HoverEffects::SLIDE_AWAY_TIMER));
}

// The window shrinks by a fifth of its full size per tick on each sliding
// axis down to the slide size, waits the delay while the pointer is within
// its full-size rectangle, then grows back by a fifteenth per tick.
TEST_F(Hover, SlidesAwayAndBack) {
  struct Row {
    std::int32_t slideWidth, slideHeight;
    Rect slid;
    std::int32_t awayTicks, backTicks;
  };
  const Row rows[] = {
      // Width 200: steps of 40 down to 30 (5 ticks); back by 13 (14 ticks).
      // Height 100: steps of 20 down to 10 (5 ticks); back by 6 (15 ticks).
      {30, 10, {100, 100, 30, 10}, 5, 15},
      {30, -1, {100, 100, 30, 100}, 5, 14},
      {-1, 10, {100, 100, 200, 10}, 5, 15},
      // Height: 100 to 75 in one step of 20 and one clamped step.
      {-1, 75, {100, 100, 200, 75}, 2, 5},
  };
  for (const Row& r : rows) {
    FakeHoverHost host;
    HoverEffects hover(host);
    hover.setSlideOnHover(true);
    hover.setSlideSize(r.slideWidth, r.slideHeight);
    hover.setDelaySeconds(3);
    hover.onPointerOver();
    EXPECT_EQ(host.period(HoverEffects::SLIDE_AWAY_TIMER), 10);
    std::int32_t ticks = 0;
    while (host.runs(HoverEffects::SLIDE_AWAY_TIMER)) {
      hover.onTimer(HoverEffects::SLIDE_AWAY_TIMER);
      ++ticks;
      EXPECT_GE(host.bounds_.width, r.slid.width);
      EXPECT_GE(host.bounds_.height, r.slid.height);
    }
    EXPECT_EQ(ticks, r.awayTicks) << r.slideWidth << "," << r.slideHeight;
    EXPECT_EQ(host.bounds_, r.slid);
    EXPECT_EQ(host.period(HoverEffects::SLIDE_WAIT_TIMER), 3000);
    EXPECT_TRUE(hover.isSliding());
    // Still inside the full-size rectangle, outside the slid one: waits.
    host.pointer_ = {290, 190, false};
    hover.onTimer(HoverEffects::SLIDE_WAIT_TIMER);
    EXPECT_TRUE(host.runs(HoverEffects::SLIDE_WAIT_TIMER));
    host.pointer_ = {300, 150, false};
    hover.onTimer(HoverEffects::SLIDE_WAIT_TIMER);
    EXPECT_FALSE(host.runs(HoverEffects::SLIDE_WAIT_TIMER));
    EXPECT_EQ(host.period(HoverEffects::SLIDE_BACK_TIMER), 25);
    ticks = 0;
    while (host.runs(HoverEffects::SLIDE_BACK_TIMER)) {
      hover.onTimer(HoverEffects::SLIDE_BACK_TIMER);
      ++ticks;
      EXPECT_LE(host.bounds_.width, 200);
      EXPECT_LE(host.bounds_.height, 100);
    }
    EXPECT_EQ(ticks, r.backTicks) << r.slideWidth << "," << r.slideHeight;
    EXPECT_EQ(host.bounds_, (Rect{100, 100, 200, 100}));
    EXPECT_FALSE(hover.isSliding());
    EXPECT_TRUE(host.timers.empty());
  }
}

// The pointer over a slid window keeps the full size it saved first and
// starts the wait over; a window growing back slides away again.
TEST_F(Hover, PointerOverASlidWindowKeepsTheSavedSize) {
  hover.setSlideOnHover(true);
  hover.setSlideSize(40, 20);
  hover.onPointerOver();
  tickUntilStopped(HoverEffects::SLIDE_AWAY_TIMER);
  host.pointer_ = {110, 110, false};
  hover.onPointerOver();
  EXPECT_FALSE(host.runs(HoverEffects::SLIDE_WAIT_TIMER));
  tickUntilStopped(HoverEffects::SLIDE_AWAY_TIMER);
  pointerOutside();
  tick(HoverEffects::SLIDE_WAIT_TIMER);
  tick(HoverEffects::SLIDE_BACK_TIMER);
  EXPECT_GT(host.bounds_.width, 40);
  hover.onPointerOver();
  EXPECT_FALSE(host.runs(HoverEffects::SLIDE_BACK_TIMER));
  tickUntilStopped(HoverEffects::SLIDE_AWAY_TIMER);
  EXPECT_EQ(host.bounds_, (Rect{100, 100, 40, 20}));
  tick(HoverEffects::SLIDE_WAIT_TIMER);
  tickUntilStopped(HoverEffects::SLIDE_BACK_TIMER);
  EXPECT_EQ(host.bounds_, (Rect{100, 100, 200, 100}));
}

// Fading takes the pointer when both are on; a window slid away gets its size
// back when the pointer comes over it with fading on.
TEST_F(Hover, FadingTakesPrecedenceAndRestoresASlidWindow) {
  hover.setSlideOnHover(true);
  hover.setSlideSize(40, 20);
  hover.onPointerOver();
  tickUntilStopped(HoverEffects::SLIDE_AWAY_TIMER);
  hover.setFadeOnHover(true);
  hover.onPointerOver();
  EXPECT_EQ(host.bounds_, (Rect{100, 100, 200, 100}));
  EXPECT_FALSE(hover.isSliding());
  EXPECT_FALSE(host.runs(HoverEffects::SLIDE_WAIT_TIMER));
  EXPECT_TRUE(host.runs(HoverEffects::FADE_OUT_TIMER));
}

// Following the pointer runs every 100 ms from switching it on and puts the
// window's centre under the pointer.
TEST_F(Hover, FollowsThePointer) {
  hover.setFollowPointer(true);
  EXPECT_EQ(host.period(HoverEffects::FOLLOW_POINTER_TIMER), 100);
  host.pointer_ = {500, 400, false};
  tick(HoverEffects::FOLLOW_POINTER_TIMER);
  EXPECT_EQ(host.bounds_, (Rect{400, 350, 200, 100}));
  host.bounds_ = {0, 0, 31, 11};  // odd sizes: the extra pixel goes right and down
  host.pointer_ = {-10, 5, false};
  tick(HoverEffects::FOLLOW_POINTER_TIMER);
  EXPECT_EQ(host.bounds_, (Rect{-25, 0, 31, 11}));
  hover.setFollowPointer(false);
  EXPECT_FALSE(host.runs(HoverEffects::FOLLOW_POINTER_TIMER));
  // A tick queued before the timer stopped moves nothing.
  host.pointer_ = {1000, 1000, false};
  EXPECT_TRUE(hover.onTimer(HoverEffects::FOLLOW_POINTER_TIMER));
  EXPECT_EQ(host.bounds_, (Rect{-25, 0, 31, 11}));
}

// Switching a behaviour off in the middle stops its timers and gives the
// window its opacity or size back.
TEST_F(Hover, SwitchingOffRestores) {
  host.opacity_ = 70;
  hover.setOpacity(70);
  hover.setFadeOnHover(true);
  hover.onPointerOver();
  tick(HoverEffects::FADE_OUT_TIMER);
  tick(HoverEffects::FADE_OUT_TIMER);
  EXPECT_EQ(host.opacity_, 42);
  hover.setFadeOnHover(false);
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ(host.opacity_, 70);
  hover.onPointerOver();
  EXPECT_TRUE(host.timers.empty());

  hover.setSlideOnHover(true);
  hover.setSlideSize(50, 50);
  hover.onPointerOver();
  tick(HoverEffects::SLIDE_AWAY_TIMER);
  EXPECT_EQ(host.bounds_, (Rect{100, 100, 160, 80}));
  hover.setSlideOnHover(false);
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ(host.bounds_, (Rect{100, 100, 200, 100}));
  EXPECT_FALSE(hover.isSliding());

  hover.setFollowPointer(true);
  hover.setFadeOnHover(true);
  hover.onPointerOver();
  tick(HoverEffects::FADE_OUT_TIMER);
  EXPECT_EQ(host.opacity_, 56);
  hover.reset();
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ(host.opacity_, 70);
}

// Ids are claimed only when they are the hover behaviours' own.
TEST_F(Hover, ClaimsOnlyItsOwnTimerIds) {
  for (std::int32_t id : {0, 7, 99, 101, 10000, -1})
    EXPECT_FALSE(hover.onTimer(id)) << id;
  for (std::int32_t id : {1, 2, 3, 4, 5, 6, 100})
    EXPECT_TRUE(hover.onTimer(id)) << id;
  EXPECT_TRUE(host.opacities.empty());
  EXPECT_EQ(host.bounds_, (Rect{100, 100, 200, 100}));
}

}  // namespace
}  // namespace s::gui::test
