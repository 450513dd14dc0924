/*
 * Keeps a pop-up menu's entries as MenuEntry values built from menu items, finds them by command
 * id or tag through nested sub-menus, and shows them modally. Texts come from a text id through
 * the entry's own localizer or the menu's, and are worked out again when that localizer reports a
 * language change. show builds a MenuChain on the stack and runs the UI thread's loop until the
 * chain is done. It then records the chosen command and sends it to the owner as a Command
 * message. The drawer is obtained lazily by drawer() and is recycled only while the menu holds it
 * as owned.
 */
#include "s/gui/win/PopupMenu.h"

#include "s/gui/drawer/BasicLook.h"
#include "s/gui/drawer/IMenu.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/win/popupmenu/MenuChain.h"
#include "s/lang/Localizer.h"

namespace s::gui::win {

namespace {

// The frame around a pop-up menu.
constexpr native::Color DEFAULT_FRAME = native::rgb(128, 128, 128);

// Clearing the item first means no field from its earlier contents survives. Only the SEPARATOR
// kind sets the separator flag, and the entry's enabled flag is not copied.
void copyEntry(const MenuEntry& entry, menuitem::MenuItem& item) {
  item.clear();
  item.setLocalizer(entry.localizer);
  item.setText(entry.text);
  item.setTextId(entry.textId);
  item.setCommandId(entry.commandId);
  item.setChecked(entry.checked);
  item.setMarked(entry.marked);
  item.setSeparator(entry.kind == MenuEntry::Kind::SEPARATOR);
  item.setTag(entry.tag);
}

}  // namespace

// Asks an open chain to dismiss before the entries go. The localizer is dropped through
// setLocalizer so this menu stops listening to it. The constructor calls clear, so font_ and
// hoverFont_ exist from then on; drawer() and setDrawer dereference them. The fonts are made once
// and kept across later clears.
void PopupMenu::clear() {
  close();
  entries_.clear();
  title_.clear();
  titleId_ = -1;
  setLocalizer(nullptr);
  if (drawer_ != nullptr && drawerOwned_) drawer_->recycle();
  drawer_ = nullptr;
  drawerOwned_ = false;
  if (!font_) font_ = thread::obtainOwned<Font>();
  if (!hoverFont_) hoverFont_ = thread::obtainOwned<Font>();
  background_ = native::systemSettings().buttonFace;
  frame_ = DEFAULT_FRAME;
  thread_ = nullptr;
  chosen_ = NO_COMMAND;
}

// Only LANGUAGE_CHANGED from the localizer this menu registered with triggers a refresh; any other
// source or code is ignored.
void PopupMenu::onEvent(base::IObject* source, std::int32_t code) {
  if (source == localizer_ && localizer_ != nullptr && code == lang::Localizer::LANGUAGE_CHANGED) {
    refreshTexts();
  }
}

// The title is looked up at once only when a localizer is set. Otherwise the id is kept, and
// refreshTexts, run when setLocalizer attaches one, fills the title in. A negative id leaves the
// current title as it is.
void PopupMenu::setTitleId(std::int32_t textId) {
  titleId_ = textId;
  if (textId >= 0 && localizer_ != nullptr) title_ = localizer_->getText(textId);
}

// Item entries store the resolved text, so a text id with a localizer wins over the item's raw
// text; separators keep the raw text.
MenuEntry PopupMenu::entryOf(const menuitem::MenuItem& item) const {
  MenuEntry entry;
  entry.kind = item.isSeparator() ? MenuEntry::Kind::SEPARATOR : MenuEntry::Kind::ITEM;
  entry.text = item.getText();
  entry.textId = item.getTextId();
  entry.localizer = item.getLocalizer();
  entry.commandId = item.getCommandId();
  entry.checked = item.isChecked();
  entry.marked = item.isMarked();
  entry.tag = item.getTag();
  if (entry.kind == MenuEntry::Kind::ITEM) entry.text = textOf(entry);
  return entry;
}

// The entry's own localizer is used first and the menu's second, and only for a non-negative text
// id. Example: textId 5 with no localizer on either returns entry.text unchanged.
std::u16string PopupMenu::textOf(const MenuEntry& entry) const {
  if (entry.kind == MenuEntry::Kind::SUB_MENU) {
    return entry.subMenu != nullptr ? entry.subMenu->getTitle() : std::u16string();
  }
  lang::Localizer* localizer = entry.localizer != nullptr ? entry.localizer : localizer_;
  if (entry.textId >= 0 && localizer != nullptr)
    return std::u16string(localizer->getText(entry.textId));
  return entry.text;
}

void PopupMenu::addItem(const menuitem::MenuItem& item) {
  entries_.push_back(entryOf(item));
}

// Any position outside 0..count-1 appends, so both -1 and count add at the end.
void PopupMenu::insertItem(std::int32_t position, const menuitem::MenuItem& item) {
  if (position < 0 || position >= getEntryCount()) {
    addItem(item);
    return;
  }
  entries_.insert(entries_.begin() + position, entryOf(item));
}

// Only PopupMenu objects are taken, and a menu cannot be its own sub-menu; null or other
// IPopupMenu kinds are ignored without error.
void PopupMenu::addSubMenu(IPopupMenu* menu) {
  auto* sub = dynamic_cast<PopupMenu*>(menu);
  if (sub == nullptr || sub == this) return;
  MenuEntry entry;
  entry.kind = MenuEntry::Kind::SUB_MENU;
  entry.subMenu = sub;
  entries_.push_back(entry);
}

// Matches by pointer, so every entry for that sub-menu changes. No match does nothing.
void PopupMenu::enableSubMenu(IPopupMenu* menu, bool on) {
  for (MenuEntry& entry : entries_) {
    if (entry.kind == MenuEntry::Kind::SUB_MENU && entry.subMenu == menu) entry.enabled = on;
  }
}

// Reuses the const search; casting the const away is valid because the entries belong to this
// non-const menu.
MenuEntry* PopupMenu::findEntry(std::int32_t commandId) {
  return const_cast<MenuEntry*>(static_cast<const PopupMenu*>(this)->findEntry(commandId));
}

// Searches this menu's items first, then each sub-menu in order and depth-first, so an id here
// shadows the same id in a sub-menu. Negative ids, including the default -1, never match.
const MenuEntry* PopupMenu::findEntry(std::int32_t commandId) const {
  if (commandId < 0) return nullptr;
  for (const MenuEntry& entry : entries_) {
    if (entry.kind == MenuEntry::Kind::ITEM && entry.commandId == commandId) return &entry;
  }
  for (const MenuEntry& entry : entries_) {
    if (entry.kind != MenuEntry::Kind::SUB_MENU) continue;
    if (const MenuEntry* found = entry.subMenu->findEntry(commandId)) return found;
  }
  return nullptr;
}

// Unlike findEntry, separators can match, and every tag is searched, so tag 0 returns the first
// entry that was never given a tag.
const MenuEntry* PopupMenu::findEntryByTag(std::int32_t tag) const {
  for (const MenuEntry& entry : entries_) {
    if (entry.kind != MenuEntry::Kind::SUB_MENU && entry.tag == tag) return &entry;
  }
  for (const MenuEntry& entry : entries_) {
    if (entry.kind != MenuEntry::Kind::SUB_MENU) continue;
    if (const MenuEntry* found = entry.subMenu->findEntryByTag(tag)) return found;
  }
  return nullptr;
}

// `found` is written only on success and left untouched when nothing matches.
bool PopupMenu::findItem(std::int32_t commandId, menuitem::MenuItem& found) const {
  const MenuEntry* entry = findEntry(commandId);
  if (entry != nullptr) copyEntry(*entry, found);
  return entry != nullptr;
}

bool PopupMenu::findItemByTag(std::int32_t tag, menuitem::MenuItem& found) const {
  const MenuEntry* entry = findEntryByTag(tag);
  if (entry != nullptr) copyEntry(*entry, found);
  return entry != nullptr;
}

bool PopupMenu::hasCommand(std::int32_t commandId) const {
  return findEntry(commandId) != nullptr;
}

bool PopupMenu::isChecked(std::int32_t commandId) const {
  const MenuEntry* entry = findEntry(commandId);
  return entry != nullptr && entry->checked;
}

// Changes only the first entry the search finds and reports whether one exists.
bool PopupMenu::setChecked(std::int32_t commandId, bool on) {
  MenuEntry* entry = findEntry(commandId);
  if (entry != nullptr) entry->checked = on;
  return entry != nullptr;
}

bool PopupMenu::enable(std::int32_t commandId, bool on) {
  MenuEntry* entry = findEntry(commandId);
  if (entry != nullptr) entry->enabled = on;
  return entry != nullptr;
}

bool PopupMenu::isEnabled(std::int32_t commandId) const {
  const MenuEntry* entry = findEntry(commandId);
  return entry != nullptr && entry->enabled;
}

// The early return keeps the menu from registering twice with one localizer. Attaching a localizer
// refreshes the texts at once; detaching keeps the texts last resolved.
void PopupMenu::setLocalizer(lang::Localizer* localizer) {
  if (localizer == localizer_) return;
  if (localizer_ != nullptr) localizer_->removeListener(this);
  localizer_ = localizer;
  if (localizer_ != nullptr) {
    localizer_->addListener(this);
    refreshTexts();
  }
}

// Recursing into sub-menus lets one language change update the whole tree.
void PopupMenu::refreshTexts() {
  if (titleId_ >= 0 && localizer_ != nullptr) title_ = localizer_->getText(titleId_);
  for (MenuEntry& entry : entries_) {
    if (entry.kind == MenuEntry::Kind::SUB_MENU) {
      entry.subMenu->refreshTexts();
    } else if (entry.kind == MenuEntry::Kind::ITEM) {
      entry.text = textOf(entry);
    }
  }
}

// The obtained drawer is marked owned so clear and setDrawer recycle it. If nothing is obtained,
// drawer_ stays null and the next call tries again.
drawer::IMenu* PopupMenu::drawer() {
  if (drawer_ == nullptr) {
    drawer_ = drawer::basic::obtainMenu();
    drawerOwned_ = true;
    if (drawer_ != nullptr) drawer_->copyFontsTo(*font_, *hoverFont_);
  }
  return drawer_;
}

// The old drawer is recycled only when it is owned and differs from the new one, so setting the
// same drawer again keeps it alive. A null drawer is never marked owned.
void PopupMenu::setDrawer(drawer::IMenu* drawer, bool owned) {
  if (drawer_ != nullptr && drawerOwned_ && drawer_ != drawer) drawer_->recycle();
  drawer_ = drawer;
  drawerOwned_ = owned && drawer != nullptr;
  if (drawer_ != nullptr) drawer_->copyFontsTo(*font_, *hoverFont_);
}

void PopupMenu::setColors(native::Color background, native::Color frame) {
  background_ = background;
  frame_ = frame;
}

// One drawer pointer is shared down the whole tree, so each menu takes it as not owned. A null
// drawer keeps each menu's current drawer while the colours still change.
void PopupMenu::applySkin(drawer::IMenu* drawer, native::Color background, native::Color frame) {
  if (drawer != nullptr) setDrawer(drawer, false);
  setColors(background, frame);
  for (MenuEntry& entry : entries_) {
    if (entry.kind == MenuEntry::Kind::SUB_MENU && entry.subMenu != nullptr) {
      entry.subMenu->applySkin(drawer, background, frame);
    }
  }
}

std::int32_t PopupMenu::popupAt(std::int32_t x, std::int32_t y, native::INativeWindow* owner) {
  return show(x, y, Placement::AT, native::PopupType::PopupMenu, owner);
}

std::int32_t PopupMenu::popupAbove(std::int32_t x, std::int32_t y, native::INativeWindow* owner) {
  return show(x, y, Placement::ABOVE, native::PopupType::PopupMenu, owner);
}

std::int32_t PopupMenu::dropDownAt(std::int32_t x, std::int32_t y, native::INativeWindow* owner) {
  return show(x, y, Placement::AT, native::PopupType::DropDownMenu, owner);
}

// Returns NO_COMMAND at once when a chain is already open, when no UI thread is known or the
// caller is not on it, or when no drawer can be had.
std::int32_t PopupMenu::show(std::int32_t x, std::int32_t y, Placement placement,
                             native::PopupType type, native::INativeWindow* owner) {
  if (chain_ != nullptr) return NO_COMMAND;
  chosen_ = NO_COMMAND;
  // The owner's thread wins over the one given by setUiThread.
  native::IUiThread* thread = owner != nullptr ? owner->uiThread() : thread_;
  if (thread == nullptr || !thread->isCurrent() || drawer() == nullptr) return NO_COMMAND;
  std::int32_t chosen = NO_COMMAND;
  {
    // The chain lives on the stack for the whole loop. chain_ points at it only inside this block,
    // so close() and isOpen() see it, and it is reset before the chain is destroyed.
    popupmenu::MenuChain chain(*this, *thread, type);
    chain_ = &chain;
    if (chain.open(x, y, placement == Placement::ABOVE)) {
      // Blocks while dispatching the thread's messages until chain.isDone(); close() can end this
      // by dismissing the chain.
      thread->runUntil([&] { return chain.isDone(); });
    }
    // closeAll runs even when open failed, so no pop-up window outlives the chain.
    chain.closeAll();
    chosen = chain.chosen();
    chain_ = nullptr;
  }
  chosen_ = chosen;
  // Without an owner, the choice is reported only by the return value and getChosenCommand.
  if (chosen != NO_COMMAND && owner != nullptr) {
    native::NativeMessage message;
    message.kind = native::MessageKind::Command;
    message.code = chosen;
    owner->send(message);
  }
  return chosen;
}

// Does nothing while no menu is shown.
void PopupMenu::close() {
  if (chain_ != nullptr) chain_->dismiss();
}

}  // namespace s::gui::win
