#pragma once

#include "s/gui/drawer/DrawerBase.h"
#include "s/gui/drawer/IBorder.h"

namespace s::gui::drawer::border::win {

// One-pixel lines: `paint` frames the rectangle in slot 0; outlines take
// every OutlineKind look. Buttons draw their outlines with it.
class Thin final : public ColoredDrawer<Thin, IBorder, 1> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_border_win_Thin";

  Thin() { clear(); }
  void clear() override { colors_[0] = native::rgb(120, 120, 120); }
  void paint(IDrawContext& dc, const DrawRect& rect) override;
  void drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                   std::int32_t thickness, Color color) override;
};

// A plain frame in slot 0 for every kind.
class Plain final : public ColoredDrawer<Plain, IBorder, 1> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_border_win_Plain";

  Plain() { clear(); }
  void clear() override { colors_[0] = native::rgb(160, 160, 160); }
  void paint(IDrawContext& dc, const DrawRect& rect) override;
  void drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                   std::int32_t thickness, Color color) override;
};

// The border of a box right under a window's menu bar: one line along the
// top edge in slot 0, parting the box from the bar; outlines are plain frames.
class UnderWindowMenu final : public ColoredDrawer<UnderWindowMenu, IBorder, 1> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_border_win_UnderWindowMenu";

  UnderWindowMenu() { clear(); }
  void clear() override { colors_[0] = native::rgb(160, 160, 160); }
  void paint(IDrawContext& dc, const DrawRect& rect) override;
  void drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                   std::int32_t thickness, Color color) override;
};

}  // namespace s::gui::drawer::border::win
