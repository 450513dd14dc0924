#pragma once

#include "s/gui/drawer/DrawerBase.h"
#include "s/gui/drawer/IScrollBar.h"

namespace s::gui::drawer::scrollbar::win {

enum ScrollColorSlot : std::int32_t { SCROLL_LINE = 0, SCROLL_THUMB = 1 };

// A one-pixel frame in slot 0 with square arrow parts at both ends and the
// thumb on the track between them: filled in slot 1, framed in slot 0, with
// grip lines while hovered or dragged. A disabled bar has no thumb.
//
// Positions run from the minimum to the maximum; the thumb takes
// page / (maximum - minimum + page) of the track, at least 8 pixels.
class Thin final : public ColoredDrawer<Thin, IScrollBar, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_scrollbar_win_Thin";
  static constexpr std::int32_t MIN_THUMB = 8;

  Thin() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, const ScrollLook& look) override;
  DrawRect getThumbRect(const DrawRect& rect, const ScrollLook& look) const override;
};

}  // namespace s::gui::drawer::scrollbar::win
