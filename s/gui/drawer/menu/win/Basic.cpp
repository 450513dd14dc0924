/*
 * Lays out and paints a menu bar's titles. measure has to run first: it writes each title's rect
 * relative to the bar, and paint moves those rects into the area it is given. paint then writes
 * each title's text through the text drawer and, for a hot title, may fill it and nudge its text.
 * A single-button bar paints no titles and hands the first title's text to the owned button drawer
 * instead. The two text colour slots live in the font settings, and the colour array holds only
 * the hover fill.
 */
#include "s/gui/drawer/menu/win/Basic.h"

#include <algorithm>

#include "s/gui/drawer/SystemColors.h"
#include "s/gui/win/Font.h"

namespace s::gui::drawer::menu::win {

// Extra size of a single-button bar over its title.
constexpr std::int32_t SINGLE_BUTTON_EXTRA_WIDTH = 15;
constexpr std::int32_t SINGLE_BUTTON_EXTRA_HEIGHT = 4;

void Basic::clear() {
  fonts_[0].clear();
  fonts_[1].clear();
  fonts_[0].textColor = SystemColors::WINDOW_TEXT;
  fonts_[1].textColor = SystemColors::HIGHLIGHT_TEXT;
  colors_.fill(0);
  colors_[MENU_HOVER_FILL] = SystemColors::HIGHLIGHT;
  hoverFill_ = true;
  pressOffset_ = false;
  clearText();
  if (button_) button_->clear();
}

// Slots 0 and 2 read the font settings' text colours, not the colour array; any other slot goes to
// the base class.
Color Basic::getColor(std::int32_t slot) const {
  switch (slot) {
    case MENU_TEXT:
      return fonts_[0].textColor;
    case MENU_HOVER_TEXT:
      return fonts_[1].textColor;
    default:
      return TextDrawerOwner::getColor(slot);
  }
}

void Basic::setColor(std::int32_t slot, Color color) {
  switch (slot) {
    case MENU_TEXT:
      fonts_[0].textColor = color;
      break;
    case MENU_HOVER_TEXT:
      fonts_[1].textColor = color;
      break;
    default:
      TextDrawerOwner::setColor(slot, color);
  }
}

void Basic::copyFontsTo(Font& first, Font& second) const {
  first.restore(fonts_[0]);
  second.restore(fonts_[1]);
}

MenuBarSizes Basic::measure(IDrawContext& dc, std::span<MenuTitle> titles, const Font& font,
                            std::int32_t horizontalMargin, std::int32_t verticalMargin,
                            bool singleButton) {
  MenuBarSizes sizes;
  IText* writer = getTextDrawer();
  std::int32_t x = 0;
  for (MenuTitle& title : titles) {
    TextSize minimum, preferred;
    if (writer != nullptr) writer->measure(dc, title.text, font, minimum, preferred);
    // Each title is its minimum text size plus both margins. With margin 5 and texts 30 and 40
    // wide, the rects run 0 to 40 and 40 to 90, and minWidth is 90.
    const std::int32_t width = minimum.width + 2 * horizontalMargin;
    const std::int32_t height = minimum.height + 2 * verticalMargin;
    title.rect = {x, 0, x + width, height};
    x += width;
    sizes.minWidth += width;
    sizes.minHeight = std::max(sizes.minHeight, height);
    sizes.preferredWidth += preferred.width + 2 * horizontalMargin;
    sizes.preferredHeight = std::max(sizes.preferredHeight, preferred.height + 2 * verticalMargin);
  }
  // The bar height is known only after every title has been measured, so this second pass gives
  // all titles the tallest height.
  for (MenuTitle& title : titles)
    title.rect.bottom = sizes.minHeight;
  // The extra room goes into the bar sizes only; the title rects stay as measured.
  if (singleButton) {
    sizes.minWidth += SINGLE_BUTTON_EXTRA_WIDTH;
    sizes.preferredWidth += SINGLE_BUTTON_EXTRA_WIDTH;
    sizes.minHeight += SINGLE_BUTTON_EXTRA_HEIGHT;
    sizes.preferredHeight += SINGLE_BUTTON_EXTRA_HEIGHT;
  }
  return sizes;
}

void Basic::paint(IDrawContext& dc, const DrawRect& area, const MenuBarLook& look) {
  if (area.isEmpty() || look.titles.empty() || look.font == nullptr) return;
  if (look.singleButton) {
    if (!button_) return;
    ButtonLook button;
    // look.hot is a title index, so the single button is hot only when it is 0; pressed then
    // chooses between pressed and hover.
    button.state = look.hot != 0 ? LOOK_NORMAL : (look.pressed ? LOOK_PRESSED : LOOK_HOVER);
    button.text = look.titles[0].text;
    button.font = look.font;
    button_->paint(dc, area, button);
    return;
  }
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(look.titles.size()); ++i)
    paintTitle(dc, area, look, i);
}

void Basic::paintTitle(IDrawContext& dc, const DrawRect& area, const MenuBarLook& look,
                       std::int32_t index) {
  IText* writer = getTextDrawer();
  if (writer == nullptr) return;
  const MenuTitle& title = look.titles[index];
  const bool last = index + 1 == static_cast<std::int32_t>(look.titles.size());
  const bool rightAligned = last && look.lastRight;
  const bool special = last && look.specialLast;
  const bool hot = index == look.hot;

  DrawRect rect = title.rect.moved(area.left, area.top);
  // The last title may be pinned to the area's right edge, keeping its measured width.
  if (rightAligned) {
    const std::int32_t width = rect.width();
    rect.right = area.right;
    rect.left = area.right - width;
  }

  // The special title: the first font in its own colour, bold while hot.
  const Font* font = look.font;
  if (special) {
    if (!special_) special_ = thread::obtainOwned<Font>();
    if (special_) {
      special_->setValues(look.font->getValues());
      special_->setTextColor(SPECIAL_TITLE_COLOR);
      if (hot) special_->setBold(true);
      font = special_.get();
    }
  }

  DrawRect textRect = rect.inset(look.horizontalMargin, look.verticalMargin, look.horizontalMargin,
                                 look.verticalMargin);
  if (hot) {
    // The last title and the special title never get the hover fill or the hover font.
    if (hoverFill_ && !last && !special) {
      fill(dc, rect, colors_[MENU_HOVER_FILL]);
      if (look.hoverFont != nullptr) font = look.hoverFont;
    }
    // The text rectangle moves as a whole, so that the text keeps its width
    // and is never cut at the right.
    if (pressOffset_) {
      // A pressed title's text moves one pixel down and right, and a merely hot one moves one
      // pixel up and left; a right-aligned title moves only vertically.
      const std::int32_t shift = look.pressed ? 1 : -1;
      textRect = textRect.moved(rightAligned ? 0 : shift, shift);
    }
  }
  writer->draw(dc, textRect, title.text, *font, ALIGN_LEFT | ALIGN_TOP, TEXT_FONT_COLOR);
}

}  // namespace s::gui::drawer::menu::win
