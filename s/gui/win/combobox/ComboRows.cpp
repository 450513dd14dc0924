/*
 * Draws and sizes the combo box's drop-down rows from each item's list style bits. Either
 * separator bit makes a row a line with no text. The header bit makes a centred band. The bold,
 * grey and white bits change the font and colour. Every font comes from one scratch font,
 * overwritten on each `itemFont` call, so a returned reference holds only until the next call.
 * `listWidth` and `listRowHeight` give the list its size.
 */
#include <algorithm>

#include "s/gui/IDrawContext.h"
#include "s/gui/combobox/ComboBoxItem.h"
#include "s/gui/drawer/SystemColors.h"
#include "s/gui/win/ComboBox.h"

// The combo box's list rows: each item drawn from its list style bits, and
// the list's size from the items.
namespace s::gui::win {

namespace {

using gui::combobox::ComboBoxItem;

// Items with either separator bit carry no text. They are skipped when measuring and are never
// choosable.
constexpr std::int32_t NOT_TEXT =
    gui::combobox::LIST_SEPARATOR | gui::combobox::LIST_LIGHT_SEPARATOR;

bool isHeader(const ComboBoxItem& item) {
  return (item.getListStyle() & gui::combobox::LIST_HEADER) != 0;
}

bool hasText(const ComboBoxItem& item) {
  return (item.getListStyle() & NOT_TEXT) == 0;
}

}  // namespace

bool ComboBox::isChoosable(std::int32_t row) const {
  const ComboBoxItem* item = getItem(row);
  // A missing item, a separator or a header cannot be chosen.
  return item != nullptr && hasText(*item) && !isHeader(*item);
}

std::u16string_view ComboBox::rowText(std::int32_t row) const {
  const ComboBoxItem* item = getItem(row);
  return item != nullptr ? std::u16string_view(item->getText()) : std::u16string_view();
}

const Font& ComboBox::itemFont(const ComboBoxItem& item, bool bold, Font& scratch) const {
  // The scratch font is reset from the box's font first, so nothing from the previous item
  // survives. The face name is taken only in font preview and only when the item names one.
  scratch.setValues(font().getValues());
  if (fontPreview_ && !item.getFaceName().empty()) scratch.setFaceName(item.getFaceName());
  if (bold) scratch.setBold(true);
  return scratch;
}

std::int32_t ComboBox::listWidth(IDrawContext& dc) {
  std::int32_t widest = 0;
  bool headers = false;
  for (const ComboBoxItem* item : items_) {
    if (!hasText(*item)) continue;
    headers = headers || isHeader(*item);
    // Styled items are measured bold, the widest they can be drawn.
    const Font& itemLook = itemFont(*item, item->getListStyle() != 0, *scratch_);
    widest = std::max(widest, dc.measureText(item->getText(), itemLook).width);
  }
  // One "0" width is added as padding. For example, a widest item of 80 and a "0" of 7 give 87.
  // The scroll bar width is added only when the items exceed MAX_ROWS, and the result is never
  // narrower than the box itself.
  std::int32_t width = widest + dc.measureText(u"0", font()).width;
  if (getItemCount() > combobox::DropList::MAX_ROWS) width += combobox::DropList::SCROLL_BAR_WIDTH;
  if (headers) width += HEADER_EXTRA;
  return std::max(width, getWidth());
}

std::int32_t ComboBox::listRowHeight(IDrawContext& dc) {
  // The row height is the box's height less ROW_SHRINK, but never less than the text height of
  // "Ag".
  return std::max(getHeight() - ROW_SHRINK, dc.measureText(u"Ag", font()).height);
}

void ComboBox::paintRow(IDrawContext& dc, const drawer::DrawRect& area, std::int32_t row,
                        bool highlighted) {
  const ComboBoxItem* item = getItem(row);
  if (item == nullptr) return;
  const std::int32_t style = item->getListStyle();
  const std::int32_t middle = area.top + area.height() / 2;
  // Separators are one-pixel lines across the vertical middle, inset by their own margin on both
  // sides, and they draw no text.
  if ((style & gui::combobox::LIST_SEPARATOR) != 0) {
    dc.fillRect({area.left + SEPARATOR_INSET, middle, area.width() - 2 * SEPARATOR_INSET, 1},
                drawer::ListColors::SEPARATOR_LINE);
    return;
  }
  if ((style & gui::combobox::LIST_LIGHT_SEPARATOR) != 0) {
    dc.fillRect(
        {area.left + LIGHT_SEPARATOR_INSET, middle, area.width() - 2 * LIGHT_SEPARATOR_INSET, 1},
        drawer::ListColors::LIGHT_SEPARATOR_LINE);
    return;
  }
  const bool bold = (style & (gui::combobox::LIST_BOLD | gui::combobox::LIST_HEADER)) != 0;
  // The reference is the scratch font, so its text colour can be changed here without touching the
  // box's font.
  Font& look = const_cast<Font&>(itemFont(*item, bold, *scratch_));
  if ((style & gui::combobox::LIST_HEADER) != 0) {
    // A dark band with its two top corners rounded off by one pixel each.
    dc.fillRect(area.toRect(), drawer::ListColors::HEADER_BAND);
    // Window-coloured pixels, two on the top row and one below at each end, cut the band's top
    // corners.
    const native::Color back = drawer::SystemColors::WINDOW;
    dc.fillRect({area.left, area.top, 2, 1}, back);
    dc.fillRect({area.left, area.top + 1, 1, 1}, back);
    dc.fillRect({area.right - 2, area.top, 2, 1}, back);
    dc.fillRect({area.right - 1, area.top + 1, 1, 1}, back);
    look.setTextColor(drawer::ListColors::WHITE_TEXT);
    dc.drawText(item->getText(), area.toRect(), look, ALIGN_CENTER | ALIGN_MIDDLE);
    return;
  }
  // Colour precedence is highlight, then disabled, then grey, then white. Otherwise the colour
  // copied from the box's font stays.
  if (highlighted) {
    dc.fillRect(area.toRect(), drawer::SystemColors::HIGHLIGHT);
    look.setTextColor(drawer::SystemColors::HIGHLIGHT_TEXT);
  } else if (!isEnabled()) {
    look.setTextColor(drawer::ListColors::DISABLED_TEXT);
  } else if ((style & gui::combobox::LIST_GREY) != 0) {
    look.setTextColor(drawer::ListColors::GREY_TEXT);
  } else if ((style & gui::combobox::LIST_WHITE) != 0) {
    look.setTextColor(drawer::ListColors::WHITE_TEXT);
  }
  // Ordinary rows start TEXT_LEFT in from the left edge, while headers are centred over the whole
  // row.
  const native::Rect text{area.left + TEXT_LEFT, area.top, area.width() - TEXT_LEFT, area.height()};
  dc.drawText(item->getText(), text, look, ALIGN_LEFT | ALIGN_MIDDLE);
}

}  // namespace s::gui::win
