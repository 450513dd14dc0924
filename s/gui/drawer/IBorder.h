#pragma once

#include <cstdint>

#include "s/gui/IDecoration.h"
#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

// Outline kinds: the look of a control's outline in one of its states.
enum OutlineKind : std::int32_t {
  OUTLINE_HOVER = 0,
  OUTLINE_NORMAL = 1,
  OUTLINE_PRESSED = 2,
  OUTLINE_FLAT = 3,  // the light outline of a flat control
};

// Frames: the decoration of a box or a window (`paint`, in the border's own
// colours) and the outlines other drawers ask for (`drawOutline`, in the
// colour the caller decides). Slot 0 is the line colour. Set as a box's
// decorator, a border paints itself around the box's client area.
class IBorder : public IDrawer, public IDecoration {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IBorder";

  virtual void paint(IDrawContext& dc, const DrawRect& rect) = 0;
  void decorate(IDrawContext& dc, const native::Rect& bounds) override {
    paint(dc, DrawRect::of(bounds));
  }
  // `thickness` one-pixel rings of `color` along the inside of the rectangle,
  // in the look of `kind` (OutlineKind).
  virtual void drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                           std::int32_t thickness, Color color) = 0;
};

}  // namespace s::gui::drawer
