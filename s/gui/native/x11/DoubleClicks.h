#pragma once

#include <X11/Xlib.h>

namespace s::gui::native::x11 {

// Tells a double click apart: X reports single presses only. A left-button
// press is the second of a double click when it comes soon enough after the
// first, in the same window and close to it; a third press starts anew.
class DoubleClicks {
 public:
  // The most time between the presses, in milliseconds, and the most the
  // pointer may move between them, in pixels either way.
  static constexpr Time INTERVAL = 500;
  static constexpr int DISTANCE = 4;

  // Notes a left-button press; true when it completes a double click.
  bool isSecondPress(const XButtonEvent& press) {
    const bool second = pending_ && press.window == window_ && press.time >= time_ &&
                        press.time - time_ <= INTERVAL && near(press.x_root, x_) &&
                        near(press.y_root, y_);
    pending_ = !second;
    window_ = press.window;
    time_ = press.time;
    x_ = press.x_root;
    y_ = press.y_root;
    return second;
  }

 private:
  static bool near(int a, int b) { return a - b <= DISTANCE && b - a <= DISTANCE; }

  bool pending_ = false;
  Window window_ = 0;
  Time time_ = 0;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace s::gui::native::x11
