#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>

#include "s/gui/native/NativeWindow.h"
#include "s/gui/native/x11/TrayTip.h"

namespace s::gui::native::x11 {

class UiThread;
class X11Window;

// The notification-area icon of one top-level window: a small window that
// the notification area's manager embeds (freedesktop system tray protocol
// over XEmbed). It draws the top-level window's icon pictures scaled to its
// size over the area's own background, reports clicks and docking to the
// top-level window's hook (Private messages TRAY_MESSAGE) and shows its tip
// while the pointer is over it.
//
// While the icon is wanted it follows the manager: when the manager ends
// the icon's window goes and the hook hears TRAY_GONE; when a manager
// appears, a new window docks with it.
class TrayIcon {
 public:
  TrayIcon(UiThread& thread, X11Window& owner);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Docks with the running manager; false when there is none.
  bool show();
  void hide();
  // Wanted and handed to a manager that still runs.
  bool isShown() const { return wanted_ && docked_; }
  void setTip(std::u16string_view tip);
  // The top-level window's pictures changed.
  void picturesChanged();

  // From SystemTray.
  void managerAppeared(Window manager);
  void managerGone();
  bool owns(Window window) const;
  void handle(const XEvent& event);

 private:
  void dock(Window manager);
  void destroyWindow();
  void paint();
  // Tells the hook; the last thing a caller does, as the hook may hide the
  // icon or destroy the window and this object with it.
  void tell(TrayEvent event, int screenX, int screenY);

  UiThread& thread_;
  X11Window& owner_;
  TrayTip tip_;
  Window window_ = 0;
  // Set when the manager asked for icons with an alpha channel (a 32-bit
  // visual of its naming): the window is made with it and shows the
  // picture's own transparency; else the default visual over the
  // manager's background.
  Visual* alphaVisual_ = nullptr;
  Colormap colormap_ = 0;
  // Drawing on a window of that depth takes a context of its own.
  GC alphaGc_ = nullptr;
  // The manager the window was handed to.
  Window manager_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool wanted_ = false;
  // A dock request went to the running manager.
  bool docked_ = false;
  // The manager took the window in (TRAY_DOCKED was told).
  bool embedded_ = false;
};

}  // namespace s::gui::native::x11
