/*
 * Measures and paints a tab box whose tabs share a row above a framed page. measure stores each
 * tab's rectangle, relative to the box, back into the tabs, and paint reads those rectangles, so
 * paint expects measure to have run on the same tabs. All lines use slot 0. Titles go through the
 * text drawer, and without one no title is written.
 */
#include "s/gui/drawer/tabbox/win/Thin.h"

#include <algorithm>

#include "s/gui/drawer/SystemColors.h"

namespace s::gui::drawer::tabbox::win {

void Thin::clear() {
  colors_[0] = SystemColors::FRAME;
  clearText();
}

std::int32_t Thin::measure(IDrawContext& dc, std::span<TabTitle> tabs, const Font& font) {
  IText* writer = getTextDrawer();
  // Example: titles 30 and 40 wide and 13 high give tabs [2, 44) and [44, 96), both 19 high.
  std::int32_t x = 2, height = 0;
  for (TabTitle& tab : tabs) {
    TextSize minimum, preferred;
    if (writer != nullptr) writer->measure(dc, tab.text, font, minimum, preferred);
    tab.rect = {x, 0, x + preferred.width + 12, 0};
    x = tab.rect.right;
    height = std::max(height, preferred.height + 6);
  }
  // A second pass is needed because the common height is known only after every title has been
  // measured.
  for (TabTitle& tab : tabs)
    tab.rect.bottom = height;
  return height;
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect, std::span<const TabTitle> tabs,
                 std::int32_t selected, const Font& font) {
  if (rect.isEmpty()) return;
  const Color line = colors_[0];
  std::int32_t row = 0;
  for (const TabTitle& tab : tabs)
    row = std::max(row, tab.rect.bottom);
  // The page's top line lies on the last line of the tab row, so the tabs' side lines meet it.
  const std::int32_t pageTop = rect.top + std::max(0, row - 1);
  const std::int32_t right = rect.right - 1, bottom = rect.bottom - 1;
  // The page: its top line open under the selected tab.
  std::int32_t gapLeft = 0, gapRight = -1;
  // An out-of-range selection leaves gapRight below gapLeft, so the top line is drawn whole.
  // Otherwise the gap covers only the inside of the selected tab, keeping the columns of its two
  // side lines closed.
  if (selected >= 0 && selected < static_cast<std::int32_t>(tabs.size())) {
    gapLeft = rect.left + tabs[selected].rect.left + 1;
    gapRight = rect.left + tabs[selected].rect.right - 2;
  }
  if (pageTop <= bottom) {
    dc.drawLine(rect.left, pageTop, rect.left, bottom, line);
    dc.drawLine(right, pageTop, right, bottom, line);
    dc.drawLine(rect.left, bottom, right, bottom, line);
    if (gapRight < gapLeft) {
      dc.drawLine(rect.left, pageTop, right, pageTop, line);
    } else {
      if (gapLeft > rect.left) dc.drawLine(rect.left, pageTop, gapLeft - 1, pageTop, line);
      if (gapRight < right) dc.drawLine(gapRight + 1, pageTop, right, pageTop, line);
    }
  }
  IText* writer = getTextDrawer();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(tabs.size()); ++i) {
    const DrawRect tab = tabs[i].rect.moved(rect.left, rect.top);
    // Tab rectangles are stored relative to the box and shifted into place here; an empty one is
    // skipped.
    if (tab.isEmpty()) continue;
    const std::int32_t top = tab.top + (i == selected ? 0 : 2);
    const std::int32_t tabRight = tab.right - 1;
    dc.drawLine(tab.left, top, tabRight, top, line);
    dc.drawLine(tab.left, top, tab.left, pageTop, line);
    dc.drawLine(tabRight, top, tabRight, pageTop, line);
    if (writer != nullptr)
      writer->draw(dc, {tab.left + 1, top + 1, tabRight, pageTop}, tabs[i].text, font,
                   ALIGN_CENTER | ALIGN_MIDDLE, TEXT_NORMAL);
  }
}

}  // namespace s::gui::drawer::tabbox::win
