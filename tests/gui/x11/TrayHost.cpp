#include "TrayHost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace s::gui::test {

namespace {

// System tray protocol: the opcode of a dock request.
constexpr long SYSTEM_TRAY_REQUEST_DOCK = 0;
// Where the host puts the icon in its window.
constexpr int ICON_X = 4;
// TrayTest adds these same offsets to AREA to find the icon on the screen.
constexpr int ICON_Y = 8;

}  // namespace

bool TrayHost::start(bool withAlpha) {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return false;
  const Window root = DefaultRootWindow(display_);
  XSetWindowAttributes attributes{};
  // Override-redirect keeps any window manager from moving or decorating the window, so it stays
  // exactly at AREA.
  attributes.override_redirect = True;
  attributes.background_pixel = BACKGROUND;
  attributes.event_mask = StructureNotifyMask;
  if (withAlpha) {
    XVisualInfo info{};
    // Without a 32-bit TrueColor visual on the default screen, the alpha host cannot start.
    if (XMatchVisualInfo(display_, DefaultScreen(display_), 32, TrueColor, &info) == 0) {
      return false;
    }
    // A window deeper than the root needs its own colormap and border pixel, or XCreateWindow
    // fails with BadMatch.
    attributes.colormap = XCreateColormap(display_, root, info.visual, AllocNone);
    attributes.border_pixel = 0;
    // In the ARGB visual the top byte is alpha, so 0x3366AA becomes the opaque pixel 0xFF3366AA.
    attributes.background_pixel = 0xFF000000 | BACKGROUND;
    window_ = XCreateWindow(
        display_, root, AREA.x, AREA.y, static_cast<unsigned int>(AREA.width),
        static_cast<unsigned int>(AREA.height), 0, 32, InputOutput, info.visual,
        CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    const long visualId = static_cast<long>(info.visualid);
    // Docking clients read this property to create their icon window in the same visual.
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_SYSTEM_TRAY_VISUAL", False),
                    XA_VISUALID, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&visualId), 1);
  } else {
    window_ =
        XCreateWindow(display_, root, AREA.x, AREA.y, static_cast<unsigned int>(AREA.width),
                      static_cast<unsigned int>(AREA.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  }
  XMapWindow(display_, window_);
  const Atom selection = XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False);
  XSetSelectionOwner(display_, selection, window_, CurrentTime);
  // Reading the owner back catches the case where another program kept the selection.
  if (XGetSelectionOwner(display_, selection) != window_) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = root;
  // The MANAGER message carries the timestamp, the selection atom and the owner window, so clients
  // already waiting learn of the new tray.
  event.xclient.message_type = XInternAtom(display_, "MANAGER", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = static_cast<long>(selection);
  event.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(display_, root, False, StructureNotifyMask, &event);
  // Syncing makes sure the server has handled everything before the test's other connection looks.
  XSync(display_, False);
  return true;
}

XWindow TrayHost::acceptDock() {
  if (display_ == nullptr) return 0;
  const Atom opcode = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
  Window icon = 0;
  waitUntil([&] {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && event.xclient.message_type == opcode &&
          event.xclient.data.l[1] == SYSTEM_TRAY_REQUEST_DOCK) {
        icon = static_cast<Window>(event.xclient.data.l[2]);
      }
    }
    return icon != 0;
  });
  if (icon == 0) return 0;
  // If the host ends, the server gives the icon back to the root instead of
  // destroying it with the host's window.
  XAddToSaveSet(display_, icon);
  XReparentWindow(display_, icon, window_, ICON_X, ICON_Y);
  XResizeWindow(display_, icon, ICON_SIDE, ICON_SIDE);
  XMapWindow(display_, icon);
  XSync(display_, False);
  return icon;
}

void TrayHost::end() {
  if (display_ == nullptr) return;
  // Closing the connection makes the server destroy window_ and drop the selection, while save-set
  // icons go back to the root.
  XCloseDisplay(display_);
  display_ = nullptr;
  window_ = 0;
}

}  // namespace s::gui::test
