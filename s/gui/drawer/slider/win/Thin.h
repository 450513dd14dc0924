#pragma once

#include "s/gui/drawer/ISlider.h"
#include "s/gui/drawer/TextHolder.h"

namespace s::gui::drawer::slider::win {

enum SliderColorSlot : std::int32_t { SLIDER_LINE = 0, SLIDER_THUMB = 1 };

// A two-pixel track across the middle in slot 0; the thumb filled in slot 1
// and framed in slot 0; in limit mode the limit marker framed in the
// slider's mark colour. A disabled slider is drawn in its text drawer's dim
// colour.
class Thin final : public TextDrawerOwner<Thin, ISlider, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_slider_win_Thin";

  Thin() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, const SliderLook& look) override;
};

}  // namespace s::gui::drawer::slider::win
