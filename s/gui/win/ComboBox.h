#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "s/gui/IComboBox.h"
#include "s/gui/drawer/ICombo.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/combobox/DropList.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/gui/win/control/Listeners.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// The combo box (see IComboBox). The closed box is painted by the combo
// drawer (its own, else the window skin's, else the basic one); a press
// drops the list down (combobox/DropList) and waits in it until it closes.
// The list draws the items itself from their list style bits
// (combobox/ComboRows.cpp).
class ComboBox final : public thread::PooledObject<ComboBox, Control<IComboBox>>,
                       private combobox::ListRows {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_ComboBox";
  // Plain items start this far from the left.
  static constexpr std::int32_t TEXT_LEFT = 2;
  static constexpr std::int32_t SEPARATOR_INSET = 2;
  static constexpr std::int32_t LIGHT_SEPARATOR_INSET = 7;
  // Extra width of the list when it holds header items.
  static constexpr std::int32_t HEADER_EXTRA = 10;
  // The list's rows are this much lower than the box.
  static constexpr std::int32_t ROW_SHRINK = 6;

  ComboBox() { clear(); }
  ~ComboBox() override;
  ComboBox(const ComboBox&) = delete;
  ComboBox& operator=(const ComboBox&) = delete;

  void clear() override;
  void onEvent(base::IObject* source, std::int32_t code) override;

  std::int32_t getItemCount() const override { return static_cast<std::int32_t>(items_.size()); }
  gui::combobox::ComboBoxItem* getItem(std::int32_t index) const override;
  void addItem(gui::combobox::ComboBoxItem* item) override;
  void insertItem(std::int32_t index, gui::combobox::ComboBoxItem* item) override;
  void removeItem(gui::combobox::ComboBoxItem* item) override;
  void removeItemAt(std::int32_t index) override;
  void deleteItem(gui::combobox::ComboBoxItem* item) override;
  void deleteItemAt(std::int32_t index) override;
  void deleteItemByValue(std::int32_t value) override;
  void selectIndex(std::int32_t index, bool notify) override;
  void selectValue(std::int32_t value, bool notify) override;
  std::int32_t getSelectedIndex() const override { return selected_; }
  gui::combobox::ComboBoxItem* getSelectedItem() const override { return getItem(selected_); }
  std::int32_t getPreviousIndex() const override { return previous_; }
  gui::combobox::ComboBoxItem* getPreviousItem() const override { return getItem(previous_); }
  void addSelectionListener(events::IEventListener* listener) override;
  void removeSelectionListener(events::IEventListener* listener) override;
  void setItemFontPreview(bool on) override;
  bool isItemFontPreview() const override { return fontPreview_; }

  void setDrawer(drawer::ICombo* drawer, bool owned);
  // Drops the list down now and returns once it has closed (what a press
  // on the box does).
  void openList();
  // Not part of the interface: what tests read back.
  bool isListOpen() const { return list_ != nullptr && list_->isOpen(); }
  const combobox::DropList* list() const { return list_; }
  // The first row the list showed when it last closed.
  std::int32_t getListTop() const { return listTop_; }
  // The list's width and row height for the items now (measured in `dc`).
  std::int32_t listWidth(IDrawContext& dc);
  std::int32_t listRowHeight(IDrawContext& dc);

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;
  bool isMouseTransparent() const override { return false; }
  bool tracksPointer() const override { return true; }
  void pressed(std::int32_t x, std::int32_t y) override;
  bool keyDown(const native::NativeMessage& message) override;
  void skinChanged() override {}

 private:
  // ListRows (combobox/ComboRows.cpp).
  std::int32_t rowCount() const override { return getItemCount(); }
  bool isChoosable(std::int32_t row) const override;
  std::u16string_view rowText(std::int32_t row) const override;
  void paintRow(IDrawContext& dc, const drawer::DrawRect& area, std::int32_t row,
                bool highlighted) override;
  // The font an item is written in (its face with preview on; bold for
  // styled items), kept in `scratch`.
  const Font& itemFont(const gui::combobox::ComboBoxItem& item, bool bold, Font& scratch) const;

  // Moves a selection-like index for an insertion (+1) or removal (-1) at
  // `at`.
  static void shiftForInsert(std::int32_t& index, std::int32_t at);
  static void shiftForRemove(std::int32_t& index, std::int32_t at);
  // Removes the item at `index`; true when it was the selection (both
  // indices are then -1).
  bool take(std::int32_t index);
  void selectChosen(std::int32_t index);

  std::vector<gui::combobox::ComboBoxItem*> items_;
  std::int32_t selected_ = -1;
  std::int32_t previous_ = -1;
  std::int32_t listTop_ = 0;
  bool fontPreview_ = false;
  control::ListenerList selectionListeners_;
  mutable control::DrawerChoice<drawer::ICombo> drawer_;
  combobox::DropList* list_ = nullptr;
  mutable thread::Owned<Font> scratch_;
  thread::Owned<Font> boxFont_;
};

}  // namespace s::gui::win
