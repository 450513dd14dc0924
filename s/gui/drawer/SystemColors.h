#pragma once

#include "s/gui/native/NativeWindow.h"

namespace s::gui::drawer {

// The colours of controls without a skin. Button face comes from the native
// layer's system settings; the rest are the usual system values.
struct SystemColors {
  static native::Color buttonFace() { return native::systemSettings().buttonFace; }
  static constexpr native::Color windowText = native::rgb(0, 0, 0);
  static constexpr native::Color window = native::rgb(255, 255, 255);
  static constexpr native::Color grayText = native::rgb(109, 109, 109);
  static constexpr native::Color highlight = native::rgb(0, 120, 215);
  static constexpr native::Color highlightText = native::rgb(255, 255, 255);
  static constexpr native::Color shadow = native::rgb(160, 160, 160);
  static constexpr native::Color light = native::rgb(255, 255, 255);
  static constexpr native::Color frame = native::rgb(122, 122, 122);
  static constexpr native::Color progress = native::rgb(6, 176, 37);
  static constexpr native::Color mark = native::rgb(255, 165, 0);
};

}  // namespace s::gui::drawer
