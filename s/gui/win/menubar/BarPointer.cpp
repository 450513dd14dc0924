#include "s/gui/drawer/ISkin.h"
#include "s/gui/drawer/window/win/Thin.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/win/MenuEx.h"
#include "s/gui/win/PopupMenu.h"
#include "s/gui/win/menubar/TitleLayout.h"

// The menu bar and the pointer: the hot title follows it, a press opens a
// drop-down (or closes the open one), a click on a plain title fires its
// command, and while a drop-down is open, moving to another drop-down's
// title switches to it.
namespace s::gui::win {

std::int32_t MenuEx::titleAtScreen(const native::NativeMessage& message) {
  if (!laidOut_) layOut(nullptr);
  return menubar::titleAt(placed_, clientX(message), clientY(message));
}

void MenuEx::setHot(std::int32_t index) {
  if (index == hot_) return;
  hot_ = index;
  repaint();
}

bool MenuEx::guarded() const {
  return closedAt_.has_value() &&
         clock_() - *closedAt_ < std::chrono::milliseconds(REOPEN_GUARD_MS);
}

void MenuEx::pointerOver(const native::NativeMessage& message) {
  const std::int32_t index =
      message.kind == native::MessageKind::MouseLeave ? -1 : titleAtScreen(message);
  if (open_ >= 0) {
    // While a drop-down is open its title stays hot; another drop-down's
    // title takes over.
    if (index >= 0 && index != open_ && entries_[static_cast<std::size_t>(index)].menu != nullptr) {
      pending_ = index;
      entries_[static_cast<std::size_t>(open_)].menu->close();
    }
    return;
  }
  setHot(index);
  if (openOnHover_ && index >= 0 && entries_[static_cast<std::size_t>(index)].menu != nullptr &&
      !guarded()) {
    openFrom(index);
  }
}

void MenuEx::pressedOn(const native::NativeMessage& message) {
  const std::int32_t index = titleAtScreen(message);
  if (index < 0 || !isEnabled()) return;
  if (open_ == index) {
    entries_[static_cast<std::size_t>(index)].menu->close();
    return;
  }
  if (guarded()) return;
  if (entries_[static_cast<std::size_t>(index)].menu != nullptr) {
    openFrom(index);
    return;
  }
  pressed_ = index;
  repaint();
}

void MenuEx::releasedOn(const native::NativeMessage& message) {
  const std::int32_t was = pressed_;
  if (was < 0) return;
  pressed_ = -1;
  repaint();
  const std::int32_t index = titleAtScreen(message);
  const menuitem::MenuItem* item = entries_[static_cast<std::size_t>(was)].item;
  if (index == was && item != nullptr && !item->isSeparator()) fireCommand(item->getCommandId());
}

void MenuEx::openFrom(std::int32_t index) {
  native::INativeWindow* window = native();
  if (window == nullptr) return;
  std::int32_t next = index;
  while (next >= 0 && next < getTitleCount()) {
    PopupMenu* menu = entries_[static_cast<std::size_t>(next)].menu;
    if (menu == nullptr) break;
    pending_ = -1;
    open_ = next;
    hot_ = next;
    repaint();
    control::tell(openListeners_, this, OPENING);
    // Items by text id in a menu without a localizer of its own take the
    // window's texts.
    if (menu->getLocalizer() == nullptr && localizer() != nullptr) {
      menu->setLocalizer(localizer());
    }
    if (drawer::ISkin* theme = skin(); theme != nullptr && theme->getWindow() != nullptr) {
      const drawer::IBorder* frame = theme->getWindow();
      // The skin's menu drawer writes the items in its text colours, which
      // read well on the skin's background.
      menu->applySkin(theme->getMenu(), frame->getColor(drawer::window::win::WINDOW_BACKGROUND),
                      frame->getColor(drawer::window::win::WINDOW_FRAME));
    }
    const drawer::DrawRect title = getTitleRect(next);
    // The chosen command comes back as a Command message to this window.
    menu->dropDownAt(getScreenX() + title.left, getScreenY() + title.bottom, window);
    open_ = -1;
    closedAt_ = clock_();
    next = pending_;
    pending_ = -1;
  }
  open_ = -1;
  repaint();
}

bool MenuEx::otherMessage(native::NativeMessage& message) {
  using native::MessageKind;
  switch (message.kind) {
    case MessageKind::HitTest:
      // Empty parts of the bar let the pointer through to the window.
      if (titleAtScreen(message) < 0) {
        message.result = native::HIT_TRANSPARENT;
        return true;
      }
      return false;
    case MessageKind::MouseEnter:
    case MessageKind::MouseMove:
    case MessageKind::MouseLeave:
      pointerOver(message);
      return true;
    case MessageKind::LeftButtonDown:
    case MessageKind::LeftButtonDoubleClick:
      pressedOn(message);
      return true;
    case MessageKind::LeftButtonUp:
      releasedOn(message);
      return true;
    case MessageKind::Command:
      if (hasCommand(message.code)) fireCommand(message.code);
      return true;
    default:
      return false;
  }
}

}  // namespace s::gui::win
