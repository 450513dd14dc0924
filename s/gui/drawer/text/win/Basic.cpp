/*
 * Writes and measures text through the drawing context and paints input fields. Colours come from
 * the slots, except the font-colour slot, which takes the font's own colour. When the wanted
 * colour differs from the font's, the text is drawn with a copy of the font held in recoloured_,
 * obtained on first need and reused afterwards.
 */
#include "s/gui/drawer/text/win/Basic.h"

namespace s::gui::drawer::text::win {

void Basic::clear() {
  colors_[TEXT_NORMAL] = native::rgb(0, 0, 0);
  colors_[TEXT_CAPTION] = native::rgb(0, 0, 0);
  colors_[TEXT_DIM] = native::rgb(109, 109, 109);
  colors_[TEXT_ON_FILL] = native::rgb(255, 255, 255);
  colors_[TEXT_FIELD] = native::rgb(255, 255, 255);
  colors_[TEXT_FIELD2] = native::systemSettings().buttonFace;
  colors_[TEXT_LINE] = native::rgb(122, 122, 122);
}

void Basic::measure(IDrawContext& dc, std::u16string_view text, const Font& font, TextSize& minimum,
                    TextSize& preferred) {
  minimum = dc.measureText(text, font);
  preferred = minimum;
}

void Basic::draw(IDrawContext& dc, const DrawRect& rect, std::u16string_view text, const Font& font,
                 std::int32_t align, std::int32_t colorSlot) {
  const Color color = colorSlot == TEXT_FONT_COLOR ? font.getTextColor() : getColor(colorSlot);
  drawInColor(dc, rect, text, font, align, color);
}

void Basic::drawInColor(IDrawContext& dc, const DrawRect& rect, std::u16string_view text,
                        const Font& font, std::int32_t align, Color color) {
  if (rect.isEmpty() || text.empty()) return;
  // The caller's font can be used directly when it already carries the wanted colour.
  if (font.getTextColor() == color) {
    dc.drawText(text, rect.toRect(), font, align);
    return;
  }
  if (!recoloured_) recoloured_ = thread::obtainOwned<Font>();
  // If no font object can be obtained, the text is not drawn.
  if (!recoloured_) return;
  recoloured_->setValues(font.getValues());
  recoloured_->setTextColor(color);
  dc.drawText(text, rect.toRect(), *recoloured_, align);
}

void Basic::drawField(IDrawContext& dc, const DrawRect& rect, bool editable) {
  if (rect.isEmpty()) return;
  // Editable fields are filled with TEXT_FIELD, read-only ones with TEXT_FIELD2, both framed in
  // TEXT_LINE.
  fill(dc, rect, colors_[editable ? TEXT_FIELD : TEXT_FIELD2]);
  dc.drawFrame(rect.toRect(), colors_[TEXT_LINE]);
}

}  // namespace s::gui::drawer::text::win
