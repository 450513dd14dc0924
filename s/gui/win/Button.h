/*
 * Declares the push button as a pooled Control over IButton. Its three listener lists are told of
 * clicks, actions and presses, two timers drive the optional auto-repeat, and an optional latch is
 * toggled by click(). The button is drawn by a drawer chosen through DrawerChoice, by default the
 * skin's. All flags go back to their defaults in clear(), which the constructor calls.
 */
#pragma once

#include <cstdint>

#include "s/gui/IButton.h"
#include "s/gui/drawer/IButton.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/gui/win/control/Listeners.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// A push button painted by the button drawer (its own, else the skin's).
// The "#Resizer" glyph makes it a size grip that resizes its window.
class Button final : public thread::PooledObject<Button, Control<IButton>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_Button";
  static constexpr std::int32_t POOL_CAPACITY = 0;
  // Exactly this text makes the button a size grip (isResizer compares the whole text).
  static constexpr std::u16string_view RESIZER = u"#Resizer";
  // setColor follows this prefix with eight hex digits.
  static constexpr std::u16string_view COLOR_PREFIX = u"#Color-";
  // Auto-repeat timers: the delay after the press, then the ticks.
  static constexpr std::int32_t REPEAT_DELAY_TIMER = 1;
  static constexpr std::int32_t REPEAT_TIMER = 2;
  static constexpr std::int32_t REPEAT_DELAY_MS = 500;
  static constexpr std::int32_t REPEAT_PERIOD_MS = 100;

  Button() { clear(); }
  ~Button() override;
  Button(const Button&) = delete;
  Button& operator=(const Button&) = delete;

  void clear() override;

  void setAutoRepeat(bool on) override { autoRepeat_ = on; }
  void setLatchMode(bool latching, bool unlatchByClick, bool invertedLook,
                    bool flatOutline) override;
  bool isLatched() const override { return latched_; }
  void setLatched(bool on) override;
  void setFramed(bool on) override;
  void setClickable(bool on) override { clickable_ = on; }
  void setDefault(bool on) override;
  bool isDefault() const override { return default_; }
  void setColor(std::int32_t r, std::int32_t g, std::int32_t b) override;
  void addClickListener(events::IEventListener* l) override { control::addListener(click_, l); }
  void addActionListener(events::IEventListener* l) override { control::addListener(action_, l); }
  void addPressListener(events::IEventListener* l) override { control::addListener(press_, l); }
  void removeListener(events::IEventListener* listener) override;

  // With owned set, drawer_ takes the drawer over; either way the button is laid out again.
  void setDrawer(drawer::IButton* drawer, bool owned);
  // The fonts of the latched look and of a disabled button.
  Font& getLatchedFont() { return *latchedFont_; }
  Font& getDisabledFont() { return *disabledFont_; }
  void click() override;
  std::int32_t getLook() const { return look(); }
  bool isResizer() const { return getText() == RESIZER; }

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;
  // The pointer passes through an unclickable button, and through a latched one that a click
  // cannot unlatch.
  bool isMouseTransparent() const override { return !clickable_ || (latched_ && !unlatch_); }
  // True, so the button receives pressed, dragged and released for its presses.
  bool tracksPointer() const override { return true; }
  void pressed(std::int32_t x, std::int32_t y) override;
  void dragged(std::int32_t x, std::int32_t y) override;
  void released(std::int32_t x, std::int32_t y, bool clicked) override;
  bool keyDown(const native::NativeMessage& message) override;
  void timer(std::int32_t id) override;
  void textChanged() override;
  void nativeCreated() override;

 private:
  void stopRepeat();

  mutable control::DrawerChoice<drawer::IButton> drawer_;
  Font* latchedFont_ = nullptr;
  Font* disabledFont_ = nullptr;
  control::ListenerList click_;
  control::ListenerList action_;
  control::ListenerList press_;
  // The drag's start point in screen coordinates; dragged() moves it only by the size change the
  // window accepted.
  std::int32_t lastScreenX_ = 0;
  std::int32_t lastScreenY_ = 0;
  bool autoRepeat_ = false;
  bool latching_ = false;
  // Lets a click release the latch; with it off, a latched button ignores the pointer.
  bool unlatch_ = false;
  bool inverted_ = false;
  bool flatOutline_ = false;
  bool latched_ = false;
  bool framed_ = true;
  bool default_ = false;
  // Gates both the latch toggle and mouse transparency.
  bool clickable_ = true;
};

}  // namespace s::gui::win
