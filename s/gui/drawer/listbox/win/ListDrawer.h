#pragma once

#include "s/gui/drawer/IListBox.h"
#include "s/gui/drawer/TextHolder.h"

namespace s::gui::drawer::listbox::win {

// Rows: the background, or the alternate background on odd rows, or the
// selection; the text 2 pixels in from the left, centred vertically; a
// focused row framed. T::FRAMED lists get a frame in the selection colour.
template <class T>
class ListDrawer : public TextDrawerOwner<T, IListBox, LIST_COLOR_SLOTS> {
 public:
  void paintBackground(IDrawContext& dc, const DrawRect& rect) override {
    if (rect.isEmpty()) return;
    fill(dc, rect, this->colors_[LIST_BACKGROUND]);
    if (T::FRAMED) dc.drawFrame(rect.toRect(), this->colors_[LIST_SELECTION]);
  }

  void paintItem(IDrawContext& dc, const DrawRect& rect, std::u16string_view text, const Font& font,
                 std::int32_t index, bool selected, bool focused) override {
    if (rect.isEmpty()) return;
    const auto& c = this->colors_;
    fill(dc, rect,
         selected ? c[LIST_SELECTION] : (index % 2 != 0 ? c[LIST_ALTERNATE] : c[LIST_BACKGROUND]));
    if (IText* writer = this->getTextDrawer())
      writer->drawInColor(dc, rect.inset(2, 0, 2, 0), text, font, ALIGN_LEFT | ALIGN_MIDDLE,
                          selected ? c[LIST_SELECTION_TEXT] : c[LIST_TEXT]);
    if (focused) dc.drawFrame(rect.toRect(), selected ? c[LIST_SELECTION_TEXT] : c[LIST_SELECTION]);
  }

 protected:
  void clearList(Color background, Color text, Color selection, Color selectionText,
                 Color alternate) {
    this->colors_ = {background, text, selection, selectionText, alternate};
    this->clearText();
  }
};

}  // namespace s::gui::drawer::listbox::win
