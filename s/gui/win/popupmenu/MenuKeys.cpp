#include <string>

#include "s/gui/win/PopupMenu.h"
#include "s/gui/win/popup/ListNavigation.h"
#include "s/gui/win/popupmenu/MenuChain.h"
#include "s/gui/win/popupmenu/MenuLevel.h"

// The keys of the top pop-up of a menu chain: Up and Down move over the
// items that can be chosen (wrapping), Home and End go to the ends, Right
// and Enter open a sub-menu, Enter chooses an item, Left and Escape close a
// sub-menu, Escape closes the menu, and a letter goes to the next item
// starting with it.
namespace s::gui::win::popupmenu {

bool MenuLevel::keyDown(const native::NativeMessage& message) {
  const auto selectable = [this](std::int32_t row) { return isSelectable(row); };
  const std::int32_t count = rowCount();
  switch (message.key) {
    case native::KEY_DOWN:
      setHot(popup::stepSelectable(count, hot_, 1, selectable));
      return true;
    case native::KEY_UP:
      setHot(popup::stepSelectable(count, hot_, -1, selectable));
      return true;
    case native::KEY_HOME:
      setHot(popup::firstSelectable(count, selectable));
      return true;
    case native::KEY_END:
      setHot(popup::lastSelectable(count, selectable));
      return true;
    case native::KEY_RIGHT:
      if (isSubMenuRow(hot_)) activate(hot_, true);
      return true;
    case native::KEY_RETURN:
    case native::KEY_KEYPAD_ENTER:
      activate(hot_, true);
      return true;
    case native::KEY_LEFT:
      if (depth_ > 0) chain_.closeAbove(depth_ - 1);
      return true;
    case native::KEY_ESCAPE:
      if (depth_ > 0) {
        chain_.closeAbove(depth_ - 1);
      } else {
        chain_.dismiss();
      }
      return true;
    default:
      break;
  }
  if (message.text.size() == 1 && message.text[0] > u' ') {
    const std::int32_t row = popup::nextStartingWith(
        count, hot_, message.text[0], selectable, [this](std::int32_t i) -> std::u16string_view {
          const MenuEntry& entry = menu_.entries()[static_cast<std::size_t>(i)];
          if (entry.kind == MenuEntry::Kind::SUB_MENU) return entry.subMenu->titleView();
          return entry.text;
        });
    if (row >= 0) setHot(row);
  }
  return true;
}

}  // namespace s::gui::win::popupmenu
