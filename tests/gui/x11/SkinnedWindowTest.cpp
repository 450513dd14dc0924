#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "WindowManager.h"
#include "X11Fixture.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/native/x11/X11Toolkit.h"
#include "s/gui/win/Window.h"
#include "s/lang/Localizer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace s::gui::test {
namespace {

namespace ev = events::window;

// A real window component on the X server, without a window manager, driven
// by a second client as a person would drive it.
class SkinnedWindowX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
    window = thread::obtainOwned<win::Window>();
    ASSERT_TRUE(window->create(native::x11::X11Toolkit::instance()));
    events.also = [this](base::IObject* source, std::int32_t code) {
      if (code != ev::INVOKED) return;
      std::lock_guard<std::mutex> lock(invokedMutex);
      invoked.push_back(static_cast<IWindow*>(source)->getInvokeFirst());
    };
    for (std::int32_t code = ev::FIRST; code <= ev::LAST; ++code)
      window->addWindowListener(code, &events);
    window->setBounds(100, 80, 240, 120);
    window->setVisible(true, false);
    xid = static_cast<Window>(window->getNativeWindow()->nativeId());
    ASSERT_TRUE(waitUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(peer, xid, &attributes) != 0 &&
             attributes.map_state == IsViewable;
    }));
  }
  void TearDown() override {
    window.reset();
    if (peer != nullptr) XCloseDisplay(peer);
  }
  native::Rect geometry() {
    Window rootWindow = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(peer, xid, &rootWindow, &x, &y, &width, &height, &border, &depth);
    return {x, y, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  }
  void drag(int fromX, int fromY, int dx, int dy, unsigned int button = Button1) {
    XTestFakeMotionEvent(peer, -1, fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(peer, button, True, CurrentTime);
    XTestFakeMotionEvent(peer, -1, fromX + dx / 2, fromY + dy / 2, CurrentTime);
    XTestFakeMotionEvent(peer, -1, fromX + dx, fromY + dy, CurrentTime);
    XTestFakeButtonEvent(peer, button, False, CurrentTime);
    XFlush(peer);
  }

  Display* peer = nullptr;
  thread::Owned<win::Window> window;
  EventLog events;
  // The first value of each invoke, read while the window tells it.
  std::vector<std::int32_t> invoked;
  std::mutex invokedMutex;
  std::vector<std::int32_t> invokedValues() {
    std::lock_guard<std::mutex> lock(invokedMutex);
    return invoked;
  }
  Window xid = 0;
};

// A worker's status hand-off returns only once the window's thread has
// stored the values and told the listeners, there.
TEST_F(SkinnedWindowX11, StatusFromAWorkerIsHandledOnTheWindowThread) {
  std::thread::id windowThread;
  window->getNativeWindow()->handle()->call(
      [&](native::INativeWindow&) { windowThread = std::this_thread::get_id(); });
  auto worker = std::async(std::launch::async, [&] {
    for (std::int32_t i = 1; i <= 50; ++i) {
      window->sendStatus(u"update", i, 50, u"");
      // Synchronous: the listener has seen this value when the call returns.
      if (invokedValues().size() != static_cast<std::size_t>(i)) return false;
    }
    return true;
  });
  ASSERT_EQ(worker.wait_for(TIME_LIMIT), std::future_status::ready);
  EXPECT_TRUE(worker.get());
  EXPECT_EQ(invokedValues().back(), 50);
  for (const std::thread::id& id : events.threads())
    EXPECT_EQ(id, windowThread);
}

// Another process's messages reach the window: a refresh request and a
// restore request.
TEST_F(SkinnedWindowX11, MessagesFromAnotherProcess) {
  auto& toolkit = native::x11::X11Toolkit::instance();
  EXPECT_TRUE(toolkit.postToWindow(xid, win::Window::REFRESH_MESSAGE));
  EXPECT_TRUE(waitUntil([&] { return events.count(ev::REFRESH) == 1; }));
  window->minimize();
  EXPECT_TRUE(toolkit.postToWindow(xid, win::Window::RESTORE_MESSAGE));
  EXPECT_TRUE(waitUntil([&] { return events.count(ev::RESTORED) == 1; }));
  EXPECT_FALSE(window->isMinimized());
}

// Dragging the client area with the real pointer moves the window only with
// easy drag on, and never with the right button.
TEST_F(SkinnedWindowX11, EasyDragWithThePointer) {
  drag(200, 130, 40, 30);
  EXPECT_TRUE(waitUntil([&] { return events.count(ev::LEFT_BUTTON_UP) == 1; }));
  EXPECT_EQ(geometry(), (native::Rect{100, 80, 240, 120}));

  window->setEasyDrag(true);
  drag(200, 130, 40, 30);
  EXPECT_TRUE(waitUntil([&] { return geometry() == native::Rect{140, 110, 240, 120}; }));
  EXPECT_TRUE(waitUntil([&] { return events.count(ev::CAPTURE_ENDED) == 1; }));

  drag(250, 160, 40, 30, Button3);
  EXPECT_TRUE(waitUntil([&] { return events.count(ev::RIGHT_BUTTON_UP) == 1; }));
  EXPECT_EQ(geometry(), (native::Rect{140, 110, 240, 120}));
}

// Dragging the skinned frame's edge resizes the window, not below its
// minimum width.
TEST_F(SkinnedWindowX11, FrameEdgeResizesWithinTheMinimum) {
  auto drawerStandIn = thread::obtainOwned<win::Box>();
  window->setFrameDrawer(drawerStandIn.get());
  auto wide = thread::obtainOwned<win::Box>();
  wide->setFixedWidth(180, false);
  window->add(wide.get());
  window->setKeepMinimumSize(true, true);
  // The right edge, half-way down: x = 100 + 240 - 2.
  drag(338, 140, 50, 0);
  EXPECT_TRUE(waitUntil([&] { return geometry() == native::Rect{100, 80, 290, 120}; }));
  drag(388, 140, -200, 0);
  EXPECT_TRUE(waitUntil([&] { return geometry() == native::Rect{100, 80, 180, 120}; }));
  window->remove(wide.get());
  window->setFrameDrawer(nullptr);
}

// A middle click with the real pointer: "Iconize" minimises (no
// notification area here), "Close" closes and hides the window.
TEST_F(SkinnedWindowX11, MiddleClickActionsWithThePointer) {
  const auto middleClick = [&] {
    XTestFakeMotionEvent(peer, -1, 200, 130, CurrentTime);
    XTestFakeButtonEvent(peer, Button2, True, CurrentTime);
    XTestFakeButtonEvent(peer, Button2, False, CurrentTime);
    XFlush(peer);
  };
  window->setMiddleClickAction(IWindow::DO_NOTHING);
  middleClick();
  EXPECT_TRUE(waitUntil([&] { return events.count(ev::MIDDLE_BUTTON_DOWN) == 1; }));
  EXPECT_FALSE(window->isIconized());
  window->setMiddleClickAction(IWindow::ICONIZE);
  middleClick();
  EXPECT_TRUE(waitUntil([&] { return window->isIconized(); }));
  window->restore();
  window->setMiddleClickAction(IWindow::CLOSE);
  middleClick();
  EXPECT_TRUE(waitUntil([&] { return window->isClosed(); }));
  EXPECT_TRUE(waitUntil([&] {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(peer, xid, &attributes) != 0 && attributes.map_state != IsViewable;
  }));
}

// The title the window manager shows follows the language at once.
TEST_F(SkinnedWindowX11, TitleFollowsTheLanguage) {
  thread::Owned<lang::Localizer> localizer = titleLocalizer();
  ASSERT_NE(localizer, nullptr);
  window->setLocalizer(localizer.get());
  window->setTitleIds(100, 110);
  const auto title = [&] {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(peer, xid, XInternAtom(peer, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(peer, "UTF8_STRING", False), &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr) {
      text.assign(reinterpret_cast<char*>(data), items);
      XFree(data);
    }
    return text;
  };
  EXPECT_TRUE(waitUntil([&] { return title() == "Tintery v1.25"; })) << title();
  // Another thread switches the language; the window answers on its own.
  std::thread([&] { localizer->setLanguage(u"German"); }).join();
  EXPECT_TRUE(waitUntil([&] { return title() == "Tintery-Werk v1.25"; })) << title();
  EXPECT_TRUE(waitUntil([&] { return events.count(ev::TEXTS_CHANGED) == 1; }));
  window->setLocalizer(nullptr);
}

// The same window under a real window manager (openbox), which frames,
// moves and resizes windows itself.
class SkinnedWindowOpenbox : public SkinnedWindowX11 {
 protected:
  void SetUp() override {
    ASSERT_TRUE(manager.start()) << manager.output();
    SkinnedWindowX11::SetUp();
  }

  // The client window's top-left corner on the screen (the manager has put
  // it into a frame of its own).
  native::Rect onScreen() {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(peer, xid, DefaultRootWindow(peer), 0, 0, &x, &y, &child);
    const native::Rect size = geometry();
    return {x, y, size.width, size.height};
  }
  std::vector<unsigned long> longs(const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> found;
    if (XGetWindowProperty(peer, xid, XInternAtom(peer, name, False), 0, 64, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data != nullptr) {
      if (format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        found.assign(items, items + count);
      }
      XFree(data);
    }
    return found;
  }
  // Presses the left button at a point and moves the pointer towards
  // another until `arrived` holds: the window manager takes the pointer a
  // moment after the press, and only moves that come later count.
  // Says which step did not come about in `failure`.
  bool pressAndMove(int fromX, int fromY, int toX, int toY, const std::function<bool()>& arrived,
                    std::string* failure = nullptr) {
    XTestFakeMotionEvent(peer, -1, fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(peer, Button1, True, CurrentTime);
    XFlush(peer);
    int step = 0;
    const bool done = waitUntil(
        [&] {
          // Alternate by one pixel so that each round is a real motion.
          XTestFakeMotionEvent(peer, -1, toX + (++step % 2), toY, CurrentTime);
          XTestFakeMotionEvent(peer, -1, toX, toY, CurrentTime);
          XSync(peer, False);
          return arrived();
        },
        2 * TIME_LIMIT);
    XTestFakeButtonEvent(peer, Button1, False, CurrentTime);
    XSync(peer, False);
    // The manager lets go of the pointer when it sees the release: moves
    // reach the window again.
    const std::size_t moves = events.count(ev::MOUSE_MOVED);
    const bool released = waitUntil(
        [&] {
          XTestFakeMotionEvent(peer, -1, toX - 10 + (++step % 2), toY, CurrentTime);
          XSync(peer, False);
          return events.count(ev::MOUSE_MOVED) > moves;
        },
        2 * TIME_LIMIT);
    if (failure != nullptr) {
      const native::Rect now = onScreen();
      *failure = std::string(done ? "" : "never arrived; ") +
                 (released ? "" : "the manager kept the pointer; ") + "now " +
                 std::to_string(now.x) + "," + std::to_string(now.y) + " " +
                 std::to_string(now.width) + "x" + std::to_string(now.height) + ", " +
                 std::to_string(events.count(ev::SIZING)) + " sizings";
    }
    return done && released;
  }

  WindowManager manager;
};

// A skinned window has no frame of the manager's, and easy drag moves it
// through the manager.
TEST_F(SkinnedWindowOpenbox, SkinnedWindowIsBareAndEasyDragMovesIt) {
  auto drawerStandIn = thread::obtainOwned<win::Box>();
  window->setFrameDrawer(drawerStandIn.get());
  window->setEasyDrag(true);
  EXPECT_TRUE(waitUntil([&] {
    return longs("_NET_FRAME_EXTENTS", XA_CARDINAL) == std::vector<unsigned long>{0, 0, 0, 0};
  }));
  const native::Rect start = onScreen();
  const int fromX = start.x + 100;
  const int fromY = start.y + 50;
  EXPECT_TRUE(pressAndMove(fromX, fromY, fromX + 40, fromY + 30,
                           [&] {
                             const native::Rect now = onScreen();
                             return now.x == start.x + 40 && now.y == start.y + 30;
                           }))
      << "from " << start.x << "," << start.y << " to " << onScreen().x << "," << onScreen().y;
  EXPECT_TRUE(waitUntil([&] { return events.count(ev::MOVED) >= 1; }));
  window->setFrameDrawer(nullptr);
}

// Resizing from the skinned frame goes through the manager too; the sizing
// listeners hear of it and the manager keeps the minimum size.
TEST_F(SkinnedWindowOpenbox, FrameResizeByTheManagerKeepsTheMinimum) {
  auto drawerStandIn = thread::obtainOwned<win::Box>();
  window->setFrameDrawer(drawerStandIn.get());
  auto wide = thread::obtainOwned<win::Box>();
  wide->setFixedWidth(180, false);
  window->add(wide.get());
  window->setKeepMinimumSize(true, false);
  ASSERT_TRUE(waitUntil([&] {
    return longs("_NET_FRAME_EXTENTS", XA_CARDINAL) == std::vector<unsigned long>{0, 0, 0, 0};
  }));
  const native::Rect start = onScreen();
  const int edgeX = start.x + start.width - 2;
  const int edgeY = start.y + start.height / 2;
  std::string failure;
  EXPECT_TRUE(pressAndMove(
      edgeX, edgeY, edgeX + 50, edgeY, [&] { return onScreen().width == start.width + 50; },
      &failure))
      << failure;
  EXPECT_GE(events.count(ev::SIZING), 1u);
  const native::Rect wider = onScreen();
  const int newEdge = wider.x + wider.width - 2;
  // Far below the minimum: the width stops at 180.
  EXPECT_TRUE(pressAndMove(
      newEdge, edgeY, newEdge - 200, edgeY, [&] { return onScreen().width == 180; }, &failure))
      << failure;
  EXPECT_EQ(onScreen().x, start.x);
  window->remove(wide.get());
  window->setFrameDrawer(nullptr);
}

// Keep on top and opacity, read back as the manager and compositors see
// them: opacity 80 is alpha 204, and with opacity only while on top the
// window is opaque once it is no longer kept on top.
TEST_F(SkinnedWindowOpenbox, KeepOnTopAndOpacityAreWindowProperties) {
  const Atom above = XInternAtom(peer, "_NET_WM_STATE_ABOVE", False);
  const auto isAbove = [&] {
    const std::vector<unsigned long> state = longs("_NET_WM_STATE", XA_ATOM);
    return std::find(state.begin(), state.end(), above) != state.end();
  };
  const auto opacity = [&]() -> long long {
    const std::vector<unsigned long> value = longs("_NET_WM_WINDOW_OPACITY", XA_CARDINAL);
    return value.size() == 1 ? static_cast<long long>(value[0] & 0xFFFFFFFFUL) : -1;
  };
  window->setOpacityOnlyOnTop(true);
  window->setOpacity(80);
  EXPECT_EQ(opacity(), -1) << "opaque while not on top";
  window->setKeepOnTop(true);
  EXPECT_TRUE(waitUntil(isAbove));
  EXPECT_EQ(opacity(), 204LL * 0x01010101LL);
  window->setKeepOnTop(false);
  EXPECT_TRUE(waitUntil([&] { return !isAbove(); }));
  EXPECT_EQ(opacity(), -1);
  window->setOpacityOnlyOnTop(false);
  EXPECT_EQ(opacity(), 204LL * 0x01010101LL);
  window->setOpacity(100);
  EXPECT_EQ(opacity(), -1);
}

// Restoring a minimised window brings it back to the front as the active
// window, as the manager reports it.
TEST_F(SkinnedWindowOpenbox, RestoreMakesTheWindowActiveAgain) {
  const auto viewable = [&] {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(peer, xid, &attributes) != 0 && attributes.map_state == IsViewable;
  };
  const auto active = [&] {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(peer, DefaultRootWindow(peer),
                           XInternAtom(peer, "_NET_ACTIVE_WINDOW", False), 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
      if (items == 1) found = *reinterpret_cast<Window*>(data);
      XFree(data);
    }
    return found;
  };
  window->minimize();
  ASSERT_TRUE(waitUntil([&] { return !viewable(); }));
  window->restore();
  EXPECT_TRUE(waitUntil(viewable));
  EXPECT_TRUE(waitUntil([&] { return active() == xid; })) << std::hex << active();
}

}  // namespace
}  // namespace s::gui::test
