/*
 * Lays out and paints a group box. The title's measured size sets where the frame starts and how
 * far down the inner box sits, and layout and measuring wrap the inner box in the same padding.
 * The constructor takes the inner box and the disabled-state font from their pools, and the
 * destructor gives them back.
 */
#include "s/gui/win/GroupBox.h"

#include <algorithm>

namespace s::gui::win {

GroupBox::GroupBox() {
  // Both are obtained before clear(), which clears, configures and adds them.
  box_ = Box::obtain();
  disabledFont_ = Font::obtain();
  clear();
}

GroupBox::~GroupBox() {
  // Lets go of the parts (and the native windows) without setting the box
  // up again as clear() does.
  Composite::clear();
  drawer_.reset();
  box_->recycle();
  disabledFont_->recycle();
}

void GroupBox::clear() {
  Composite::clear();
  drawer_.reset();
  disabledFont_->clear();
  box_->clear();
  box_->usePileLayout();
  box_->setTransparent(false);
  addPart(box_);
}

void GroupBox::setDrawer(drawer::IGroupBox* drawer, bool owned) {
  drawer_.set(drawer, owned);
  relayout();
}

TextSize GroupBox::titleSize() const {
  IDrawContext* dc = measuringContext();
  TextSize size = dc != nullptr ? dc->measureText(getText(), font()) : TextSize{};
  // An empty title keeps its measured height, so the frame and box sit at the same offset with or
  // without text. With no measuring context the size is a default TextSize.
  if (getText().empty()) size.width = 0;
  return size;
}

void GroupBox::layoutParts() {
  const TextSize title = titleSize();
  // A title height of 13 gives top 13 + 3 = 16. The box then sits at (6, 16), 12 narrower and 22
  // shorter than the client area, never negative.
  const std::int32_t top = std::max(title.height, 2) + PADDING / 2;
  box_->setBounds(PADDING, top, std::max(0, getClientWidth() - 2 * PADDING),
                  std::max(0, getClientHeight() - top - PADDING));
  box_->doLayout();
}

void GroupBox::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  const TextSize title = titleSize();
  const std::int32_t frameTop = title.height / 2;
  if (!isTransparent()) {
    dc.fillRect({1, frameTop + 1, std::max(0, client.width() - 2),
                 std::max(0, client.height() - frameTop - 2)},
                getBackgroundColor());
  }
  drawer::IGroupBox* drawer = drawer_.get(skin());
  if (drawer == nullptr) return;
  drawer->paint(dc, {client.left, frameTop, client.right, client.bottom}, getText(),
                isEnabled() ? font() : *disabledFont_, title.width, title.height, isEnabled());
}

TextSize GroupBox::measure(IDrawContext&, TextSize& minimum) const {
  const TextSize title = titleSize();
  const std::int32_t top = std::max(title.height, 2) + PADDING / 2;
  const std::int32_t extraW = 2 * PADDING;
  const std::int32_t extraH = top + PADDING;
  minimum = {std::max(box_->getMinWidth() + extraW, title.width + 4 * PADDING),
             box_->getMinHeight() + extraH};
  return {std::max(box_->getPreferredWidth() + extraW, title.width + 4 * PADDING),
          box_->getPreferredHeight() + extraH};
}

}  // namespace s::gui::win
