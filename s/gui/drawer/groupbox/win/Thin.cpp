/*
 * Draws group boxes whose title sits across the top edge. placeTitle works out the title's text
 * rectangle and the span of the top line to leave open. openFrame draws the frame with that span
 * missing, and the text drawer then writes the title into the text rectangle. Thin draws one
 * frame. Basic draws two frames offset by a pixel, both using the same gap, for an etched look. An
 * empty title or a non-positive width leaves both gap ends at 0, which openFrame turns into a
 * closed frame.
 */
#include "s/gui/drawer/groupbox/win/Thin.h"

#include "s/gui/drawer/SystemColors.h"

namespace s::gui::drawer::groupbox::win {

namespace {

// A frame whose top edge is left open from `gapLeft` to `gapRight` (both
// excluded from the line).
void openFrame(IDrawContext& dc, const DrawRect& r, std::int32_t gapLeft, std::int32_t gapRight,
               Color color) {
  const std::int32_t right = r.right - 1, bottom = r.bottom - 1;
  // A default place has gapLeft and gapRight both 0, so this branch draws the whole frame when
  // there is no title.
  if (gapRight <= gapLeft) {
    dc.drawFrame(r.toRect(), color);
    return;
  }
  // The left piece of the top edge ends one pixel before the gap, and is skipped when the gap
  // begins at or left of the frame's left edge.
  if (gapLeft > r.left) dc.drawLine(r.left, r.top, gapLeft - 1, r.top, color);
  if (gapRight < right) dc.drawLine(gapRight + 1, r.top, right, r.top, color);
  dc.drawLine(r.left, r.top, r.left, bottom, color);
  dc.drawLine(right, r.top, right, bottom, color);
  dc.drawLine(r.left, bottom, right, bottom, color);
}

struct TitlePlace {
  DrawRect text;
  std::int32_t gapLeft = 0;
  std::int32_t gapRight = 0;
};

TitlePlace placeTitle(const DrawRect& rect, std::u16string_view title, std::int32_t titleWidth,
                      std::int32_t titleHeight) {
  TitlePlace place;
  if (title.empty() || titleWidth <= 0) return place;
  const std::int32_t left = rect.left + TITLE_INDENT + TITLE_GAP;
  // The title is centred on the top edge: a height of 14 puts its top 7 pixels above rect.top.
  const std::int32_t top = rect.top - titleHeight / 2;
  place.text = {left, top, left + titleWidth, top + titleHeight};
  place.gapLeft = left - TITLE_GAP;
  // With rect.left 0 and titleWidth 40, the text spans 10 to 50 and the gap spans 8 to 51, leaving
  // pixels 8, 9, 50 and 51 open beside the text.
  place.gapRight = left + titleWidth + TITLE_GAP - 1;
  return place;
}

}  // namespace

void Thin::clear() {
  colors_[0] = SystemColors::FRAME;
  clearText();
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect, std::u16string_view title,
                 const Font& font, std::int32_t titleWidth, std::int32_t titleHeight,
                 bool enabled) {
  if (rect.isEmpty()) return;
  const TitlePlace place = placeTitle(rect, title, titleWidth, titleHeight);
  openFrame(dc, rect, place.gapLeft, place.gapRight, colors_[0]);
  if (IText* writer = getTextDrawer(); writer != nullptr && !place.text.isEmpty())
    writer->draw(dc, place.text, title, font, ALIGN_LEFT | ALIGN_TOP,
                 enabled ? TEXT_CAPTION : TEXT_DIM);
}

void Basic::clear() {
  colors_[0] = SystemColors::SHADOW;
  colors_[1] = SystemColors::LIGHT;
  clearText();
}

void Basic::paint(IDrawContext& dc, const DrawRect& rect, std::u16string_view title,
                  const Font& font, std::int32_t titleWidth, std::int32_t titleHeight,
                  bool enabled) {
  // Two frames offset by one pixel need at least 2 pixels each way.
  if (rect.width() < 2 || rect.height() < 2) return;
  const TitlePlace place = placeTitle(rect, title, titleWidth, titleHeight);
  // The light frame goes down first, one pixel right and down; the shadow frame is drawn over it,
  // so the shadow covers the overlap.
  openFrame(dc, rect.inset(1, 1, 0, 0), place.gapLeft, place.gapRight, colors_[1]);
  openFrame(dc, rect.inset(0, 0, 1, 1), place.gapLeft, place.gapRight, colors_[0]);
  if (IText* writer = getTextDrawer(); writer != nullptr && !place.text.isEmpty())
    writer->draw(dc, place.text, title, font, ALIGN_LEFT | ALIGN_TOP,
                 enabled ? TEXT_CAPTION : TEXT_DIM);
}

}  // namespace s::gui::drawer::groupbox::win
