#pragma once

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

// The status bar at the bottom of a window, and its size grip.
class IStatusBar : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IStatusBar";

  virtual void paint(IDrawContext& dc, const DrawRect& rect) = 0;
  // The size grip in the bottom-right corner of the rectangle.
  virtual void paintGrip(IDrawContext& dc, const DrawRect& rect) = 0;
};

}  // namespace s::gui::drawer
