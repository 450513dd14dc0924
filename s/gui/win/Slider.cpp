/*
 * Handles the slider's values, pointer and key input, and painting. Values set from code are
 * clamped into the range and, in limit mode, kept away from the limit marker. userMove and
 * userMoveLimit wrap those setters and tell position listeners only of a real change. pressed
 * decides whether the thumb or the limit marker follows the pointer until release, and valueAt
 * turns pointer x into a value.
 */
#include "s/gui/win/Slider.h"

#include <algorithm>

namespace s::gui::win {

namespace {

// Hit tests, tick placement and valueAt all use the drawer's part width, so they agree with what
// is painted.
constexpr std::int32_t THUMB = drawer::ISlider::THUMB_WIDTH;
// Height of the track and thumb without a thumb length of its own.
constexpr std::int32_t DEFAULT_THUMB_LENGTH = 18;
// Tick marks under the track.
constexpr std::int32_t TICK_ROOM = 6;
constexpr std::int32_t MIN_WIDTH = 40;
constexpr std::int32_t PREFERRED_WIDTH = 120;

}  // namespace

// Besides restoring the defaults and dropping the listeners and drawer, this makes the slider
// focusable again so keys reach keyDown.
void Slider::clear() {
  Control::clear();
  drawer_.reset();
  listeners_.clear();
  minimum_ = 0;
  maximum_ = 100;
  position_ = 0;
  limit_ = 0;
  ticks_ = 1;
  page_ = 10;
  line_ = 1;
  thumbLength_ = 0;
  markColor_ = native::rgb(255, 0, 0);
  dragging_ = DRAG_NONE;
  limitMode_ = false;
  showTicks_ = false;
  setFocusable(true);
}

// A maximum below the minimum is raised to it, so the range never inverts. Example: setRange(50,
// 20) gives 50..50, with position and limit pulled to 50.
void Slider::setRange(std::int32_t minimum, std::int32_t maximum) {
  if (handedToWindowThread([&] { setRange(minimum, maximum); })) return;
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  position_ = std::clamp(position_, minimum_, maximum_);
  limit_ = std::clamp(limit_, minimum_, maximum_);
  repaint();
}

void Slider::setPosition(std::int32_t position) {
  if (handedToWindowThread([&] { setPosition(position); })) return;
  std::int32_t p = std::max(std::min(position, maximum_), minimum_);
  // In limit mode the position stays below the limit, but never leaves the
  // range (a limit at the minimum leaves it at the minimum).
  if (limitMode_) p = std::max(std::min(p, limit_ - 1), minimum_);
  position_ = p;
  repaint();
}

// After clamping into the range, limit mode raises the limit to at least position + 1.
void Slider::setLimit(std::int32_t limit) {
  if (handedToWindowThread([&] { setLimit(limit); })) return;
  std::int32_t v = std::clamp(limit, minimum_, maximum_);
  if (limitMode_) v = std::max(v, position_ + 1);
  limit_ = v;
  repaint();
}

// The tick spacing also sets the keyboard steps. Example: n 5 gives arrow steps of 5 and page
// steps of 50.
void Slider::setTicks(std::int32_t n) {
  ticks_ = n;
  page_ = 10 * n;
  line_ = n;
  repaint();
}

void Slider::showTicks(bool on) {
  showTicks_ = on;
  relayout();
}

void Slider::setThumbLength(std::int32_t length) {
  thumbLength_ = std::max(0, length);
  relayout();
}

void Slider::setLimitMode(bool on) {
  limitMode_ = on;
  repaint();
}

void Slider::setMarkColor(std::int32_t r, std::int32_t g, std::int32_t b) {
  markColor_ = native::rgb(r, g, b);
  repaint();
}

void Slider::setDrawer(drawer::ISlider* drawer, bool owned) {
  drawer_.set(drawer, owned);
  repaint();
}

drawer::SliderLook Slider::sliderLook() const {
  drawer::SliderLook look;
  look.minimum = minimum_;
  look.maximum = maximum_;
  look.position = position_;
  look.limitMode = limitMode_;
  look.limit = limit_;
  look.markColor = markColor_;
  look.enabled = isEnabled();
  return look;
}

std::int32_t Slider::partX(std::int32_t value) const {
  return drawer::ISlider::partX(getClientWidth(), value, sliderLook());
}

// Subtracts half a part width so x refers to the thumb's centre, clamps onto the track and scales
// by span/track with rounding. Example: width 110 and part width 10 give track 100; span 50 and x
// 45 give offset 40, value (2000+50)/100 = 20. 64-bit math keeps offset × span from overflowing.
std::int32_t Slider::valueAt(std::int32_t x) const {
  const std::int64_t track = getClientWidth() - THUMB;
  const std::int64_t span = static_cast<std::int64_t>(maximum_) - minimum_;
  if (track <= 0 || span <= 0) return minimum_;
  // The inverse of partX, rounded to the nearest value, for the thumb's centre.
  const std::int64_t offset = std::clamp<std::int64_t>(x - THUMB / 2, 0, track);
  const std::int64_t value = (offset * span + track / 2) / track;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, minimum_, maximum_));
}

// Pointer and keys.

void Slider::pressed(std::int32_t x, std::int32_t) {
  // In limit mode a press on neither the thumb nor the marker starts no drag and moves nothing,
  // and the thumb wins where they overlap. Outside limit mode any press drags the thumb.
  dragging_ = DRAG_NONE;
  if (limitMode_) {
    const std::int32_t thumb = partX(position_);
    const std::int32_t marker = partX(limit_);
    if (x >= thumb && x < thumb + THUMB) {
      dragging_ = DRAG_POSITION;
    } else if (x >= marker && x < marker + THUMB) {
      dragging_ = DRAG_LIMIT;
    }
  } else {
    dragging_ = DRAG_POSITION;
  }
  // Applies the press at once, so a click without motion still moves the thumb.
  dragged(x, 0);
}

void Slider::dragged(std::int32_t x, std::int32_t) {
  if (dragging_ == DRAG_POSITION) userMove(valueAt(x));
  if (dragging_ == DRAG_LIMIT) userMoveLimit(valueAt(x));
}

// Compares with the value before the setter, so a clamped move at an end, such as Right at the
// maximum, tells no one.
void Slider::userMove(std::int32_t position) {
  const std::int32_t before = position_;
  setPosition(position);
  if (position_ != before) control::tell(listeners_, this, POSITION_CHANGED);
}

void Slider::userMoveLimit(std::int32_t limit) {
  const std::int32_t before = limit_;
  setLimit(limit);
  if (limit_ != before) control::tell(listeners_, this, POSITION_CHANGED);
}

// Keys with Control or Alt, and any key while disabled, are left for others. Up and Page Down add
// a page, Down and Page Up subtract one. setPosition clamps overshoot.
bool Slider::keyDown(const native::NativeMessage& message) {
  if (!isEnabled() || (message.modifiers & (native::MOD_CONTROL | native::MOD_ALT)) != 0) {
    return false;
  }
  switch (message.key) {
    case native::KEY_UP:
    case native::KEY_PAGE_DOWN:
      userMove(position_ + page_);
      return true;
    case native::KEY_DOWN:
    case native::KEY_PAGE_UP:
      userMove(position_ - page_);
      return true;
    case native::KEY_RIGHT:
      userMove(position_ + line_);
      return true;
    case native::KEY_LEFT:
      userMove(position_ - line_);
      return true;
    case native::KEY_HOME:
      userMove(minimum_);
      return true;
    case native::KEY_END:
      userMove(maximum_);
      return true;
    default:
      return false;
  }
}

// The wheel is consumed whenever the pointer is over the slider, even while disabled. Each notch
// moves one line, and the sign of wheelNotches gives the direction.
bool Slider::wheel(const native::NativeMessage& message) {
  if (!containsScreenPoint(message.screenX, message.screenY)) return false;
  if (isEnabled()) userMove(position_ + message.wheelNotches * line_);
  return true;
}

// Painting and sizes.

void Slider::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  paintBackground(dc);
  drawer::ISlider* drawer = drawer_.get(skin());
  if (drawer == nullptr) return;
  // Shown ticks take TICK_ROOM pixels off the bottom of the track.
  drawer::DrawRect track = client;
  if (showTicks_) track.bottom -= TICK_ROOM;
  drawer->paint(dc, track, sliderLook());
  if (showTicks_ && ticks_ > 0) {
    const native::Color line = drawer->getColor(0);
    const std::int64_t span = static_cast<std::int64_t>(maximum_) - minimum_;
    // One mark per tick, but never closer than three pixels.
    const std::int64_t step = std::max<std::int64_t>(
        ticks_, span * 3 / std::max<std::int64_t>(1, client.width() - THUMB) + 1);
    // Example: span 100, client width 110, part width 10, ticks 1 give step max(1, 300/100+1) = 4,
    // so marks fall at 0, 4, … 100.
    for (std::int64_t v = 0; v <= span; v += step) {
      const std::int32_t x = partX(static_cast<std::int32_t>(v)) + THUMB / 2;
      // Each mark is one pixel wide, starts one pixel below the track, is TICK_ROOM - 2 high and
      // sits under the centre of its part.
      dc.fillRect({x, track.bottom + 1, 1, TICK_ROOM - 2}, line);
    }
  }
  // Drawn last so the track and marks cannot cover the focus frame.
  if (hasFocus()) paintFocusFrame(dc, client, drawer->getColor(0));
}

// With no thumb length set and ticks shown, the height is 18 + 6 = 24.
TextSize Slider::measure(IDrawContext&, TextSize& minimum) const {
  const std::int32_t height =
      (thumbLength_ > 0 ? thumbLength_ : DEFAULT_THUMB_LENGTH) + (showTicks_ ? TICK_ROOM : 0);
  minimum = {MIN_WIDTH, height};
  return {PREFERRED_WIDTH, height};
}

}  // namespace s::gui::win
