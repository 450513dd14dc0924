#include "s/gui/native/x11/TrayIcon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "s/gui/native/IconPictures.h"
#include "s/gui/native/x11/Property.h"
#include "s/gui/native/x11/SystemTray.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/WindowPainter.h"
#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

namespace {

// The icon window's size until the manager gives it one.
constexpr int FIRST_SIZE = 22;
// System tray protocol: the opcode asking the manager to embed a window.
constexpr long SYSTEM_TRAY_REQUEST_DOCK = 0;
// XEmbed: protocol version and the flag asking the embedder to map the
// window; the message telling the window it was embedded.
constexpr long XEMBED_VERSION = 0;
constexpr long XEMBED_MAPPED = 1;
constexpr long XEMBED_EMBEDDED_NOTIFY = 0;
// Drawn when the window has no icon picture: a plain grey square.
constexpr std::uint32_t NO_PICTURE_COLOUR = 0xFF808080;

// An 8-bit channel from the bits of `mask` in a pixel value.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return static_cast<std::uint32_t>((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

// The button face, 0x00BBGGRR, as 0x00RRGGBB.
std::uint32_t buttonFace() {
  const Color face = systemSettings().buttonFace;
  return ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
}

}  // namespace

TrayIcon::TrayIcon(UiThread& thread, X11Window& owner)
    : thread_(thread), owner_(owner), tip_(thread) {
  thread_.tray().add(this);
}

TrayIcon::~TrayIcon() {
  thread_.tray().remove(this);
  destroyWindow();
}

bool TrayIcon::show() {
  if (wanted_ && docked_) return true;
  const Window manager = thread_.tray().manager();
  if (manager == 0) return false;
  wanted_ = true;
  dock(manager);
  return true;
}

void TrayIcon::hide() {
  wanted_ = false;
  docked_ = false;
  destroyWindow();
}

void TrayIcon::setTip(std::u16string_view tip) {
  tip_.setText(tip);
}

void TrayIcon::picturesChanged() {
  // The exposure repaints the whole window.
  if (window_ != 0) XClearArea(thread_.display(), window_, 0, 0, 0, 0, True);
}

bool TrayIcon::owns(Window window) const {
  return window != 0 && (window == window_ || window == tip_.xid());
}

void TrayIcon::managerAppeared(Window manager) {
  // The announcement of the manager the icon just docked with may come
  // after the dock request.
  if (!wanted_ || (docked_ && manager == manager_)) return;
  // A window embedded by an earlier manager goes with it.
  dock(manager);
}

void TrayIcon::managerGone() {
  if (!wanted_ || !docked_) return;
  docked_ = false;
  // Its window may have been given back to the root by the manager's end:
  // it must not stay there as a window of its own.
  destroyWindow();
  int x = 0;
  int y = 0;
  owner_.clientOriginOnScreen(x, y);
  tell(TRAY_GONE, x, y);
}

namespace {

// The 32-bit visual the manager names in _NET_SYSTEM_TRAY_VISUAL, if any.
Visual* alphaVisualOf(Display* display, Window manager, const Atoms& atoms) {
  std::vector<unsigned long> ids;
  if (!readPropertyLongs(display, manager, atoms.netSystemTrayVisual, XA_VISUALID, 1, ids) ||
      ids.size() != 1) {
    return nullptr;
  }
  XVisualInfo wanted{};
  wanted.visualid = ids[0];
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
  Visual* visual = nullptr;
  if (found != nullptr && count > 0 && found[0].depth == 32 && found[0].c_class == TrueColor) {
    visual = found[0].visual;
  }
  if (found != nullptr) XFree(found);
  return visual;
}

}  // namespace

void TrayIcon::dock(Window manager) {
  destroyWindow();
  Display* display = thread_.display();
  const Atoms& atoms = thread_.atoms();
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                          EnterWindowMask | LeaveWindowMask;
  width_ = FIRST_SIZE;
  height_ = FIRST_SIZE;
  alphaVisual_ = alphaVisualOf(display, manager, atoms);
  if (alphaVisual_ != nullptr) {
    // A window of the manager's depth, with a colormap of its own: the
    // picture's transparency shows the panel, whatever is under it.
    colormap_ = XCreateColormap(display, thread_.root(), alphaVisual_, AllocNone);
    attributes.colormap = colormap_;
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    window_ = XCreateWindow(display, thread_.root(), 0, 0, FIRST_SIZE, FIRST_SIZE, 0, 32,
                            InputOutput, alphaVisual_,
                            CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
    alphaGc_ = XCreateGC(display, window_, 0, nullptr);
  } else {
    // The notification area's own background shows through, and the
    // picture is laid over it.
    attributes.background_pixmap = ParentRelative;
    window_ =
        XCreateWindow(display, thread_.root(), 0, 0, FIRST_SIZE, FIRST_SIZE, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  }
  const long info[2] = {XEMBED_VERSION, XEMBED_MAPPED};
  XChangeProperty(display, window_, atoms.xembedInfo, atoms.xembedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  XClassHint classHint{const_cast<char*>("tintery"), const_cast<char*>("Tintery")};
  XSetClassHint(display, window_, &classHint);

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = manager;
  event.xclient.message_type = atoms.netSystemTrayOpcode;
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = SYSTEM_TRAY_REQUEST_DOCK;
  event.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(display, manager, False, NoEventMask, &event);
  XFlush(display);
  docked_ = true;
  manager_ = manager;
}

void TrayIcon::destroyWindow() {
  tip_.hide();
  embedded_ = false;
  if (window_ == 0) return;
  // A window the server already took with the manager's makes an error that
  // the layer's handler notes and passes over.
  Display* display = thread_.display();
  if (alphaGc_ != nullptr) XFreeGC(display, alphaGc_);
  alphaGc_ = nullptr;
  XDestroyWindow(display, window_);
  window_ = 0;
  if (colormap_ != 0) XFreeColormap(display, colormap_);
  colormap_ = 0;
  alphaVisual_ = nullptr;
}

void TrayIcon::handle(const XEvent& event) {
  if (event.xany.window == tip_.xid()) {
    tip_.handle(event);
    return;
  }
  switch (event.type) {
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) {
        window_ = 0;
        embedded_ = false;
        tip_.hide();
      }
      return;
    case ConfigureNotify:
      width_ = event.xconfigure.width;
      height_ = event.xconfigure.height;
      return;
    case Expose:
      if (event.xexpose.count == 0) paint();
      return;
    case EnterNotify:
      tip_.pointerAt(event.xcrossing.x_root, event.xcrossing.y_root);
      return;
    case MotionNotify:
      tip_.pointerAt(event.xmotion.x_root, event.xmotion.y_root);
      return;
    case LeaveNotify:
    case ButtonPress:
      tip_.hide();
      return;
    default:
      break;
  }
  const bool reparented = event.type == ReparentNotify && event.xreparent.parent != thread_.root();
  const bool embedNotice =
      event.type == ClientMessage && event.xclient.message_type == thread_.atoms().xembed &&
      event.xclient.format == 32 && event.xclient.data.l[1] == XEMBED_EMBEDDED_NOTIFY;
  if (event.type == ReparentNotify && !reparented) embedded_ = false;
  if ((reparented || embedNotice) && !embedded_ && docked_) {
    embedded_ = true;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(thread_.display(), window_, thread_.root(), width_ / 2, height_ / 2, &x,
                          &y, &child);
    const Scale& scale = thread_.scaling();
    tell(TRAY_DOCKED, scale.toLogical(x), scale.toLogical(y));
    return;
  }
  if (event.type == ButtonRelease) {
    const XButtonEvent& button = event.xbutton;
    // A click counts when the button is let go over the icon.
    if (button.x < 0 || button.y < 0 || button.x >= width_ || button.y >= height_) return;
    TrayEvent what = TRAY_LEFT_UP;
    if (button.button == Button2) {
      what = TRAY_MIDDLE_UP;
    } else if (button.button == Button3) {
      what = TRAY_RIGHT_UP;
    } else if (button.button != Button1) {
      return;
    }
    // The hook works in logical pixels.
    const Scale& scale = thread_.scaling();
    tell(what, scale.toLogical(button.x_root), scale.toLogical(button.y_root));
  }
}

void TrayIcon::paint() {
  if (window_ == 0 || width_ <= 0 || height_ <= 0) return;
  Display* display = thread_.display();
  const IconPicture plain{1, 1, {NO_PICTURE_COLOUR}};
  const IconPicture* picture = iconForSize(owner_.icons(), width_, height_);
  if (alphaVisual_ != nullptr) {
    std::vector<std::uint32_t> pixels =
        scaleIconPremultiplied(picture != nullptr ? *picture : plain, width_, height_);
    if (pixels.empty()) return;
    XImage* image = XCreateImage(
        display, alphaVisual_, 32, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
        static_cast<unsigned int>(width_), static_cast<unsigned int>(height_), 32, width_ * 4);
    if (image == nullptr) return;
    // The pixels are 32-bit words in the machine's byte order.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(display, window_, alphaGc_, image, 0, 0, 0, 0, static_cast<unsigned int>(width_),
              static_cast<unsigned int>(height_));
    image->data = nullptr;  // the vector's
    XDestroyImage(image);
    return;
  }
  const auto width = static_cast<std::size_t>(width_);
  const auto height = static_cast<std::size_t>(height_);
  // What lies under the icon: the manager's background, read back after the
  // server has drawn it; the button face when it cannot be read.
  std::vector<std::uint32_t> background(width * height, buttonFace());
  XClearWindow(display, window_);
  XImage* under = XGetImage(display, window_, 0, 0, static_cast<unsigned int>(width_),
                            static_cast<unsigned int>(height_), AllPlanes, ZPixmap);
  if (under != nullptr) {
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const unsigned long pixel = XGetPixel(under, x, y);
        background[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] =
            (channel(pixel, visual->red_mask) << 16) | (channel(pixel, visual->green_mask) << 8) |
            channel(pixel, visual->blue_mask);
      }
    }
    XDestroyImage(under);
  }
  const std::vector<std::uint32_t> pixels =
      scaleIconOver(picture != nullptr ? *picture : plain, width_, height_, background);
  if (pixels.empty()) return;
  copyPixelsToWindow(thread_, window_, reinterpret_cast<const std::uint8_t*>(pixels.data()),
                     width_ * 4, width_, height_, {0, 0, width_, height_});
}

void TrayIcon::tell(TrayEvent event, int screenX, int screenY) {
  NativeMessage message = trayMessage(event, screenX, screenY);
  owner_.deliver(message);
}

}  // namespace s::gui::native::x11
