#pragma once

#include "s/gui/drawer/DrawerBase.h"
#include "s/gui/drawer/IBorder.h"

namespace s::gui::drawer::window::win {

// Colour slots of the window drawer.
enum WindowColorSlot : std::int32_t { WINDOW_FRAME = 0, WINDOW_BACKGROUND = 1 };

// A skinned window's look: the client background filled, a one-pixel frame
// along the window's edge.
class Thin final : public ColoredDrawer<Thin, IBorder, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_window_win_Thin";

  Thin() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect) override;
  void drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                   std::int32_t thickness, Color color) override;
};

}  // namespace s::gui::drawer::window::win
