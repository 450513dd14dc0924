#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "s/base/IObject.h"
#include "s/gui/events/IEventListener.h"
#include "s/gui/native/NativeWindow.h"
#include "s/thread/IPoolable.h"

namespace s::lang {
class Localizer;
}
namespace s::gui::menuitem {
class MenuItem;
}
namespace s::gui::drawer {
class IMenu;
}

namespace s::gui {

// A pop-up menu: items and sub-menus in order, shown on the screen until the
// user chooses a command or closes it. Not a component: it opens its own
// pop-up windows on the user-interface thread of its owner.
//
// Lookups by command id or tag search the menu's own items first, then its
// sub-menus depth first, and report whether they found one. A menu
// registered with a localizer (setLocalizer) fetches the texts of its items
// that have a text id, and the titles of its sub-menus, again on every
// language change, without being rebuilt. Sub-menus are not owned.
class IPopupMenu : public events::IEventListener, public base::IObject, public thread::IPoolable {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IPopupMenu";
  // What popupAt answers when the menu closed without a choice.
  static constexpr std::int32_t NO_COMMAND = -1;

  // The menu's title: its entry's text in the menu it is a sub-menu of, and
  // its title in a menu bar. A title id other than -1 takes the text from
  // the localizer.
  virtual void setTitle(std::u16string_view title) = 0;
  virtual void setTitleId(std::int32_t textId) = 0;
  virtual std::u16string getTitle() const = 0;

  // Appends a separator or a text item (its text fetched again by its text
  // id when it has one) under the item's command id, checked when the item
  // is. The menu copies what it needs; the caller keeps the item.
  virtual void addItem(const menuitem::MenuItem& item) = 0;
  // The same at `position` among the entries (items and sub-menus); a
  // position outside appends.
  virtual void insertItem(std::int32_t position, const menuitem::MenuItem& item) = 0;
  virtual void addSubMenu(IPopupMenu* menu) = 0;
  // A disabled sub-menu's entry is greyed and does not open.
  virtual void enableSubMenu(IPopupMenu* menu, bool on) = 0;
  // Entries: items, separators and sub-menus.
  virtual std::int32_t getEntryCount() const = 0;

  // The item with that command id (or tag), copied into `found`.
  virtual bool findItem(std::int32_t commandId, menuitem::MenuItem& found) const = 0;
  virtual bool findItemByTag(std::int32_t tag, menuitem::MenuItem& found) const = 0;
  virtual bool hasCommand(std::int32_t commandId) const = 0;
  // False as well when there is no such item.
  virtual bool isChecked(std::int32_t commandId) const = 0;
  // Whether the item was found.
  virtual bool setChecked(std::int32_t commandId, bool on) = 0;
  virtual bool enable(std::int32_t commandId, bool on) = 0;
  virtual bool isEnabled(std::int32_t commandId) const = 0;

  // Registers with the localizer's language changes (null: none); items
  // without a localizer of their own take their texts from it.
  virtual void setLocalizer(lang::Localizer* localizer) = 0;
  // Fetches the texts by id again (this menu and its sub-menus).
  virtual void refreshTexts() = 0;
  // The drawer that measures and paints the items; null takes the basic
  // menu drawer. An owned drawer is recycled with the menu.
  virtual void setDrawer(drawer::IMenu* drawer, bool owned) = 0;
  // The pop-up's background and frame colours.
  virtual void setColors(native::Color background, native::Color frame) = 0;
  // Paints this menu and its sub-menus with a skin: its menu drawer (not
  // owned; its fonts carry the text colours), background and frame colours.
  virtual void applySkin(drawer::IMenu* drawer, native::Color background, native::Color frame) = 0;

  // Shows the menu with its top-left corner at the screen point (flipped
  // to the other side of the point where there is no room, and kept on the
  // monitor's work area) and returns once it has closed: the chosen command
  // id, or NO_COMMAND. The command also reaches `owner`'s hook as a Command
  // message. On the owner's user-interface thread (or the one set with
  // setUiThread when there is no owner).
  virtual std::int32_t popupAt(std::int32_t x, std::int32_t y, native::INativeWindow* owner) = 0;
  // The same with the menu's bottom edge at `y`.
  virtual std::int32_t popupAbove(std::int32_t x, std::int32_t y, native::INativeWindow* owner) = 0;
  // popupAt for a menu dropped down from a menu bar: the window system is
  // told it is a drop-down menu.
  virtual std::int32_t dropDownAt(std::int32_t x, std::int32_t y, native::INativeWindow* owner) = 0;
  // The command chosen when the menu last closed (NO_COMMAND: none).
  virtual std::int32_t getChosenCommand() const = 0;
  virtual void setUiThread(native::IUiThread* thread) = 0;
  // Whether the menu is shown now; closing it makes popupAt return without
  // a choice.
  virtual bool isOpen() const = 0;
  virtual void close() = 0;
};

}  // namespace s::gui
