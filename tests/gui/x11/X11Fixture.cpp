/*
 * Test helpers for X11 GUI tests. A UI thread owns a shown top-level window with a root attached,
 * while a second display connection, `peer`, inspects it from outside. SetUp creates and shows the
 * window on the UI thread, opens the peer and waits until the peer sees the window mapped;
 * TearDown undoes this in reverse. TestHook records each native message under a mutex so the test
 * thread can query them. roundTrip sends a client message through the peer and polls until the top
 * window's hook has recorded it.
 */
#include "X11Fixture.h"

#include "s/gui/native/x11/X11Toolkit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace s::gui::test {

// Checks `done` before the deadline, so a condition already true returns true even with a zero
// limit; otherwise it polls every 2 ms.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool TestHook::beforeDefault(native::NativeMessage& message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the test's own callback runs, so messages that callback handles still show
    // up in `seen`.
    seen_.push_back({message.kind, message.code, std::this_thread::get_id(), message.key,
                     message.modifiers, message.text, message.screenX, message.screenY});
  }
  // With no `before` callback set, this returns false.
  return before ? before(message) : false;
}

// Copies matches while holding the lock, so the caller gets a snapshot while the UI thread keeps
// appending.
std::vector<TestHook::Seen> TestHook::seen(native::MessageKind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Seen> found;
  for (const Seen& seen : seen_) {
    if (seen.kind == kind) found.push_back(seen);
  }
  return found;
}

void X11Test::SetUp() {
  ui = native::x11::X11Toolkit::instance().startUiThread();
  ASSERT_NE(ui, nullptr) << "no X display";
  onUi([&] {
    uiThread = std::this_thread::get_id();
    top = ui->createWindow(TOP_BOUNDS, &topHook);
    root = thread::obtainOwned<RootWindow>();
    root->nativeRoot = top;
    root->setSize(TOP_BOUNDS.width, TOP_BOUNDS.height);
    top->show(true);
  });
  ASSERT_NE(top, nullptr);
  peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  // Tests act on the window only after the peer connection reports it viewable, not just after
  // `show` was called.
  ASSERT_TRUE(waitUntil([&] { return isViewable(xid(top)); }));
}

void X11Test::TearDown() {
  if (ui != nullptr) {
    // The window goes with the children the test made, whose hooks may be
    // gone with the test's body: ending the thread would tell them.
    onUi([&] {
      // Boxes go first, then the root, and the native window is destroyed last.
      boxes_.clear();
      root.reset();
      top->destroy();
    });
    // Ending the thread takes the windows still open with it.
    ui.reset();
  }
  if (peer != nullptr) XCloseDisplay(peer);
}

win::Box* X11Test::addBox(const native::Rect& bounds) {
  win::Box* box = nullptr;
  onUi([&] {
    boxes_.push_back(thread::obtainOwned<win::Box>());
    box = boxes_.back().get();
    box->setParent(root.get());
    box->setBounds(bounds.x, bounds.y, bounds.width, bounds.height);
  });
  return box;
}

bool X11Test::isViewable(XWindow window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(peer, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

native::Rect X11Test::geometry(XWindow window) {
  Window rootWindow = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (!XGetGeometry(peer, window, &rootWindow, &x, &y, &width, &height, &border, &depth)) {
    // A failed query gives -1 for every field, which no real size can equal.
    return {-1, -1, -1, -1};
  }
  return {x, y, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

X11Test::Property X11Test::readProperty(XWindow window, const char* name, unsigned long type,
                                        long maxItems) {
  Property property;
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(peer, window, XInternAtom(peer, name, False), 0, maxItems, False,
                         type == 0 ? AnyPropertyType : type, &actualType, &format, &items, &after,
                         &data) != Success) {
    return property;
  }
  property.type = actualType;
  property.format = format;
  // For format 32, Xlib hands back an array of C `long`, whatever the size of `long`, so it is
  // read as `unsigned long` with `items` entries.
  if (data != nullptr && format == 8) property.bytes.assign(data, data + items);
  if (data != nullptr && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    property.longs.assign(values, values + items);
  }
  if (data != nullptr) XFree(data);
  return property;
}

unsigned long X11Test::pixel(XWindow window, int x, int y) {
  XImage* image = XGetImage(peer, window, x, y, 1, 1, AllPlanes, ZPixmap);
  // This value has bits above the 24-bit mask below, so it never equals a pixel read successfully.
  if (image == nullptr) return 0xDEADBEEF;
  // Keeps only the low 24 bits, so comparisons ignore any higher bits.
  const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return value;
}

bool X11Test::roundTrip() {
  // Numbers of their own, apart from those other tests send.
  static std::int32_t next = 5000;
  // Each call takes a new code: the first gives 5000, the next 5001.
  const std::int32_t code = next++;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid(top);
  event.xclient.message_type = XInternAtom(peer, "KELTO_TINTERY_MESSAGE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = code;
  XSendEvent(peer, xid(top), False, NoEventMask, &event);
  XFlush(peer);
  return waitUntil([&] {
    for (const TestHook::Seen& seen : topHook.seen(native::MessageKind::Private)) {
      // Matching the code means a message left over from an earlier round trip cannot end this
      // wait.
      if (seen.code == code) return true;
    }
    return false;
  });
}

}  // namespace s::gui::test
