#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "X11Fixture.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/native/x11/X11Toolkit.h"
#include "s/gui/win/Window.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace s::gui::test {
namespace {

namespace ev = events::window;

// Notes the codes it is told and on which thread, readable from any thread.
class ThreadedEvents final : public events::IEventListener {
 public:
  void onEvent(base::IObject* source, std::int32_t code) override {
    auto* window = static_cast<IWindow*>(source);
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.push_back(code);
    threads_.push_back(std::this_thread::get_id());
    if (code == ev::INVOKED) invoked_.push_back(window->getInvokeFirst());
  }
  std::size_t count(std::int32_t code) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (std::int32_t c : codes_)
      n += c == code ? 1 : 0;
    return n;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }
  std::vector<std::int32_t> invoked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return invoked_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::int32_t> codes_;
  std::vector<std::thread::id> threads_;
  std::vector<std::int32_t> invoked_;
};

// A real window component on the X server, without a window manager, driven
// by a second client as a person would drive it.
class SkinnedWindowX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
    window = thread::obtainOwned<win::Window>();
    ASSERT_TRUE(window->create(native::x11::X11Toolkit::instance()));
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
  ThreadedEvents events;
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
      if (events.invoked().size() != static_cast<std::size_t>(i)) return false;
    }
    return true;
  });
  ASSERT_EQ(worker.wait_for(TIME_LIMIT), std::future_status::ready);
  EXPECT_TRUE(worker.get());
  EXPECT_EQ(events.invoked().back(), 50);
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

}  // namespace
}  // namespace s::gui::test
