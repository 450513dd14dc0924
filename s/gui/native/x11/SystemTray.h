#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace s::gui::native::x11 {

class TrayIcon;
class UiThread;

// The notification area (system tray) of the screen, as one user-interface
// thread sees it: the manager is the owner of the selection
// _NET_SYSTEM_TRAY_S<screen>. A manager that starts announces itself with a
// MANAGER client message on the root window; one that ends destroys its
// window. The thread's tray icons hear both, and the events of their own
// windows come to them through here.
class SystemTray {
 public:
  explicit SystemTray(UiThread& thread) : thread_(thread) {}
  SystemTray(const SystemTray&) = delete;
  SystemTray& operator=(const SystemTray&) = delete;

  // Interns the selection's atom and listens on the root window for
  // managers announcing themselves.
  void open();
  // The manager's window, 0 when no notification area runs. Watches the
  // window for its end.
  Window manager();

  void add(TrayIcon* icon);
  void remove(TrayIcon* icon);

  // Handles a manager coming or going, and the events of the icons'
  // windows; false for other events.
  bool handle(const XEvent& event);

 private:
  // Asks the icons, as they are at that moment (an icon's window may go
  // away while it is told), to dock with `manager`, or that it went (0).
  void tellIcons(Window manager);

  UiThread& thread_;
  Atom selection_ = None;
  Window manager_ = 0;
  std::vector<TrayIcon*> icons_;
};

}  // namespace s::gui::native::x11
