#include <algorithm>
#include <array>

#include "s/gui/drawer/menu/win/Basic.h"
#include "s/gui/win/Font.h"

// The items of pop-up menus: a check column, the text, an arrow column.
namespace s::gui::drawer::menu::win {

namespace {

constexpr std::int32_t ITEM_MARGIN_V = 3;
constexpr std::int32_t ITEM_MARGIN_H = 4;
// The check mark's column is as wide as the text is high, plus this.
constexpr std::int32_t CHECK_EXTRA = 4;
constexpr std::int32_t ARROW_COLUMN = 14;
// Room between the text and the arrow column.
constexpr std::int32_t TEXT_GAP = 12;
constexpr std::int32_t SEPARATOR_HEIGHT = 7;

Color halfWay(Color a, Color b) {
  const auto channel = [&](int shift) {
    return (((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2;
  };
  return native::rgb(channel(0), channel(8), channel(16));
}

// A tick centred in `box`, two thirds of its height, so that it keeps clear
// of the text beside it: down from the left, then up to the right.
void drawCheck(IDrawContext& dc, const DrawRect& box, Color color) {
  const std::int32_t side = std::min(box.width(), box.height()) * 2 / 3;
  const std::int32_t unit = std::max(side / 8, 1);
  const std::int32_t left = box.left + (box.width() - side) / 2 + unit;
  const std::int32_t top = box.top + (box.height() - side) / 2;
  const std::int32_t low = top + side - 2 * unit;
  const std::int32_t middleX = left + 2 * unit;
  for (std::int32_t thick = 0; thick < 2; ++thick) {
    dc.drawLine(left, low - 2 * unit + thick, middleX, low + thick, color);
    dc.drawLine(middleX, low + thick, left + side - 2 * unit, top + 2 * unit + thick, color);
  }
}

// A small triangle pointing right, centred in `box`.
void drawArrow(IDrawContext& dc, const DrawRect& box, Color color) {
  const std::int32_t half = std::max(std::min(box.width(), box.height()) / 4, 2);
  const std::int32_t x = box.left + (box.width() - half) / 2;
  const std::int32_t y = box.top + box.height() / 2;
  const std::array<Point, 3> points = {Point{x, y - half}, Point{x + half, y}, Point{x, y + half}};
  dc.fillPolygon(points, color);
}

}  // namespace

MenuItemSize Basic::measureItem(IDrawContext& dc, const MenuItemLook& item) {
  if (item.separator) return {2 * ITEM_MARGIN_H + 1, SEPARATOR_HEIGHT};
  const TextSize text = item.font != nullptr ? dc.measureText(item.text, *item.font) : TextSize{};
  const std::int32_t checkColumn = text.height + CHECK_EXTRA;
  return {ITEM_MARGIN_H + checkColumn + text.width + TEXT_GAP + ARROW_COLUMN + ITEM_MARGIN_H,
          text.height + 2 * ITEM_MARGIN_V};
}

void Basic::paintItem(IDrawContext& dc, const DrawRect& area, const MenuItemLook& item) {
  if (area.isEmpty()) return;
  const Color textColor = fonts_[0].textColor;
  if (item.separator) {
    const std::int32_t y = area.top + area.height() / 2;
    dc.drawLine(area.left + ITEM_MARGIN_H, y, area.right - 1 - ITEM_MARGIN_H, y, textColor);
    return;
  }
  if (item.font == nullptr) return;
  const Font* font = item.font;
  Color ink = font->getTextColor();
  const bool hot = item.hot && item.enabled;
  if (hot) {
    fill(dc, area, colors_[MENU_HOVER_FILL]);
    if (item.hoverFont != nullptr) font = item.hoverFont;
    ink = font->getTextColor();
  } else if (!item.enabled) {
    if (!greyed_) greyed_ = thread::obtainOwned<Font>();
    if (greyed_) {
      greyed_->setValues(font->getValues());
      greyed_->setTextColor(halfWay(font->getTextColor(), item.background));
      font = greyed_.get();
      ink = font->getTextColor();
    }
  }
  const DrawRect inner = area.inset(ITEM_MARGIN_H, ITEM_MARGIN_V, ITEM_MARGIN_H, ITEM_MARGIN_V);
  const std::int32_t checkColumn = inner.height() + CHECK_EXTRA;
  if (item.checked)
    drawCheck(dc, {inner.left, inner.top, inner.left + checkColumn, inner.bottom}, ink);
  const DrawRect textRect{inner.left + checkColumn, inner.top, inner.right - ARROW_COLUMN,
                          inner.bottom};
  dc.drawText(item.text, textRect.toRect(), *font, ALIGN_LEFT | ALIGN_MIDDLE);
  if (item.subMenu)
    drawArrow(dc, {inner.right - ARROW_COLUMN, inner.top, inner.right, inner.bottom}, ink);
}

}  // namespace s::gui::drawer::menu::win
