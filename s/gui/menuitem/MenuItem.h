#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "s/thread/Pool.h"

namespace s::lang {
class Localizer;
}

namespace s::gui::menuitem {

// One entry of a menu as the program describes it: a text (literal, or the
// localizer's text `textId`), the command it stands for, a check mark, or a
// separator. Menus copy what they need from it; a menu bar keeps the items
// it is given.
class MenuItem final : public thread::PooledObject<MenuItem> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_menuitem_MenuItem";
  // Text id and command id of an item without either.
  static constexpr std::int32_t NO_TEXT_ID = -1;
  static constexpr std::int32_t NO_COMMAND = -1;

  MenuItem() { clear(); }
  void clear() override;

  // An item with a literal text, or with the text `textId` of `localizer`.
  static MenuItem* make(std::u16string_view text, std::int32_t commandId);
  static MenuItem* make(lang::Localizer* localizer, std::int32_t textId, std::int32_t commandId);
  static MenuItem* makeSeparator();

  lang::Localizer* getLocalizer() const { return localizer_; }
  void setLocalizer(lang::Localizer* localizer) { localizer_ = localizer; }
  const std::u16string& getText() const { return text_; }
  void setText(std::u16string_view text) { text_ = text; }
  std::int32_t getTextId() const { return textId_; }
  void setTextId(std::int32_t id) { textId_ = id; }
  std::int32_t getCommandId() const { return commandId_; }
  void setCommandId(std::int32_t id) { commandId_ = id; }
  bool isChecked() const { return checked_; }
  void setChecked(bool on) { checked_ = on; }
  // A second mark the program keeps with the item; menus do not act on it.
  bool isMarked() const { return marked_; }
  void setMarked(bool on) { marked_ = on; }
  bool isSeparator() const { return separator_; }
  void setSeparator(bool on) { separator_ = on; }
  std::int32_t getTag() const { return tag_; }
  void setTag(std::int32_t tag) { tag_ = tag; }

  // The text to show: the localizer's text `textId` when the item has both
  // (fetched now, so it follows the current language), else the literal.
  std::u16string currentText() const;
  // Copies every field of `other`.
  void copyFrom(const MenuItem& other);

 private:
  lang::Localizer* localizer_;
  std::u16string text_;
  std::int32_t textId_;
  std::int32_t commandId_;
  bool checked_;
  bool marked_;
  bool separator_;
  std::int32_t tag_;
};

}  // namespace s::gui::menuitem
