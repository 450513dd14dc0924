#pragma once

#include "s/gui/native/NativeWindow.h"

namespace s::gui {
class IDrawContext;
}

namespace s::gui::win::popup {

// The messages of a pop-up window (a menu level, a choice box's list) sent
// to the steps a pop-up takes: painting, the pointer, the buttons, keys,
// wheel and timers, and its end from outside (a click elsewhere that
// dismissed it, or the window going away). A step a pop-up has no use for
// leaves the message unhandled.
class PopupHook : public native::IMessageHook {
 public:
  bool beforeDefault(native::NativeMessage& message) final;
  void afterDefault(native::NativeMessage&) final {}

 protected:
  ~PopupHook() = default;

  virtual void paint(IDrawContext& dc) = 0;
  // The pointer came in or moved.
  virtual void pointerMoved(const native::NativeMessage& message) = 0;
  // The left button went down (or a double click).
  virtual void pressed(const native::NativeMessage& message) = 0;
  virtual void released(const native::NativeMessage& message) = 0;
  virtual bool keyDown(const native::NativeMessage& message) = 0;
  // A click outside ended the pop-up's capture.
  virtual void dismissed() = 0;
  // The native window is gone.
  virtual void detached() = 0;
  // Optional steps; true when taken.
  virtual bool pointerLeft() { return false; }
  // The right or middle button went down, or the right one came up.
  virtual bool otherButton(const native::NativeMessage& /*message*/) { return false; }
  virtual bool wheel(const native::NativeMessage& /*message*/) { return false; }
  virtual bool timer(std::int32_t /*id*/) { return false; }
};

}  // namespace s::gui::win::popup
