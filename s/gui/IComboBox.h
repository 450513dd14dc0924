#pragma once

#include <cstdint>

#include "s/gui/ITextControl.h"

namespace s::gui::combobox {
class ComboBoxItem;
}

namespace s::gui {

// A combo box: a closed box showing the selected item, and a list that
// drops down under it (above it where there is no room) to choose from.
// Index rules: insertions at or before the selected and previous indices
// move them up, removals before them move them down; removing the
// selected item leaves no selection.
class IComboBox : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IComboBox";
  // The selection listeners' code.
  static constexpr std::int32_t SELECTION_CHANGED = 0;

  virtual std::int32_t getItemCount() const = 0;
  virtual combobox::ComboBoxItem* getItem(std::int32_t index) const = 0;
  // The box keeps the item until it is removed (the caller then has it
  // back) or deleted (recycled).
  virtual void addItem(combobox::ComboBoxItem* item) = 0;
  virtual void insertItem(std::int32_t index, combobox::ComboBoxItem* item) = 0;
  // The first occurrence; when it was selected, both indices become -1 and
  // the selection listeners hear SELECTION_CHANGED.
  virtual void removeItem(combobox::ComboBoxItem* item) = 0;
  // The same, telling nobody.
  virtual void removeItemAt(std::int32_t index) = 0;
  // Selects index 0 quietly first when the selection is on another item,
  // then removes the item and recycles it.
  virtual void deleteItem(combobox::ComboBoxItem* item) = 0;
  virtual void deleteItemAt(std::int32_t index) = 0;
  virtual void deleteItemByValue(std::int32_t value) = 0;
  // An index outside the items becomes 0. A different index becomes the
  // selection (the old one the previous), told to the listeners when
  // `notify`.
  virtual void selectIndex(std::int32_t index, bool notify) = 0;
  // The first item with the value; nothing when none has it.
  virtual void selectValue(std::int32_t value, bool notify) = 0;
  virtual std::int32_t getSelectedIndex() const = 0;
  virtual combobox::ComboBoxItem* getSelectedItem() const = 0;
  virtual std::int32_t getPreviousIndex() const = 0;
  virtual combobox::ComboBoxItem* getPreviousItem() const = 0;
  virtual void addSelectionListener(events::IEventListener* listener) = 0;
  virtual void removeSelectionListener(events::IEventListener* listener) = 0;
  // Each item written in the face its face name names.
  virtual void setItemFontPreview(bool on) = 0;
  virtual bool isItemFontPreview() const = 0;
};

}  // namespace s::gui
