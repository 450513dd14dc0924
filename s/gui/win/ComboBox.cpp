/*
 * Implements the combo box. The box holds items as pointers in a vector and keeps selected_ and
 * previous_ in step with every insertion and removal through the shift helpers and take().
 * openList blocks in a DropList that lives on the stack and is reachable through list_ only while
 * it runs, then applies the row the user chose. Painting builds a ComboLook from the selected
 * item, using boxFont_, which is refreshed from the control's font on each paint.
 */
#include "s/gui/win/ComboBox.h"
#include "s/gui/drawer/SystemColors.h"

#include <algorithm>

#include "s/gui/combobox/ComboBoxItem.h"

namespace s::gui::win {

namespace {

// Room around the closed box's text: the frame and the arrow.
constexpr std::int32_t BOX_EXTRA_WIDTH = 30;
constexpr std::int32_t BOX_EXTRA_HEIGHT = 8;

}  // namespace

// clear() closes an open list and recycles every item still held.
ComboBox::~ComboBox() {
  clear();
}

void ComboBox::clear() {
  Control::clear();
  // An open list is closed before its items are recycled.
  if (list_ != nullptr) list_->close();
  for (gui::combobox::ComboBoxItem* item : items_)
    item->recycle();
  items_.clear();
  selected_ = previous_ = -1;
  listTop_ = 0;
  fontPreview_ = false;
  selectionListeners_.clear();
  drawer_.reset();
  // The scratch font is obtained once and kept across later clears.
  if (!scratch_) scratch_ = thread::obtainOwned<Font>();
  setFocusable(true);
}

void ComboBox::onEvent(base::IObject* source, std::int32_t code) {
  Control::onEvent(source, code);
  // Items with localizers of their own have their new texts by now.
  if (source != nullptr && source == static_cast<base::IObject*>(getWindow()) &&
      code == events::window::TEXTS_CHANGED) {
    relayout();
  }
}

// Any out-of-range index, -1 included, gives nullptr, so with no selection getSelectedItem is
// nullptr.
gui::combobox::ComboBoxItem* ComboBox::getItem(std::int32_t index) const {
  if (index < 0 || index >= getItemCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)];
}

void ComboBox::addItem(gui::combobox::ComboBoxItem* item) {
  insertItem(getItemCount(), item);
}

// Example: selection 2 with an insert at 2 becomes 3, while an insert at 3 leaves it at 2; -1
// never moves because `at` is never negative.
void ComboBox::shiftForInsert(std::int32_t& index, std::int32_t at) {
  if (index >= at) ++index;
}

void ComboBox::shiftForRemove(std::int32_t& index, std::int32_t at) {
  if (index > at) --index;
}

void ComboBox::insertItem(std::int32_t index, gui::combobox::ComboBoxItem* item) {
  if (item == nullptr) return;
  if (handedToWindowThread([&] { insertItem(index, item); })) return;
  // Out-of-range positions are clamped: with 3 items, index 10 appends at 3 and -4 inserts at 0.
  index = std::clamp(index, 0, getItemCount());
  items_.insert(items_.begin() + index, item);
  shiftForInsert(selected_, index);
  shiftForInsert(previous_, index);
  relayout();
}

// The index must be valid; every caller checks it or found it by search.
bool ComboBox::take(std::int32_t index) {
  items_.erase(items_.begin() + index);
  const bool wasSelected = index == selected_;
  if (wasSelected) {
    selected_ = previous_ = -1;
  } else {
    shiftForRemove(selected_, index);
    shiftForRemove(previous_, index);
  }
  relayout();
  return wasSelected;
}

void ComboBox::removeItem(gui::combobox::ComboBoxItem* item) {
  if (handedToWindowThread([&] { removeItem(item); })) return;
  const auto found = std::find(items_.begin(), items_.end(), item);
  if (found == items_.end()) return;
  // The item is not recycled, and the listeners are told only when it was the selection.
  if (take(static_cast<std::int32_t>(found - items_.begin()))) {
    control::tell(selectionListeners_, this, SELECTION_CHANGED);
  }
}

void ComboBox::removeItemAt(std::int32_t index) {
  if (handedToWindowThread([&] { removeItemAt(index); })) return;
  if (index < 0 || index >= getItemCount()) return;
  // Unlike removeItem, no listener is told, even when the selection is cleared.
  take(index);
}

void ComboBox::deleteItemAt(std::int32_t index) {
  if (handedToWindowThread([&] { deleteItemAt(index); })) return;
  if (index < 0 || index >= getItemCount()) return;
  if (selected_ != index) selectIndex(0, false);
  gui::combobox::ComboBoxItem* item = items_[static_cast<std::size_t>(index)];
  take(index);
  // Recycled only after take(), so the vector never holds a recycled item.
  item->recycle();
}

void ComboBox::deleteItem(gui::combobox::ComboBoxItem* item) {
  const auto found = std::find(items_.begin(), items_.end(), item);
  if (found != items_.end()) deleteItemAt(static_cast<std::int32_t>(found - items_.begin()));
}

void ComboBox::deleteItemByValue(std::int32_t value) {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const auto* item) { return item->getValue() == value; });
  if (found != items_.end()) deleteItemAt(static_cast<std::int32_t>(found - items_.begin()));
}

void ComboBox::selectIndex(std::int32_t index, bool notify) {
  if (handedToWindowThread([&] { selectIndex(index, notify); })) return;
  // An empty box ignores the call, and an out-of-range index falls back to 0: with 3 items, index
  // 7 selects item 0.
  if (items_.empty()) return;
  if (index < 0 || index >= getItemCount()) index = 0;
  // Reselecting the current item neither repaints nor notifies, so previous_ keeps its value.
  if (index == selected_) return;
  previous_ = selected_;
  selected_ = index;
  repaint();
  if (notify) control::tell(selectionListeners_, this, SELECTION_CHANGED);
}

// The first item with the value is selected; if none matches, nothing changes.
void ComboBox::selectValue(std::int32_t value, bool notify) {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const auto* item) { return item->getValue() == value; });
  if (found != items_.end()) selectIndex(static_cast<std::int32_t>(found - items_.begin()), notify);
}

void ComboBox::addSelectionListener(events::IEventListener* listener) {
  control::addListener(selectionListeners_, listener);
}

void ComboBox::removeSelectionListener(events::IEventListener* listener) {
  control::removeListener(selectionListeners_, listener);
}

void ComboBox::setItemFontPreview(bool on) {
  fontPreview_ = on;
  relayout();
}

void ComboBox::setDrawer(drawer::ICombo* drawer, bool owned) {
  drawer_.set(drawer, owned);
  relayout();
}

void ComboBox::selectChosen(std::int32_t index) {
  // A choice of the user: told and repainted only when it changes the
  // selection.
  if (index < 0 || index == selected_) return;
  selectIndex(index, true);
}

void ComboBox::openList() {
  native::INativeWindow* window = native();
  // No window, an open list, a disabled box or no items means no list.
  if (window == nullptr || list_ != nullptr || !isEnabled() || items_.empty()) return;
  native::IUiThread* thread = window->uiThread();
  IDrawContext* dc = measuringContext();
  if (thread == nullptr || dc == nullptr) return;
  cancelPress();
  const native::Rect anchor{getScreenX(), getScreenY(), getWidth(), getHeight()};
  const std::int32_t width = listWidth(*dc);
  const std::int32_t rowHeight = listRowHeight(*dc);
  combobox::DropList list(*this);
  // list_ points at the stack object only until run() returns; it is reset before the DropList is
  // destroyed.
  list_ = &list;
  // Repainted before and after run(), so the box shows its open, pressed look only while the list
  // is up.
  repaint();
  const std::int32_t chosen = list.run(*thread, anchor, width, rowHeight, selected_, listTop_);
  // The top row is kept, and the next opening starts from it.
  listTop_ = list.top();
  list_ = nullptr;
  repaint();
  selectChosen(chosen);
}

void ComboBox::pressed(std::int32_t, std::int32_t) {
  openList();
}

bool ComboBox::keyDown(const native::NativeMessage& message) {
  // Down with Alt, or F4, drops the list down from the keyboard.
  constexpr std::int32_t KEY_F4 = 0xFFC1;
  if (message.key == KEY_F4 ||
      (message.key == native::KEY_DOWN && (message.modifiers & native::MOD_ALT) != 0)) {
    openList();
    return true;
  }
  return false;
}

TextSize ComboBox::measure(IDrawContext& dc, TextSize& minimum) const {
  std::int32_t widest = 0;
  for (const gui::combobox::ComboBoxItem* item : items_)
    widest = std::max(widest, dc.measureText(item->getText(), font()).width);
  const std::int32_t line = dc.measureText(u"Ag", font()).height;
  minimum = {BOX_EXTRA_WIDTH, line + BOX_EXTRA_HEIGHT};
  return {widest + BOX_EXTRA_WIDTH, line + BOX_EXTRA_HEIGHT};
}

void ComboBox::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  paintBackground(dc);
  drawer::ICombo* drawer = drawer_.get(skin());
  if (drawer == nullptr) return;
  const gui::combobox::ComboBoxItem* item = getSelectedItem();
  // boxFont_ is created on the first paint and then refreshed from the control font on each one,
  // so a preview face or disabled colour never stays behind.
  if (!boxFont_) boxFont_ = thread::obtainOwned<Font>();
  boxFont_->setValues(font().getValues());
  if (item != nullptr && fontPreview_ && !item->getFaceName().empty()) {
    boxFont_->setFaceName(item->getFaceName());
  }
  // A disabled box writes in its own colour.
  if (!isEnabled()) boxFont_->setTextColor(drawer::ListColors::DISABLED_TEXT);
  drawer::ComboLook look;
  look.state = list_ != nullptr ? drawer::LOOK_PRESSED : this->look();
  look.text = item != nullptr ? std::u16string_view(item->getText()) : std::u16string_view();
  look.font = boxFont_.get();
  look.enabled = isEnabled();
  look.open = list_ != nullptr;
  drawer->paint(dc, client, look);
}

}  // namespace s::gui::win
