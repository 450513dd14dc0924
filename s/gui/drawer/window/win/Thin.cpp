/*
 * Paints a skinned window as a background fill under a one-pixel frame, defaulting to a grey frame
 * over the system button face, and passes outlines on to the shared border routine.
 */
#include "s/gui/drawer/window/win/Thin.h"

#include "s/gui/drawer/border/win/Outline.h"

namespace s::gui::drawer::window::win {

void Thin::clear() {
  colors_[WINDOW_FRAME] = native::rgb(100, 100, 100);
  colors_[WINDOW_BACKGROUND] = native::systemSettings().buttonFace;
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect) {
  if (rect.isEmpty()) return;
  // Fill first, so the frame stays on top.
  fill(dc, rect, colors_[WINDOW_BACKGROUND]);
  dc.drawFrame(rect.toRect(), colors_[WINDOW_FRAME]);
}

void Thin::drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                       std::int32_t thickness, Color color) {
  border::win::drawOutlineKind(dc, rect, kind, thickness, color);
}

}  // namespace s::gui::drawer::window::win
