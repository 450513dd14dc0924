#include "s/gui/native/x11/SystemTray.h"

#include <algorithm>
#include <string>

#include "s/gui/native/x11/TrayIcon.h"
#include "s/gui/native/x11/UiThread.h"

namespace s::gui::native::x11 {

void SystemTray::open() {
  Display* display = thread_.display();
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  selection_ = XInternAtom(display, name.c_str(), False);
  // MANAGER messages are sent to the root with StructureNotifyMask.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, thread_.root(), &attributes);
  XSelectInput(display, thread_.root(), attributes.your_event_mask | StructureNotifyMask);
}

Window SystemTray::manager() {
  if (manager_ != 0) return manager_;
  Display* display = thread_.display();
  // Held still while the owner is found and watched, so it cannot end in
  // between unheard.
  XGrabServer(display);
  const Window owner = XGetSelectionOwner(display, selection_);
  if (owner != None) XSelectInput(display, owner, StructureNotifyMask);
  XUngrabServer(display);
  XFlush(display);
  manager_ = owner;
  return manager_;
}

void SystemTray::add(TrayIcon* icon) {
  if (std::find(icons_.begin(), icons_.end(), icon) == icons_.end()) icons_.push_back(icon);
}

void SystemTray::remove(TrayIcon* icon) {
  icons_.erase(std::remove(icons_.begin(), icons_.end(), icon), icons_.end());
}

void SystemTray::tellIcons(Window manager) {
  const std::vector<TrayIcon*> told = icons_;
  for (TrayIcon* icon : told) {
    // An icon whose window went away while an earlier one was told is gone.
    if (std::find(icons_.begin(), icons_.end(), icon) == icons_.end()) continue;
    if (manager != 0) {
      icon->managerAppeared(manager);
    } else {
      icon->managerGone();
    }
  }
}

bool SystemTray::handle(const XEvent& event) {
  if (event.type == ClientMessage && event.xclient.window == thread_.root()) {
    const XClientMessageEvent& message = event.xclient;
    if (message.message_type != thread_.atoms().manager || message.format != 32 ||
        static_cast<Atom>(message.data.l[1]) != selection_) {
      return false;
    }
    // A new manager replaces the old one (or there was none).
    manager_ = 0;
    const Window found = manager();
    if (found != 0) tellIcons(found);
    return true;
  }
  if (event.type == DestroyNotify && manager_ != 0 && event.xdestroywindow.window == manager_) {
    manager_ = 0;
    tellIcons(0);
    return true;
  }
  for (TrayIcon* icon : icons_) {
    if (icon->owns(event.xany.window)) {
      icon->handle(event);
      return true;
    }
  }
  return false;
}

}  // namespace s::gui::native::x11
