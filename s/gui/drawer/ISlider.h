#pragma once

#include <cstdint>

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

struct SliderLook {
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;
  std::int32_t position = 0;
  // In limit mode a marker shows the limit.
  bool limitMode = false;
  std::int32_t limit = 0;
  Color markColor = native::rgb(255, 0, 0);
  bool enabled = true;
};

// Sliders: a track line and a thumb 10 pixels wide at
// x = (width - 10) x position / (maximum - minimum), and in limit mode a
// marker as wide at the limit. Slot 0 lines, slot 1 the thumb; a disabled
// slider is drawn in its text drawer's dim colour.
class ISlider : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_ISlider";
  static constexpr std::int32_t THUMB_WIDTH = 10;

  virtual void paint(IDrawContext& dc, const DrawRect& rect, const SliderLook& look) = 0;
  // Left edge of a 10-pixel part standing for `value`, relative to the rectangle.
  static std::int32_t partX(std::int32_t width, std::int32_t value, const SliderLook& look) {
    const std::int64_t span = static_cast<std::int64_t>(look.maximum) - look.minimum;
    if (span <= 0 || width <= THUMB_WIDTH) return 0;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(width) - THUMB_WIDTH) * value /
                                     span);
  }
};

}  // namespace s::gui::drawer
