#pragma once

#include <cstdint>

#include "s/gui/drawer/IButton.h"

namespace s::gui::win::control {

// Follows the pointer and the left button over a pressable control and
// answers its look state: normal, hover (pointer over it, button up) or
// pressed (pressed on it and the pointer still inside). Every call answers
// whether the look changed, so that the control repaints only then.
class PressTracker {
 public:
  std::int32_t look() const {
    if (pressed_) return inside_ ? drawer::LOOK_PRESSED : drawer::LOOK_NORMAL;
    return inside_ ? drawer::LOOK_HOVER : drawer::LOOK_NORMAL;
  }
  bool isPressed() const { return pressed_; }
  bool isInside() const { return inside_; }

  // The pointer is over the control (`inside`) or not.
  bool pointerAt(bool inside) { return update(pressed_, inside); }
  bool press() { return update(true, true); }
  // Ends a press; `clicked` tells whether it ended inside, as a click.
  bool release(bool inside, bool& clicked) {
    clicked = pressed_ && inside;
    return update(false, inside);
  }
  // The press ended elsewhere (the capture was taken away).
  bool cancel() { return update(false, false); }

 private:
  bool update(bool pressed, bool inside) {
    const std::int32_t before = look();
    pressed_ = pressed;
    inside_ = inside;
    return look() != before;
  }

  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace s::gui::win::control
