/*
 * Implements the push button's behaviour: pointer and key input end in click(), which tells the
 * click listeners, toggles the latch and tells the action listeners, while a held press can repeat
 * through two timers. Text starting with '#' is measured as a glyph, and the "#Resizer" text turns
 * the button into a grip whose drags resize the window. Painting hands the drawer a ButtonLook
 * built from the latch, frame, enabled and focus state. The two fonts are obtained once, on the
 * constructor's clear(), and are recycled only by the destructor.
 */
#include "s/gui/win/Button.h"

#include <algorithm>
#include <cstdio>

#include "s/gui/IWindow.h"

namespace s::gui::win {

namespace {

// Room around a button's text: its frame and a little air.
constexpr std::int32_t PADDING_X = 16;
constexpr std::int32_t PADDING_Y = 8;
// A glyph or a swatch without text to measure.
constexpr std::int32_t GLYPH_SIZE = 16;

// Both RESIZER and the texts setColor writes begin with '#', so neither is measured as text.
bool isGlyph(std::u16string_view text) {
  return !text.empty() && text.front() == u'#';
}

}  // namespace

// clear() runs first and keeps both fonts, so the pointers are set when they are recycled here.
Button::~Button() {
  clear();
  latchedFont_->recycle();
  disabledFont_->recycle();
}

void Button::clear() {
  Control::clear();
  drawer_.reset();
  // Only the first clear, from the constructor, obtains the fonts; later clears reset the same
  // ones.
  if (latchedFont_ == nullptr) latchedFont_ = Font::obtain();
  if (disabledFont_ == nullptr) disabledFont_ = Font::obtain();
  latchedFont_->clear();
  disabledFont_->clear();
  click_.clear();
  action_.clear();
  press_.clear();
  lastScreenX_ = lastScreenY_ = 0;
  autoRepeat_ = latching_ = unlatch_ = inverted_ = flatOutline_ = latched_ = false;
  framed_ = true;
  default_ = false;
  clickable_ = true;
  setFocusable(true);
}

// Only stores the four flags and repaints; click() and paint() read them.
void Button::setLatchMode(bool latching, bool unlatchByClick, bool invertedLook, bool flatOutline) {
  latching_ = latching;
  unlatch_ = unlatchByClick;
  inverted_ = invertedLook;
  flatOutline_ = flatOutline;
  repaint();
}

void Button::setLatched(bool on) {
  // When handedToWindowThread returns true, the lambda, which repeats this call, takes the place
  // of running it here.
  if (handedToWindowThread([&] { setLatched(on); })) return;
  // An unchanged state neither repaints nor does anything else.
  if (latched_ == on) return;
  latched_ = on;
  repaint();
}

void Button::setFramed(bool on) {
  framed_ = on;
  repaint();
}

void Button::setDefault(bool on) {
  if (handedToWindowThread([&] { setDefault(on); })) return;
  default_ = on;
  repaint();
}

// Packs blue into the high byte and red into the low one; for r=255, g=0, b=0 the value is
// 0x0000FF and the text becomes "#Color-000000ff". Masking with 0xFF keeps every channel to one
// byte.
void Button::setColor(std::int32_t r, std::int32_t g, std::int32_t b) {
  const std::uint32_t value = (static_cast<std::uint32_t>(b & 0xFF) << 16) |
                              (static_cast<std::uint32_t>(g & 0xFF) << 8) |
                              static_cast<std::uint32_t>(r & 0xFF);
  // Eight hex digits and the terminating zero.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", value);
  std::u16string text(COLOR_PREFIX);
  for (const char* c = digits; *c != 0; ++c)
    text += static_cast<char16_t>(*c);
  setText(text);
}

// A listener may be in any of the three lists, so it is removed from each.
void Button::removeListener(events::IEventListener* listener) {
  control::removeListener(click_, listener);
  control::removeListener(action_, listener);
  control::removeListener(press_, listener);
}

void Button::setDrawer(drawer::IButton* drawer, bool owned) {
  drawer_.set(drawer, owned);
  relayout();
}

// The cursor follows the text: a size arrow while it is "#Resizer", else the plain arrow.
void Button::textChanged() {
  if (native() != nullptr) {
    native()->setCursor(isResizer() ? native::Cursor::SizeNWSE : native::Cursor::Arrow);
  }
  Control::textChanged();
}

// The window is new, so a grip gets its cursor here; textChanged only covers later changes.
void Button::nativeCreated() {
  Control::nativeCreated();
  if (isResizer()) native()->setCursor(native::Cursor::SizeNWSE);
}

// Pointer and keys.

void Button::pressed(std::int32_t, std::int32_t) {
  // The pointer's screen position is the starting point for dragged().
  lastScreenX_ = pointerScreenX();
  lastScreenY_ = pointerScreenY();
  control::tell(press_, this, PRESSED);
  if (autoRepeat_ && native() != nullptr) {
    // Any repeat left running is stopped, and the first repeat waits for the longer delay.
    native()->killTimer(REPEAT_TIMER);
    native()->setTimer(REPEAT_DELAY_TIMER, REPEAT_DELAY_MS);
  }
}

void Button::dragged(std::int32_t, std::int32_t) {
  if (!isResizer()) return;
  IWindow* window = getWindow();
  if (window == nullptr) return;
  const std::int32_t dx = pointerScreenX() - lastScreenX_;
  const std::int32_t dy = pointerScreenY() - lastScreenY_;
  if (dx == 0 && dy == 0) return;
  // The window never becomes smaller than its minimum size.
  const std::int32_t width = std::max(window->getMinWidth(), window->getWidth() + dx);
  const std::int32_t height = std::max(window->getMinHeight(), window->getHeight() + dy);
  // The point follows only the part of the movement the window took, so
  // that a grip pulled below the minimum size comes back with the pointer.
  lastScreenX_ += width - window->getWidth();
  lastScreenY_ += height - window->getHeight();
  window->setSize(width, height);
}

void Button::released(std::int32_t, std::int32_t, bool clicked) {
  // Repeats stop on every release, even one that is not a click.
  stopRepeat();
  if (clicked) click();
}

void Button::click() {
  control::tell(click_, this, CLICKED);
  // A latched button without unlatchByClick stays latched; an unclickable one never toggles. The
  // click listeners hear before the toggle, the action listeners after it.
  if (latching_ && clickable_ && (!latched_ || unlatch_)) latched_ = !latched_;
  repaint();
  control::tell(action_, this, ACTION);
}

bool Button::keyDown(const native::NativeMessage& message) {
  // Only Return or Space with no modifier, on an enabled button, clicks.
  if (message.modifiers != 0 || !isEnabled()) return false;
  if (message.key == native::KEY_RETURN || message.key == native::KEY_SPACE) {
    click();
    return true;
  }
  return false;
}

void Button::timer(std::int32_t id) {
  if (id != REPEAT_DELAY_TIMER && id != REPEAT_TIMER) return;
  // A release or a switched-off auto-repeat stops both timers.
  if (!tracker().isPressed() || !autoRepeat_) {
    stopRepeat();
    return;
  }
  // Away from the button the repeats pause; they go on when it comes back.
  if (!tracker().isInside()) return;
  // The delay fires once and hands over to the periodic timer; each periodic tick tells the press
  // listeners again.
  if (id == REPEAT_DELAY_TIMER) {
    native()->killTimer(REPEAT_DELAY_TIMER);
    native()->setTimer(REPEAT_TIMER, REPEAT_PERIOD_MS);
    return;
  }
  control::tell(press_, this, PRESSED);
}

void Button::stopRepeat() {
  if (native() == nullptr) return;
  native()->killTimer(REPEAT_DELAY_TIMER);
  native()->killTimer(REPEAT_TIMER);
}

// Painting and sizes.

void Button::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  paintBackground(dc);
  drawer::IButton* drawer = drawer_.get(skin());
  if (drawer == nullptr) return;
  // The inverted look shows the unlatched state as latched and the latched one as unlatched.
  const bool latchedLook = inverted_ ? !latched_ : latched_;
  drawer::ButtonLook buttonLook;
  buttonLook.state = latched_ && !unlatch_ ? drawer::LOOK_NORMAL : look();
  buttonLook.text = getText();
  buttonLook.framed = framed_;
  buttonLook.enabled = isEnabled();
  // Disabled wins over latched, and latched wins over the control's own font.
  buttonLook.font = !buttonLook.enabled ? disabledFont_ : latchedLook ? latchedFont_ : &font();
  buttonLook.latched = latchedLook;
  buttonLook.flatOutline = flatOutline_;
  drawer->paint(dc, client, buttonLook);
  // A grip never gets a focus frame; the frame sits 3 pixels inside the client area.
  if (hasFocus() && !isResizer()) {
    paintFocusFrame(dc, client.inset(3), drawer->getColor(0));
  }
}

TextSize Button::measure(IDrawContext& dc, TextSize& minimum) const {
  const std::u16string_view text = getText();
  TextSize size{GLYPH_SIZE, GLYPH_SIZE};
  if (!isGlyph(text)) {
    // Text is padded by 16×8 for the frame; the minimum size equals the preferred one.
    size = dc.measureText(text, font());
    size.width += PADDING_X;
    size.height += PADDING_Y;
  }
  minimum = size;
  return size;
}

}  // namespace s::gui::win
