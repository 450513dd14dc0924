#pragma once

#include "s/gui/native/NativeWindow.h"

namespace s::gui::drawer {

// The colours of controls without a skin. Button face comes from the native
// layer's system settings; the rest are the usual system values.
struct SystemColors {
  static native::Color buttonFace() { return native::systemSettings().buttonFace; }
  static constexpr native::Color WINDOW_TEXT = native::rgb(0, 0, 0);
  static constexpr native::Color WINDOW = native::rgb(255, 255, 255);
  static constexpr native::Color GRAY_TEXT = native::rgb(109, 109, 109);
  static constexpr native::Color HIGHLIGHT = native::rgb(0, 120, 215);
  static constexpr native::Color HIGHLIGHT_TEXT = native::rgb(255, 255, 255);
  static constexpr native::Color SHADOW = native::rgb(160, 160, 160);
  static constexpr native::Color LIGHT = native::rgb(255, 255, 255);
  static constexpr native::Color FRAME = native::rgb(122, 122, 122);
  static constexpr native::Color PROGRESS = native::rgb(6, 176, 37);
  static constexpr native::Color MARK = native::rgb(255, 165, 0);
};

// The colours a choice box's list writes its styled rows in (headers,
// separators, grey and bold items) and its box when disabled.
struct ListColors {
  static constexpr native::Color GREY_TEXT = native::rgb(136, 136, 136);
  static constexpr native::Color WHITE_TEXT = native::rgb(255, 255, 255);
  static constexpr native::Color HEADER_BAND = native::rgb(85, 85, 85);
  static constexpr native::Color SEPARATOR_LINE = native::rgb(170, 170, 170);
  static constexpr native::Color LIGHT_SEPARATOR_LINE = native::rgb(238, 238, 238);
  static constexpr native::Color DISABLED_TEXT = native::rgb(161, 161, 146);
};

}  // namespace s::gui::drawer
