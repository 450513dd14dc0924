/*
 * Keeps the stack of shown menu levels, depth 0 first, and the done and chosen state that the
 * running loop reads. open shows the root level at a point. openSubMenu replaces everything deeper
 * than a level with one entry's sub-menu, and closeAbove pops levels from the top. Popped levels
 * move to closed_, so their objects last as long as the chain.
 */
#include "s/gui/win/popupmenu/MenuChain.h"

#include "s/gui/win/PopupMenu.h"
#include "s/gui/win/popup/ListNavigation.h"
#include "s/gui/win/popup/PopupPlacement.h"
#include "s/gui/win/popupmenu/MenuLevel.h"

namespace s::gui::win::popupmenu {

MenuChain::MenuChain(PopupMenu& menu, native::IUiThread& thread, native::PopupType type)
    : menu_(menu), thread_(thread), type_(type) {}

MenuChain::~MenuChain() {
  closeAll();
}

bool MenuChain::open(std::int32_t x, std::int32_t y, bool above) {
  // The monitors are read once per showing and reused for every sub-menu placed later.
  monitors_ = thread_.monitors();
  auto level = std::make_unique<MenuLevel>(*this, menu_, 0);
  // Each level is measured before placement, so its width and height are known.
  level->measure();
  const native::Rect bounds =
      popup::placeAtPoint(x, y, level->width(), level->height(), above, monitors_);
  MenuLevel* shown = level.get();
  // The level is stored even if showing fails, so closeAll in the destructor still closes its
  // window.
  levels_.push_back(std::move(level));
  if (!shown->show(bounds)) {
    done_ = true;
    return false;
  }
  return true;
}

void MenuChain::choose(std::int32_t commandId) {
  // Choosing only records the id and ends the chain; the levels stay open until closed.
  chosen_ = commandId;
  done_ = true;
}

MenuLevel* MenuChain::level(std::int32_t depth) const {
  if (depth < 0 || depth >= levelCount()) return nullptr;
  return levels_[static_cast<std::size_t>(depth)].get();
}

std::int32_t MenuChain::openEntry(std::int32_t depth) const {
  const MenuLevel* parent = level(depth);
  const MenuLevel* child = level(depth + 1);
  if (parent == nullptr || child == nullptr) return -1;
  const std::vector<MenuEntry>& entries = parent->menu().entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The open child is matched to its entry by the sub-menu object the entry points to; the first
    // entry pointing there wins.
    if (entries[i].subMenu == &child->menu()) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void MenuChain::openSubMenu(std::int32_t depth, std::int32_t entry, bool selectFirst) {
  MenuLevel* parent = level(depth);
  // Nothing opens once the chain is done.
  if (parent == nullptr || done_) return;
  const std::vector<MenuEntry>& entries = parent->menu().entries();
  if (entry < 0 || entry >= static_cast<std::int32_t>(entries.size())) return;
  const MenuEntry& item = entries[static_cast<std::size_t>(entry)];
  if (item.kind != MenuEntry::Kind::SUB_MENU || !item.enabled || item.subMenu == nullptr) return;
  // When this entry's sub-menu is already open, only the levels beyond that child close, and the
  // child stays to get its first item hot.
  if (openEntry(depth) == entry) {
    closeAbove(depth + 1);
  } else {
    closeAbove(depth);
    // Otherwise everything deeper than this level closes before the new level is made at depth +
    // 1.
    auto sub = std::make_unique<MenuLevel>(*this, *item.subMenu, depth + 1);
    sub->measure();
    const native::Rect parentBounds = parent->bounds();
    // The sub-menu's top is the entry's screen top raised by FRAME, so its first row lines up with
    // the entry: parent y 100 and row top 30 give 130 - FRAME.
    const native::Rect bounds =
        popup::placeBeside(parentBounds, parentBounds.y + parent->rowTop(entry) - MenuLevel::FRAME,
                           sub->width(), sub->height(), monitors_);
    MenuLevel* shown = sub.get();
    levels_.push_back(std::move(sub));
    // A sub-menu that cannot take the pointer and keyboard could not be
    // closed by them: the whole chain goes.
    if (!shown->show(bounds)) {
      dismiss();
      return;
    }
  }
  MenuLevel* child = level(depth + 1);
  if (child != nullptr && selectFirst) {
    const std::vector<MenuEntry>& subEntries = child->menu().entries();
    child->setHot(popup::firstSelectable(
        static_cast<std::int32_t>(subEntries.size()),
        [&](std::int32_t i) { return subEntries[static_cast<std::size_t>(i)].isSelectable(); }));
  }
}

void MenuChain::closeAbove(std::int32_t depth) {
  // Depth -1 keeps no level and depth d keeps levels 0..d: with three levels, closeAbove(0) closes
  // depth 2, then depth 1.
  const std::size_t keep = depth < 0 ? 0 : static_cast<std::size_t>(depth) + 1;
  // Top first: releasing the top pop-up hands the grabs back to the one
  // below without dismissing it.
  while (levels_.size() > keep) {
    std::unique_ptr<MenuLevel> top = std::move(levels_.back());
    levels_.pop_back();
    top->close();
    // A closed level is kept rather than destroyed, since it may be the level whose own handling
    // called here.
    closed_.push_back(std::move(top));
  }
}

}  // namespace s::gui::win::popupmenu
