#include "s/gui/drawer/button/win/Thin.h"

#include "s/gui/drawer/button/win/Glyphs.h"

namespace s::gui::drawer::button::win {

namespace {

// The outline kind of a look state: normal 1, hover 0, pressed 2.
std::int32_t outlineKind(std::int32_t state) {
  switch (state) {
    case LOOK_HOVER:
      return OUTLINE_HOVER;
    case LOOK_PRESSED:
      return OUTLINE_PRESSED;
    default:
      return OUTLINE_NORMAL;
  }
}

}  // namespace

void Thin::clear() {
  colors_.fill(native::rgb(120, 120, 120));
  hoverFill_ = false;
  outlineDisabled_ = true;
  pressOffset_ = false;
  frameStyle_ = 1;
  clearText();
  if (text2_) text2_->clear();
  if (outline_) outline_->clear();
}

void Thin::setFrameStyle(std::int32_t style) {
  frameStyle_ = style >= 0 && style <= 2 ? style : 1;
}

DrawRect Thin::getContentRect(const DrawRect& rect, std::int32_t state) const {
  if (pressOffset_ && state == LOOK_HOVER) return rect.inset(1, 1, 3, 3);
  if (pressOffset_ && state == LOOK_PRESSED) return rect.inset(3, 3, 1, 1);
  return rect.inset(2);
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect, const ButtonLook& look) {
  if (rect.isEmpty()) return;
  std::int32_t state = look.state >= LOOK_NORMAL && look.state <= LOOK_PRESSED ? look.state : 0;
  // The latched look shows hover as pressed and pressed as hover.
  if (look.latched && state != LOOK_NORMAL) state = state == LOOK_HOVER ? LOOK_PRESSED : LOOK_HOVER;
  const Color line = !look.enabled  ? colors_[BUTTON_DISABLED_LINE]
                     : look.latched ? colors_[BUTTON_LATCHED_LINE]
                                    : colors_[BUTTON_LINE];

  bool filled = false;
  if (look.framed) {
    filled = look.latched || (state == LOOK_PRESSED && frameStyle_ != 0);
    if (filled) {
      fill(dc, rect.inset(1), colors_[BUTTON_FILL]);
    } else if (hoverFill_ && state == LOOK_HOVER) {
      fill(dc, rect.inset(1), colors_[BUTTON_HOVER]);
    }
    if (frameStyle_ != 0 && outline_ && (look.enabled || outlineDisabled_))
      outline_->drawOutline(dc, rect, outlineKind(state), frameStyle_, line);
  } else if (look.latched) {
    const DrawRect area = look.flatOutline ? rect.inset(0, 1, 0, 0) : rect;
    fill(dc, area, colors_[BUTTON_FILL]);
    if (outline_) outline_->drawOutline(dc, area, OUTLINE_NORMAL, 1, line);
    filled = true;
  } else if (look.flatOutline && outline_) {
    outline_->drawOutline(dc, rect, OUTLINE_FLAT, 1, line);
  }

  // Glyphs take the line colour, except on the fill of an enabled button,
  // where they take the colour of texts on the fill: several themes fill
  // latched buttons in their line colour, which would hide the glyph.
  const DrawRect content = getContentRect(rect, state);
  const Color glyph = filled && look.enabled && text2_ ? text2_->getColor(TEXT_ON_FILL) : line;
  if (look.text.starts_with(u'#') && drawGlyph(dc, look.text, content, glyph)) return;
  if (look.font == nullptr || look.text.empty()) return;
  if (filled && look.enabled && text2_) {
    text2_->draw(dc, content, look.text, *look.font, look.align, TEXT_ON_FILL);
  } else if (text::win::Basic* writer = text()) {
    writer->draw(dc, content, look.text, *look.font, look.align,
                 look.enabled ? TEXT_NORMAL : TEXT_DIM);
  }
}

}  // namespace s::gui::drawer::button::win
