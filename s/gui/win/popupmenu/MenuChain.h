#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::win {
class PopupMenu;
}

namespace s::gui::win::popupmenu {

class MenuLevel;

// The pop-up windows of one showing of a menu: the menu itself (depth 0)
// and the sub-menus opened from it, each beside the entry it came from. The
// chain is done once a command was chosen or the menus were dismissed;
// PopupMenu runs the thread's loop until then and closes it.
class MenuChain {
 public:
  // Milliseconds the pointer rests on a sub-menu's entry before it opens
  // (or on another entry before an open sub-menu closes).
  static constexpr std::int32_t HOVER_DELAY_MS = 300;

  MenuChain(PopupMenu& menu, native::IUiThread& thread, native::PopupType type);
  ~MenuChain();
  MenuChain(const MenuChain&) = delete;
  MenuChain& operator=(const MenuChain&) = delete;

  // Shows the menu at the screen point (its top-left corner there, or its
  // bottom-left corner with `above`); false when it could not be shown or
  // could not take the pointer and keyboard.
  bool open(std::int32_t x, std::int32_t y, bool above);
  bool isDone() const { return done_; }
  std::int32_t chosen() const { return chosen_; }
  void choose(std::int32_t commandId);
  // Ends the chain without a choice.
  void dismiss() { done_ = true; }

  // Opens the sub-menu of entry `entry` of the level at `depth`, closing
  // what was open deeper first; `selectFirst` makes its first item hot (the
  // keys opened it).
  void openSubMenu(std::int32_t depth, std::int32_t entry, bool selectFirst);
  // Closes the levels deeper than `depth` (-1: all).
  void closeAbove(std::int32_t depth);
  void closeAll() { closeAbove(-1); }

  std::int32_t levelCount() const { return static_cast<std::int32_t>(levels_.size()); }
  MenuLevel* level(std::int32_t depth) const;
  // The entry of the level at `depth` whose sub-menu is open, or -1.
  std::int32_t openEntry(std::int32_t depth) const;

  native::IUiThread& thread() const { return thread_; }
  native::PopupType type() const { return type_; }
  // Whether the pointer has moved or pressed inside the menus: until then
  // a button let go over an item (the one that opened the menu) chooses
  // nothing.
  bool isArmed() const { return armed_; }
  void arm() { armed_ = true; }

 private:
  PopupMenu& menu_;
  native::IUiThread& thread_;
  const native::PopupType type_;
  std::vector<native::Monitor> monitors_;
  std::vector<std::unique_ptr<MenuLevel>> levels_;
  // Levels closed while the chain runs: a level may close itself while it
  // handles a message of its own window, so its object stays until the
  // chain ends.
  std::vector<std::unique_ptr<MenuLevel>> closed_;
  std::int32_t chosen_ = -1;
  bool done_ = false;
  bool armed_ = false;
};

}  // namespace s::gui::win::popupmenu
