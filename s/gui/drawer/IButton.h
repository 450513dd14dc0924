#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

// Look states of buttons and other pressable controls.
enum LookState : std::int32_t { LOOK_NORMAL = 0, LOOK_HOVER = 1, LOOK_PRESSED = 2 };

// What a button hands its drawer when it paints.
struct ButtonLook {
  std::int32_t state = LOOK_NORMAL;
  // A text, or a glyph name starting with "#".
  std::u16string_view text;
  // The button's frame switch: off paints the flat look.
  bool framed = true;
  const Font* font = nullptr;
  bool enabled = true;
  // The latched (toggled-on) look.
  bool latched = false;
  bool flatOutline = false;
  std::int32_t align = ALIGN_CENTER | ALIGN_MIDDLE;
};

class IButton : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IButton";

  virtual void paint(IDrawContext& dc, const DrawRect& rect, const ButtonLook& look) = 0;
  // Where text and glyphs go for a button in the given (already swapped) state.
  virtual DrawRect getContentRect(const DrawRect& rect, std::int32_t state) const = 0;
  virtual std::int32_t getFrameStyle() const = 0;
  virtual void setFrameStyle(std::int32_t style) = 0;
  virtual bool isPressOffset() const = 0;
  virtual void setPressOffset(bool on) = 0;
};

}  // namespace s::gui::drawer
