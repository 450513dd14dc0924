/*
 * Keeps a combo box item's text in step with its localizer. Setting a text id or attaching a
 * localizer fetches the text at once, and the item listens to that localizer so that each language
 * change fetches it again. clear returns a pooled item to its empty state.
 */
#include "s/gui/combobox/ComboBoxItem.h"

#include "s/lang/Localizer.h"

namespace s::gui::combobox {

void ComboBoxItem::clear() {
  // Detaching first takes the item off the old localizer's listeners, so a recycled item hears no
  // later language changes.
  setLocalizer(nullptr);
  text_.clear();
  textId_ = -1;
  value_ = 0;
  listStyle_ = 0;
  boxStyle_ = 0;
  faceName_.clear();
}

ComboBoxItem* ComboBoxItem::make(std::u16string_view text, std::int32_t value) {
  ComboBoxItem* item = obtain();
  // When the pool gives no item, make returns null.
  if (item == nullptr) return nullptr;
  item->text_ = text;
  item->value_ = value;
  return item;
}

void ComboBoxItem::onEvent(base::IObject* source, std::int32_t code) {
  if (source == nullptr || source != localizer_ || code != lang::Localizer::LANGUAGE_CHANGED)
    return;
  fetchText();
}

void ComboBoxItem::setTextId(std::int32_t textId) {
  textId_ = textId;
  fetchText();
}

void ComboBoxItem::setLocalizer(lang::Localizer* localizer) {
  if (localizer == localizer_) return;
  if (localizer_ != nullptr) localizer_->removeListener(this);
  localizer_ = localizer;
  if (localizer_ != nullptr) {
    localizer_->addListener(this);
    fetchText();
  }
}

void ComboBoxItem::fetchText() {
  // A literal text (id -1) or a missing localizer leaves text_ as it is, so a setText value
  // survives language changes.
  if (localizer_ != nullptr && textId_ >= 0) text_ = localizer_->getText(textId_);
}

}  // namespace s::gui::combobox
