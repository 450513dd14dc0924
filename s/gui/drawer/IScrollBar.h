#pragma once

#include <cstdint>

#include "s/gui/drawer/IButton.h"

namespace s::gui::drawer {

struct ScrollLook {
  bool vertical = true;
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;
  // The visible part of the range (the thumb's share of the track).
  std::int32_t page = 10;
  std::int32_t position = 0;
  // Look state of the thumb.
  std::int32_t state = LOOK_NORMAL;
  bool enabled = true;
};

// Scroll bars: arrows at both ends and a thumb on the track. Slot 0 lines and
// arrows, slot 1 the thumb.
class IScrollBar : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IScrollBar";

  virtual void paint(IDrawContext& dc, const DrawRect& rect, const ScrollLook& look) = 0;
  // The thumb's rectangle for the look (empty when the range is empty).
  virtual DrawRect getThumbRect(const DrawRect& rect, const ScrollLook& look) const = 0;
};

}  // namespace s::gui::drawer
