#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "s/gui/events/IEventListener.h"
#include "s/thread/Pool.h"

namespace s::lang {
class Localizer;
}

namespace s::gui::combobox {

// Bits of an item's list style: how the open list draws it.
enum ListStyle : std::int32_t {
  LIST_BOLD = 1,
  LIST_GREY = 2,   // grey text (136, 136, 136)
  LIST_WHITE = 4,  // white text
  // Bold white text centred on a dark band with rounded top corners.
  LIST_HEADER = 8,
  LIST_SEPARATOR = 16,        // no text: a line across the middle
  LIST_LIGHT_SEPARATOR = 32,  // no text: a light line, further in
};

// What a combo box item is: an event listener (its localizer's language
// changes) and a poolable object.
class ComboBoxItemBase : public events::IEventListener,
                         public base::IObject,
                         public thread::IPoolable {};

// One entry of a combo box: a text (literal, or text `textId` of its
// localizer, fetched again when that localizer's language changes), a
// value, style bits for the list and for the closed box, and a face name
// for showing the item in its own font.
class ComboBoxItem final : public thread::PooledObject<ComboBoxItem, ComboBoxItemBase> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_combobox_ComboBoxItem";

  ComboBoxItem() { clear(); }
  ~ComboBoxItem() override { clear(); }
  ComboBoxItem(const ComboBoxItem&) = delete;
  ComboBoxItem& operator=(const ComboBoxItem&) = delete;

  // Text id -1, everything else empty or 0 (and no localizer).
  void clear() override;
  // A language change of the item's own localizer fetches the text again;
  // other events are ignored.
  void onEvent(base::IObject* source, std::int32_t code) override;

  static ComboBoxItem* make(std::u16string_view text, std::int32_t value);

  const std::u16string& getText() const { return text_; }
  void setText(std::u16string_view text) { text_ = text; }
  std::int32_t getTextId() const { return textId_; }
  // Fetches the text now when the item has a localizer.
  void setTextId(std::int32_t textId);
  lang::Localizer* getLocalizer() const { return localizer_; }
  // Listens to the localizer's language changes (null: none).
  void setLocalizer(lang::Localizer* localizer);
  std::int32_t getValue() const { return value_; }
  void setValue(std::int32_t value) { value_ = value; }
  std::int32_t getListStyle() const { return listStyle_; }
  void setListStyle(std::int32_t bits) { listStyle_ = bits; }
  std::int32_t getBoxStyle() const { return boxStyle_; }
  void setBoxStyle(std::int32_t bits) { boxStyle_ = bits; }
  // The face the item is written in while the combo box previews fonts.
  const std::u16string& getFaceName() const { return faceName_; }
  void setFaceName(std::u16string_view face) { faceName_ = face; }

 private:
  void fetchText();

  std::u16string text_;
  std::int32_t textId_ = -1;
  lang::Localizer* localizer_ = nullptr;
  std::int32_t value_ = 0;
  std::int32_t listStyle_ = 0;
  std::int32_t boxStyle_ = 0;
  std::u16string faceName_;
};

}  // namespace s::gui::combobox
