#pragma once

#include <cstdint>

#include "s/gui/ITextControl.h"
#include "s/gui/events/IEventListener.h"

namespace s::gui {

// A push button: a text or a glyph ("#" and its name), or a colour swatch
// ("#Color-" and eight hexadecimal digits). It tells its press listeners
// code 3 on every press (and every auto-repeat tick), its click listeners
// code 1 on a click and then its action listeners code 2. In latch mode a
// click toggles the latched state.
class IButton : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IButton";
  static constexpr std::int32_t CLICKED = 1;
  static constexpr std::int32_t ACTION = 2;
  static constexpr std::int32_t PRESSED = 3;

  // While held, the press listeners hear code 3 again after 500 ms and then
  // every 100 ms, as long as the pointer stays on the button.
  virtual void setAutoRepeat(bool on) = 0;
  // `unlatchByClick`: a click releases a latched button (otherwise only
  // setLatched does, and a latched button lets the pointer through).
  // `invertedLook`: the latched look shows while not latched.
  virtual void setLatchMode(bool latching, bool unlatchByClick, bool invertedLook,
                            bool flatOutline) = 0;
  virtual bool isLatched() const = 0;
  virtual void setLatched(bool on) = 0;
  virtual void setFramed(bool on) = 0;
  // A button that is not clickable lets the pointer through.
  virtual void setClickable(bool on) = 0;
  // The default button answers Enter in its window.
  virtual void setDefault(bool on) = 0;
  virtual bool isDefault() const = 0;
  // Makes the button a swatch of the colour.
  virtual void setColor(std::int32_t r, std::int32_t g, std::int32_t b) = 0;
  virtual void addClickListener(events::IEventListener* listener) = 0;
  virtual void addActionListener(events::IEventListener* listener) = 0;
  virtual void addPressListener(events::IEventListener* listener) = 0;
  virtual void removeListener(events::IEventListener* listener) = 0;
};

}  // namespace s::gui
