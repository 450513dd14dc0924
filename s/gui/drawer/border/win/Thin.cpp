/*
 * Three one-slot border drawers: Thin hands every kind to the shared outline looks, Plain draws
 * plain rings whatever the kind, and UnderWindowMenu paints only a top line.
 */
#include "s/gui/drawer/border/win/Thin.h"

#include "s/gui/drawer/border/win/Outline.h"

namespace s::gui::drawer::border::win {

void Thin::paint(IDrawContext& dc, const DrawRect& rect) {
  // The normal kind at thickness one is a single ring in slot 0.
  drawOutlineKind(dc, rect, OUTLINE_NORMAL, 1, colors_[0]);
}

void Thin::drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t kind,
                       std::int32_t thickness, Color color) {
  drawOutlineKind(dc, rect, kind, thickness, color);
}

void Plain::paint(IDrawContext& dc, const DrawRect& rect) {
  drawFrames(dc, rect, 1, colors_[0]);
}

void Plain::drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t /*kind*/,
                        std::int32_t thickness, Color color) {
  drawFrames(dc, rect, thickness, color);
}

void UnderWindowMenu::paint(IDrawContext& dc, const DrawRect& rect) {
  // An empty rectangle has no top edge to draw; right - 1 keeps the line inside it.
  if (rect.isEmpty()) return;
  dc.drawLine(rect.left, rect.top, rect.right - 1, rect.top, colors_[0]);
}

void UnderWindowMenu::drawOutline(IDrawContext& dc, const DrawRect& rect, std::int32_t /*kind*/,
                                  std::int32_t thickness, Color color) {
  drawFrames(dc, rect, thickness, color);
}

}  // namespace s::gui::drawer::border::win
