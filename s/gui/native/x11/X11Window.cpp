#include "s/gui/native/x11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "s/gui/native/IconPictures.h"
#include "s/gui/native/x11/TrayIcon.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/WindowIcon.h"
#include "s/gui/native/x11/WindowManagerCalls.h"
#include "s/gui/native/x11/WindowPainter.h"
#include "s/str/Utf.h"

namespace s::gui::native::x11 {

namespace {

// The source of requests to the window manager (EWMH): an application.
constexpr long FROM_APPLICATION = 1;

// X has no windows without area; a component of zero width or height keeps a
// window of one pixel that stays unmapped.
unsigned int side(std::int32_t length) {
  return length > 0 ? static_cast<unsigned int>(length) : 1U;
}

Rect united(const Rect& a, const Rect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const std::int32_t left = std::min(a.x, b.x);
  const std::int32_t top = std::min(a.y, b.y);
  const std::int32_t right = std::max(a.x + a.width, b.x + b.width);
  const std::int32_t bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

void X11Window::onOwnThread(const char* call) const {
  if (thread_.isCurrent()) return;
  // Xlib state of one connection is changed by one thread only; a call from
  // elsewhere is a fault in the caller, found here rather than as a broken
  // connection later.
  std::fprintf(stderr, "tintery: X11Window::%s called off its user-interface thread\n", call);
  std::abort();
}

X11Window::X11Window(UiThread& thread, Kind kind, X11Window* parent, const Rect& bounds,
                     bool visible, IMessageHook* hook, PopupType popupType)
    : thread_(thread),
      handle_(std::make_shared<WindowHandle>(thread.link(), thread.id(), this)),
      kind_(kind),
      popupType_(popupType),
      parent_(parent),
      hook_(hook),
      bounds_(bounds),
      visible_(visible) {
  createXWindow(visible);
}

X11Window::~X11Window() = default;  // here, where TrayIcon is complete

IUiThread* X11Window::uiThread() const {
  return &thread_;
}

void X11Window::createXWindow(bool visible) {
  Display* display = thread_.display();
  const Atoms& atoms = thread_.atoms();
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | POINTER_EVENTS | KeyPressMask | KeyReleaseMask;
  if (kind_ != Kind::CHILD) {
    attributes.event_mask |= StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
  }
  // Painting covers the whole window: no background for the server to clear
  // first, and what is there stays in place while the window grows.
  attributes.background_pixmap = None;
  attributes.bit_gravity = NorthWestGravity;
  unsigned long mask = CWEventMask | CWBackPixmap | CWBitGravity;
  if (kind_ == Kind::POPUP) {
    attributes.override_redirect = True;
    attributes.save_under = True;
    mask |= CWOverrideRedirect | CWSaveUnder;
  }
  const Window parent = kind_ == Kind::CHILD ? parent_->xid() : thread_.root();
  const Rect device = thread_.scaling().toDevice(bounds_);
  window_ =
      XCreateWindow(display, parent, device.x, device.y, side(device.width), side(device.height), 0,
                    CopyFromParent, InputOutput, CopyFromParent, mask, &attributes);
  if (kind_ == Kind::TOP_LEVEL) {
    Atom protocols[] = {atoms.wmDeleteWindow, atoms.netWmPing};
    XSetWMProtocols(display, window_, protocols, 2);
    const long pid = getpid();
    XChangeProperty(display, window_, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint classHint{const_cast<char*>("tintery"), const_cast<char*>("Tintery")};
    XSetClassHint(display, window_, &classHint);
    // The program places its windows itself.
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = device.x;
    hints.y = device.y;
    hints.width = static_cast<int>(side(device.width));
    hints.height = static_cast<int>(side(device.height));
    XSetWMNormalHints(display, window_, &hints);
    thread_.xdnd().advertise(window_);
    thread_.inputMethod().attach(window_);
  } else if (kind_ == Kind::POPUP) {
    const Atom type = popupType_ == PopupType::PopupMenu ? atoms.netWmWindowTypePopupMenu
                                                         : atoms.netWmWindowTypeDropdownMenu;
    XChangeProperty(display, window_, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
  }
  visible_ = visible;
  applyMapping();
}

void X11Window::applyMapping() {
  const bool map = visible_ && bounds_.width > 0 && bounds_.height > 0;
  if (map == mapped_) return;
  mapped_ = map;
  if (map) {
    XMapWindow(thread_.display(), window_);
  } else {
    XUnmapWindow(thread_.display(), window_);
    // The server drops a grab whose window is no longer shown.
    thread_.capture().windowHidden();
  }
}

INativeWindow* X11Window::createChild(const Rect& bounds, bool visible, IMessageHook* hook) {
  onOwnThread("createChild");
  if (destroyed_) return nullptr;
  X11Window* child =
      thread_.adopt(std::make_unique<X11Window>(thread_, Kind::CHILD, this, bounds, visible, hook));
  children_.push_back(child);
  return child;
}

void X11Window::destroy() {
  onOwnThread("destroy");
  if (destroyed_) return;
  thread_.capture().windowGone(this);
  // The pop-ups that went with its capture may have destroyed it meanwhile.
  if (destroyed_) return;
  if (parent_ != nullptr) parent_->forgetChild(this);
  const Window window = window_;
  destroyTree();
  // The server takes the child windows with it.
  XDestroyWindow(thread_.display(), window);
}

void X11Window::forgetChild(X11Window* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void X11Window::destroyTree() {
  for (X11Window* child : children_)
    child->destroyTree();
  children_.clear();
  if (kind_ == Kind::CHILD) {
    X11Window* top = topLevel();
    if (top->focused_ == this) top->focused_ = nullptr;
  }
  destroyed_ = true;
  handle_->windowGone();
  hook_ = nullptr;
  thread_.timers().killAll(this);
  thread_.xdnd().windowDestroyed(this);
  if (kind_ == Kind::TOP_LEVEL) {
    thread_.inputMethod().detach(window_);
    // The icon's windows and the hot keys go with the window.
    trayIcon_.reset();
    thread_.hotKeys().removeAll(this);
  }
  thread_.release(this);
}

void X11Window::setBounds(const Rect& bounds) {
  onOwnThread("setBounds");
  if (destroyed_) return;
  bounds_ = bounds;
  const Rect device = thread_.scaling().toDevice(bounds);
  XMoveResizeWindow(thread_.display(), window_, device.x, device.y, side(device.width),
                    side(device.height));
  applyMapping();
}

void X11Window::show(bool visible) {
  onOwnThread("show");
  if (destroyed_) return;
  visible_ = visible;
  applyMapping();
}

bool X11Window::takesInput() const {
  for (const X11Window* window = this; window != nullptr; window = window->parent_) {
    if (!window->enabled_) return false;
  }
  return true;
}

bool X11Window::isViewable() const {
  for (const X11Window* window = this; window != nullptr; window = window->parent_) {
    if (window->destroyed_ || !window->mapped_) return false;
  }
  return true;
}

X11Window* X11Window::topLevel() {
  X11Window* window = this;
  while (window->parent_ != nullptr)
    window = window->parent_;
  return window;
}

// Repaints are gathered and painted once per round of the thread's loop, on
// the window's thread: a progress bar fed from a worker many times a second
// paints at most once per round, and never off its thread.
void X11Window::repaintRect(const Rect& rect, bool erase) {
  if (!thread_.isCurrent()) {
    queueForWindow([rect, erase](X11Window& self) { self.repaintRect(rect, erase); });
    return;
  }
  if (destroyed_) return;
  dirty_ = united(dirty_, rect);
  dirtyErase_ = dirtyErase_ || erase;
  if (paintQueued_) return;
  paintQueued_ = true;
  thread_.schedulePaint(this);
}

void X11Window::paintDirty() {
  onOwnThread("paintDirty");
  paintQueued_ = false;
  const Rect rect = dirty_;
  const bool erase = dirtyErase_;
  dirty_ = {};
  dirtyErase_ = false;
  if (!destroyed_) paintWindow(*this, rect, erase);
}

void X11Window::setCaretSpot(std::int32_t x, std::int32_t y) {
  onOwnThread("setCaretSpot");
  if (destroyed_ || !hasFocus()) return;
  // To the top-level window's pixels: the input context belongs to it.
  X11Window* top = topLevel();
  for (const X11Window* window = this; window != top && window != nullptr;
       window = window->parent_) {
    x += window->bounds_.x;
    y += window->bounds_.y;
  }
  const Scale& scale = thread_.scaling();
  thread_.inputMethod().setSpot(top->xid(), scale.toDevice(x), scale.toDevice(y));
}

void X11Window::clientOriginOnScreen(std::int32_t& x, std::int32_t& y) const {
  x = 0;
  y = 0;
  if (destroyed_) return;
  int screenX = 0;
  int screenY = 0;
  Window child = 0;
  if (XTranslateCoordinates(thread_.display(), window_, thread_.root(), 0, 0, &screenX, &screenY,
                            &child)) {
    x = thread_.scaling().toLogical(screenX);
    y = thread_.scaling().toLogical(screenY);
  }
}

// While a window holds the drag capture, the thread hands it every pointer
// event of its windows, and the server grab brings it those over other
// programs too (Capture).
void X11Window::setCapture(bool on) {
  onOwnThread("setCapture");
  if (destroyed_) return;
  if (on) {
    thread_.capture().beginDrag(this);
  } else {
    thread_.capture().endDrag(this);
  }
}

bool X11Window::hasCapture() const {
  return thread_.capture().drag() == this;
}

bool X11Window::capturePopup(bool on) {
  onOwnThread("capturePopup");
  if (!on) {
    thread_.capture().releasePopup(this);
    return true;
  }
  return !destroyed_ && thread_.capture().pushPopup(this);
}

bool X11Window::hasPopupCapture() const {
  return thread_.capture().holdsPopup(this);
}

void X11Window::acceptDrops(bool files, bool urls) {
  onOwnThread("acceptDrops");
  acceptFiles_ = files;
  acceptUrls_ = urls;
}

void X11Window::setFocus() {
  onOwnThread("setFocus");
  if (destroyed_) return;
  X11Window* top = topLevel();
  X11Window* previous = top->keyTarget();
  if (previous == this) return;
  top->focused_ = this == top ? nullptr : this;
  NativeMessage out;
  out.kind = MessageKind::FocusLost;
  previous->deliver(out);
  // The previous window's hook may have moved the focus on again.
  if (top->keyTarget() != this || destroyed_) return;
  NativeMessage in;
  in.kind = MessageKind::FocusGained;
  deliver(in);
}

bool X11Window::hasFocus() const {
  return const_cast<X11Window*>(this)->topLevel()->keyTarget() == this;
}

X11Window* X11Window::keyTarget() {
  return focused_ != nullptr ? focused_ : this;
}

bool X11Window::send(NativeMessage& message) {
  return handle_->send(message);
}

bool X11Window::post(const NativeMessage& message) {
  return handle_->post(message);
}

bool X11Window::queueForWindow(std::function<void(X11Window&)> work) {
  return handle_->queue(
      [work = std::move(work)](INativeWindow& window) { work(static_cast<X11Window&>(window)); });
}

// The selections belong to the thread (Selections): a text copied from a
// window stays on offer after the window goes.
void X11Window::ownSelection(Selection selection, std::u16string_view text) {
  onOwnThread("ownSelection");
  if (destroyed_) return;
  thread_.selections().own(selection, text);
}

void X11Window::requestSelection(Selection selection) {
  onOwnThread("requestSelection");
  if (destroyed_) return;
  thread_.selections().request(selection, window_);
}

void X11Window::setCursor(Cursor cursor) {
  onOwnThread("setCursor");
  if (destroyed_) return;
  Display* display = thread_.display();
  XDefineCursor(display, window_, thread_.cursors().get(display, cursor));
}

void X11Window::setTimer(std::int32_t id, std::int32_t periodMs) {
  onOwnThread("setTimer");
  if (!destroyed_) thread_.timers().set(this, id, periodMs);
}

void X11Window::killTimer(std::int32_t id) {
  onOwnThread("killTimer");
  thread_.timers().kill(this, id);
}

void X11Window::setTitle(std::u16string_view title) {
  onOwnThread("setTitle");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  Display* display = thread_.display();
  const Atoms& atoms = thread_.atoms();
  const std::string utf8 = str::utf16ToUtf8(title);
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  XChangeProperty(display, window_, atoms.netWmName, atoms.utf8String, 8, PropModeReplace, bytes,
                  length);
  // The old name properties too, for window managers that read only those.
  Xutf8SetWMProperties(display, window_, utf8.c_str(), utf8.c_str(), nullptr, 0, nullptr, nullptr,
                       nullptr);
}

void X11Window::requestClose() {
  NativeMessage message;
  message.kind = MessageKind::Close;
  post(message);
}

void X11Window::tellWindowManager(Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(thread_.display(), thread_.root(), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// EWMH: the state of a window the manager does not manage yet is its own
// property; afterwards only the manager changes it, on request.
void X11Window::setKeepOnTop(bool on) {
  onOwnThread("setKeepOnTop");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  const Atoms& atoms = thread_.atoms();
  if (!mapped_) {
    if (on) {
      XChangeProperty(thread_.display(), window_, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&atoms.netWmStateAbove), 1);
    } else {
      XDeleteProperty(thread_.display(), window_, atoms.netWmState);
    }
  }
  constexpr long REMOVE = 0;
  constexpr long ADD = 1;
  tellWindowManager(atoms.netWmState, on ? ADD : REMOVE, static_cast<long>(atoms.netWmStateAbove),
                    0, FROM_APPLICATION, 0);
}

void X11Window::minimize() {
  onOwnThread("minimize");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  XIconifyWindow(thread_.display(), window_, DefaultScreen(thread_.display()));
}

void X11Window::maximize(bool on) {
  onOwnThread("maximize");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  const Atoms& atoms = thread_.atoms();
  constexpr long REMOVE = 0;
  constexpr long ADD = 1;
  tellWindowManager(atoms.netWmState, on ? ADD : REMOVE,
                    static_cast<long>(atoms.netWmStateMaximizedVert),
                    static_cast<long>(atoms.netWmStateMaximizedHorz), FROM_APPLICATION, 0);
}

void X11Window::restore() {
  onOwnThread("restore");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  maximize(false);
  // Mapping an iconified window asks the window manager to show it again.
  visible_ = true;
  mapped_ = false;
  applyMapping();
  XRaiseWindow(thread_.display(), window_);
  // A window manager brings it to the front with the keyboard focus when
  // asked so (source: an application; a window manager without the
  // protocol ignores the request).
  tellWindowManager(thread_.atoms().netActiveWindow, FROM_APPLICATION, CurrentTime, 0, 0, 0);
}

void X11Window::activate() {
  onOwnThread("activate");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  XRaiseWindow(thread_.display(), window_);
  const Atoms& atoms = thread_.atoms();
  if (windowManagerSupports(thread_.display(), thread_.root(), atoms, atoms.netActiveWindow)) {
    tellWindowManager(atoms.netActiveWindow, FROM_APPLICATION, CurrentTime, 0, 0, 0);
  } else if (isViewable()) {
    // Without a window manager the window takes the focus itself; the
    // server has mapped it by now, as nothing redirects the mapping.
    XSetInputFocus(thread_.display(), window_, RevertToParent, CurrentTime);
  }
}

void X11Window::setOpacity(std::int32_t percent) {
  onOwnThread("setOpacity");
  if (destroyed_ || kind_ == Kind::CHILD) return;
  const Atom property = thread_.atoms().netWmWindowOpacity;
  percent = std::clamp(percent, 0, 100);
  if (percent == 100) {
    XDeleteProperty(thread_.display(), window_, property);
    return;
  }
  // Alpha 0 to 255 (80 percent: 204), spread over 32 bits, where
  // 0xFFFFFFFF stands for opaque.
  const unsigned long alpha = static_cast<unsigned long>(percent) * 255 / 100;
  const long value = static_cast<long>(alpha * 0x01010101UL);
  XChangeProperty(thread_.display(), window_, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

void X11Window::beginMove(std::int32_t screenX, std::int32_t screenY) {
  onOwnThread("beginMove");
  constexpr long MOVE = 8;
  moveResize(MOVE, screenX, screenY);
}

// EWMH _NET_WM_MOVERESIZE directions 0 to 7 run clockwise from the top-left
// corner, as ResizeEdge does.
void X11Window::beginResize(ResizeEdge edge, std::int32_t screenX, std::int32_t screenY) {
  onOwnThread("beginResize");
  const auto direction = static_cast<long>(edge);
  if (direction < 0 || direction > static_cast<long>(ResizeEdge::Left)) return;
  moveResize(direction, screenX, screenY);
}

void X11Window::moveResize(long direction, std::int32_t screenX, std::int32_t screenY) {
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  // The manager grabs the pointer itself: our grabs go, and so does the
  // implicit grab of the press that started this.
  thread_.capture().releaseForWindowManager();
  XUngrabPointer(thread_.display(), CurrentTime);
  constexpr long LEFT_BUTTON = 1;
  const Scale& scale = thread_.scaling();
  tellWindowManager(thread_.atoms().netWmMoveResize, scale.toDevice(screenX),
                    scale.toDevice(screenY), direction, LEFT_BUTTON, FROM_APPLICATION);
}

bool X11Window::windowManagerCanMoveResize() const {
  const Atoms& atoms = thread_.atoms();
  return windowManagerSupports(thread_.display(), thread_.root(), atoms, atoms.netWmMoveResize);
}

void X11Window::setFrameless(bool on) {
  onOwnThread("setFrameless");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  setDecorated(thread_.display(), window_, thread_.atoms(), !on);
}

void X11Window::setOwner(ITopLevelWindow* owner) {
  onOwnThread("setOwner");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  if (owner != nullptr) {
    XSetTransientForHint(thread_.display(), window_, static_cast<Window>(owner->nativeId()));
  } else {
    XDeleteProperty(thread_.display(), window_, XA_WM_TRANSIENT_FOR);
  }
}

void X11Window::setMinSize(std::int32_t width, std::int32_t height) {
  onOwnThread("setMinSize");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  const Scale& scale = thread_.scaling();
  setMinimumSize(thread_.display(), window_, scale.toDevice(width), scale.toDevice(height));
}

void X11Window::setIcons(const std::vector<IconPicture>& pictures) {
  onOwnThread("setIcons");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  icons_ = usableIcons(pictures);
  setWindowIcon(thread_.display(), window_, thread_.atoms().netWmIcon, icons_);
  if (trayIcon_ != nullptr) trayIcon_->picturesChanged();
}

bool X11Window::hasTray() {
  onOwnThread("hasTray");
  return thread_.tray().manager() != 0;
}

bool X11Window::showTrayIcon() {
  onOwnThread("showTrayIcon");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return false;
  if (trayIcon_ == nullptr) trayIcon_ = std::make_unique<TrayIcon>(thread_, *this);
  return trayIcon_->show();
}

void X11Window::hideTrayIcon() {
  onOwnThread("hideTrayIcon");
  if (trayIcon_ != nullptr) trayIcon_->hide();
}

void X11Window::setTrayTip(std::u16string_view tip) {
  onOwnThread("setTrayTip");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  if (trayIcon_ == nullptr) trayIcon_ = std::make_unique<TrayIcon>(thread_, *this);
  trayIcon_->setTip(tip);
}

bool X11Window::isTrayIconShown() const {
  return trayIcon_ != nullptr && trayIcon_->isShown();
}

bool X11Window::registerHotKey(std::int32_t id, std::int32_t modifiers, std::int32_t keySym) {
  onOwnThread("registerHotKey");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return false;
  return thread_.hotKeys().add(this, id, modifiers, keySym);
}

void X11Window::unregisterHotKey(std::int32_t id) {
  onOwnThread("unregisterHotKey");
  thread_.hotKeys().remove(this, id);
}

void X11Window::unregisterAllHotKeys() {
  onOwnThread("unregisterAllHotKeys");
  thread_.hotKeys().removeAll(this);
}

void X11Window::watchClipboard(bool on) {
  onOwnThread("watchClipboard");
  if (destroyed_ || kind_ != Kind::TOP_LEVEL) return;
  thread_.clipboard().watch(window_, on);
}

bool X11Window::deliver(NativeMessage& message) {
  if (destroyed_) return false;
  if (hook_ != nullptr && hook_->beforeDefault(message)) return true;
  if (destroyed_) return false;
  // Default handling. Erasing needs nothing more: painting starts from the
  // button face colour.
  switch (message.kind) {
    case MessageKind::HitTest:
      message.result = HIT_CLIENT;
      break;
    case MessageKind::Close:
      show(false);
      closed_ = true;
      break;
    default:
      break;
  }
  if (!destroyed_ && hook_ != nullptr) hook_->afterDefault(message);
  return false;
}

bool X11Window::deliverDrop(NativeMessage& message) {
  dropTaken_ = false;
  deliver(message);
  const bool taken = dropTaken_;
  dropTaken_ = false;
  return taken;
}

void X11Window::exposed(const Rect& area, bool last) {
  onOwnThread("exposed");
  pendingExpose_ = united(pendingExpose_, thread_.scaling().toLogicalCovering(area));
  if (!last) return;
  const Rect rect = pendingExpose_;
  pendingExpose_ = {};
  paintWindow(*this, rect, true);
}

void X11Window::configured(const Rect& device) {
  onOwnThread("configured");
  // Where the window is where it was put, in the screen's pixels, nothing
  // changed.
  const Scale& scale = thread_.scaling();
  if (device == scale.toDevice(bounds_)) return;
  const Rect bounds = scale.toLogicalNearest(device);
  if (bounds == bounds_) return;
  bounds_ = bounds;
  NativeMessage message;
  message.kind = MessageKind::Configure;
  message.rect = bounds;
  deliver(message);
}

}  // namespace s::gui::native::x11
