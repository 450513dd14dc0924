#pragma once

#include "s/gui/drawer/DrawerBase.h"
#include "s/gui/drawer/ICounter.h"

namespace s::gui::drawer::counter::win {

enum CounterColorSlot : std::int32_t { COUNTER_BAR = 0, COUNTER_MARK = 1 };

// A one-pixel frame and the done part filled in slot 0; a two-pixel mark in
// slot 1 at the end of the done part.
class Basic final : public ColoredDrawer<Basic, ICounter, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_counter_win_Basic";

  Basic() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, std::int32_t minimum, std::int32_t maximum,
             std::int32_t position) override;
  // Width of the done part inside a frame of `inner` pixels.
  static std::int32_t doneWidth(std::int32_t inner, std::int32_t minimum, std::int32_t maximum,
                                std::int32_t position);
};

}  // namespace s::gui::drawer::counter::win
