/*
 * Resets, fills and copies pooled menu items. Each factory takes an item from obtain() and sets
 * only the fields it names, and returns null when obtain() yields none. clear() returns every
 * field to the values of an empty item: no localizer, no text, no text id, no command, no marks
 * and tag 0.
 */
#include "s/gui/menuitem/MenuItem.h"

#include "s/lang/Localizer.h"

namespace s::gui::menuitem {

void MenuItem::clear() {
  localizer_ = nullptr;
  text_.clear();
  textId_ = NO_TEXT_ID;
  commandId_ = NO_COMMAND;
  checked_ = false;
  marked_ = false;
  separator_ = false;
  tag_ = 0;
}

MenuItem* MenuItem::make(std::u16string_view text, std::int32_t commandId) {
  MenuItem* item = obtain();
  if (item == nullptr) return nullptr;
  item->text_ = text;
  item->commandId_ = commandId;
  return item;
}

MenuItem* MenuItem::make(lang::Localizer* localizer, std::int32_t textId, std::int32_t commandId) {
  MenuItem* item = obtain();
  if (item == nullptr) return nullptr;
  item->localizer_ = localizer;
  item->textId_ = textId;
  item->commandId_ = commandId;
  return item;
}

MenuItem* MenuItem::makeSeparator() {
  MenuItem* item = obtain();
  if (item != nullptr) item->separator_ = true;
  return item;
}

std::u16string MenuItem::currentText() const {
  // Both parts are needed. A localizer without a text id, or a text id without a localizer, falls
  // back to the literal text, so an item made with a literal keeps showing it.
  if (localizer_ != nullptr && textId_ != NO_TEXT_ID)
    return std::u16string(localizer_->getText(textId_));
  return text_;
}

void MenuItem::copyFrom(const MenuItem& other) {
  localizer_ = other.localizer_;
  text_ = other.text_;
  textId_ = other.textId_;
  commandId_ = other.commandId_;
  checked_ = other.checked_;
  marked_ = other.marked_;
  separator_ = other.separator_;
  tag_ = other.tag_;
}

}  // namespace s::gui::menuitem
