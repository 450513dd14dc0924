/*
 * Draws a check box: paint takes the mark square from getMarkRect and frames it with one ring or
 * two. It puts the check glyph inside when the box is checked. writeCheckText then writes the text
 * to the right of the mark, using only the mark's right edge and the control's rectangle.
 */
#include "s/gui/drawer/checkbox/win/Thin.h"

#include <algorithm>

#include "s/gui/drawer/SystemColors.h"
#include "s/gui/drawer/button/win/Glyphs.h"
#include "s/gui/drawer/checkbox/win/CheckText.h"

namespace s::gui::drawer {

DrawRect checkMarkRect(const DrawRect& rect) {
  // The side is 13, capped by the smaller of height and width and never negative: a 30 x 9
  // rectangle gives side 9.
  const std::int32_t side = std::max(0, std::min({13, rect.height(), rect.width()}));
  // Integer division rounds the spare space toward the top: height 20 and side 13 put the top 3
  // pixels down.
  const std::int32_t top = rect.top + (rect.height() - side) / 2;
  return {rect.left, top, rect.left + side, top + side};
}

void writeCheckText(IText* writer, IDrawContext& dc, const DrawRect& rect, const DrawRect& mark,
                    const CheckLook& look) {
  if (writer == nullptr || look.font == nullptr || look.text.empty()) return;
  // The text takes the control's full height from 4 pixels past the mark; a zero-size mark has
  // right equal to rect.left, so the text starts at left + 4.
  const DrawRect area{mark.right + 4, rect.top, rect.right, rect.bottom};
  // The skin's text colour, as labels have it, so that the text reads on
  // the skin's background.
  writer->draw(dc, area, look.text, *look.font, look.align, look.enabled ? TEXT_NORMAL : TEXT_DIM);
}

}  // namespace s::gui::drawer

namespace s::gui::drawer::checkbox::win {

void Thin::clear() {
  colors_[CHECK_LINE] = SystemColors::FRAME;
  colors_[CHECK_MARK] = SystemColors::WINDOW_TEXT;
  clearText();
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect, const CheckLook& look) {
  if (rect.isEmpty()) return;
  const DrawRect mark = getMarkRect(rect);
  if (!mark.isEmpty()) {
    // Every state other than normal (hover, pressed or any other value) gets the second ring.
    drawFrames(dc, mark, look.state == LOOK_NORMAL ? 1 : 2, colors_[CHECK_LINE]);
    // The glyph sits 2 pixels inside the box, so a 13-pixel mark gives a 9 x 9 glyph area.
    if (look.checked) button::win::drawGlyph(dc, u"#Check", mark.inset(2), colors_[CHECK_MARK]);
  }
  writeCheckText(text(), dc, rect, mark, look);
}

}  // namespace s::gui::drawer::checkbox::win
