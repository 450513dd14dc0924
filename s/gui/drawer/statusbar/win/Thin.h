#pragma once

#include "s/gui/drawer/DrawerBase.h"
#include "s/gui/drawer/IStatusBar.h"

namespace s::gui::drawer::statusbar::win {

// Side of the size grip's square in the bottom-right corner.
constexpr std::int32_t GRIP_SIZE = 12;

// A line along the top edge in slot 0; the grip as three diagonal strokes in
// slot 0.
class Thin final : public ColoredDrawer<Thin, IStatusBar, 1> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_statusbar_win_Thin";

  Thin() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect) override;
  void paintGrip(IDrawContext& dc, const DrawRect& rect) override;
};

// Status bars without a skin: the background in slot 0 with a line in slot 1
// along the top; the classic dotted grip (BasicResizer).
class Basic final : public ColoredDrawer<Basic, IStatusBar, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_statusbar_win_Basic";

  Basic() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect) override;
  void paintGrip(IDrawContext& dc, const DrawRect& rect) override;
};

// Only the size grip: six 2 x 2 squares in slot 0 (184,181,161), each over a
// square of slot 1 (white) one pixel further right and down, with their
// top-left corners at (right - 4, bottom - 12), (right - 4, bottom - 8),
// (right - 8, bottom - 8), (right - 4, bottom - 4), (right - 8, bottom - 4)
// and (right - 12, bottom - 4). `paint` paints the grip too.
class BasicResizer final : public ColoredDrawer<BasicResizer, IStatusBar, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_statusbar_win_BasicResizer";

  BasicResizer() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect) override { paintGrip(dc, rect); }
  void paintGrip(IDrawContext& dc, const DrawRect& rect) override;
  static void paintDots(IDrawContext& dc, const DrawRect& rect, Color dot, Color light);
};

}  // namespace s::gui::drawer::statusbar::win
