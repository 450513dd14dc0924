#pragma once

#include <cstdint>

#include "s/gui/ITextControl.h"

namespace s::gui::menuitem {
class MenuItem;
}
namespace s::gui::drawer {
class IMenu;
}

namespace s::gui {

class IPopupMenu;

// A menu bar: a row of titles, each a plain command item or a drop-down
// menu, measured and painted by the menu drawer. A press on a drop-down's
// title opens it under the title; a click on a plain title fires its
// command. Commands chosen anywhere in the bar reach the command listeners.
// Empty parts of the bar let the pointer through (the window can be dragged
// by them).
class IMenuEx : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IMenuEx";
  // Listener codes: a command was fired (getCommand), the titles were
  // fetched again after a language change, a drop-down is about to open.
  static constexpr std::int32_t COMMAND = 0;
  static constexpr std::int32_t TEXTS_REFRESHED = 0;
  static constexpr std::int32_t OPENING = 1;
  // A press this soon after a drop-down closed does nothing (it is the
  // press that closed it).
  static constexpr std::int32_t REOPEN_GUARD_MS = 500;

  // Room around each title's text.
  virtual void setTitleMargins(std::int32_t horizontal, std::int32_t vertical) = 0;
  // A plain title firing the item's command (the bar keeps a copy).
  virtual void addItem(const menuitem::MenuItem& item) = 0;
  // A drop-down under the menu's title (not owned).
  virtual void addMenu(IPopupMenu* menu) = 0;
  virtual std::int32_t getTitleCount() const = 0;

  // Over the bar's items and its drop-downs (and their sub-menus).
  virtual bool hasCommand(std::int32_t commandId) const = 0;
  virtual bool isChecked(std::int32_t commandId) const = 0;
  virtual bool setChecked(std::int32_t commandId, bool on) = 0;
  // The command last fired.
  virtual std::int32_t getCommand() const = 0;
  // Stores the command and tells the command listeners COMMAND.
  virtual void fireCommand(std::int32_t commandId) = 0;
  virtual void addCommandListener(events::IEventListener* listener) = 0;
  virtual void removeCommandListener(events::IEventListener* listener) = 0;
  virtual void addLanguageListener(events::IEventListener* listener) = 0;
  virtual void removeLanguageListener(events::IEventListener* listener) = 0;
  virtual void addOpenListener(events::IEventListener* listener) = 0;
  virtual void removeOpenListener(events::IEventListener* listener) = 0;

  virtual void setDrawer(drawer::IMenu* drawer, bool owned) = 0;
  // The titles' second font (the first is getFont()).
  virtual win::Font& getHoverFont() = 0;
  // The whole bar one button with the first title, in bold.
  virtual void setSingleButton(bool on) = 0;
  virtual bool isSingleButton() const = 0;
  // Fetches every title and item text by id again, measures again, lays
  // out and tells the language listeners.
  virtual void refreshTexts() = 0;
  // Drop-downs open as soon as the pointer comes over their title.
  virtual void setOpenOnHover(bool on) = 0;
  virtual bool isOpenOnHover() const = 0;
  // The last title at the bar's right edge, kept there as the bar resizes.
  virtual void setLastRight(bool on) = 0;
  virtual bool isLastRight() const = 0;
  // The last title written in its own colour.
  virtual void setSpecialLast(bool on) = 0;
  virtual bool isSpecialLast() const = 0;
  // A switch the program keeps with the bar; the bar does not act on it.
  virtual void setKeptSwitch(bool on) = 0;
  virtual bool isKeptSwitch() const = 0;

  // Sizes and insets, as a box has them (-1 lifts a fixed size or percent).
  virtual void setFixedWidth(std::int32_t width, bool relayout) = 0;
  virtual void setFixedHeight(std::int32_t height, bool relayout) = 0;
  virtual void setWidthPercent(std::int32_t percent, bool relayout) = 0;
  virtual void setHeightPercent(std::int32_t percent, bool relayout) = 0;
  virtual void setInsets(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) = 0;
};

}  // namespace s::gui
