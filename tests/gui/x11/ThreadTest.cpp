#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "X11Fixture.h"
#include "s/gui/native/x11/X11Toolkit.h"

namespace s::gui::test {
namespace {

using native::MessageKind;
using native::NativeMessage;

// The private invoke request of the window.
constexpr std::int32_t INVOKE = 1025;

NativeMessage invoke() {
  NativeMessage message;
  message.kind = MessageKind::Private;
  message.code = INVOKE;
  return message;
}

// An ordered record written from several threads.
class Log {
 public:
  void add(std::string entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

using ThreadTest = X11Test;

// Without a display there is no user-interface thread, and nothing is left
// running.
TEST(UiThread, NoneWithoutADisplay) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  setenv("DISPLAY", ":9999", 1);
  EXPECT_EQ(native::x11::X11Toolkit::instance().startUiThread(), nullptr);
  setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_NE(native::x11::X11Toolkit::instance().startUiThread(), nullptr);
}

// A send from another thread returns only once the window's thread has
// handled the message, and the hook's answer comes back.
TEST_F(ThreadTest, SendFromAnotherThreadWaitsForTheWindowThread) {
  Log log;
  std::thread::id handledOn;
  topHook.before = [&](NativeMessage& message) {
    if (message.kind != MessageKind::Private) return false;
    // Slow on purpose: a sender that did not wait would log first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    handledOn = std::this_thread::get_id();
    log.add("handled");
    return true;
  };
  std::thread::id senderThread;
  auto sent = std::async(std::launch::async, [&] {
    senderThread = std::this_thread::get_id();
    NativeMessage message = invoke();
    const bool handled = top->send(message);
    log.add(handled ? "returned handled" : "returned unhandled");
  });
  ASSERT_EQ(sent.wait_for(TIME_LIMIT), std::future_status::ready);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"handled", "returned handled"}));
  EXPECT_EQ(handledOn, uiThread);
  EXPECT_NE(senderThread, uiThread);
}

// On the window's own thread a send runs at once (no waiting on itself).
TEST_F(ThreadTest, SendOnTheWindowThreadRunsDirectly) {
  topHook.before = [&](NativeMessage& message) { return message.kind == MessageKind::Private; };
  auto sent = std::async(std::launch::async, [&] {
    bool handled = false;
    onUi([&] {
      NativeMessage message = invoke();
      handled = top->send(message);
    });
    return handled;
  });
  ASSERT_EQ(sent.wait_for(TIME_LIMIT), std::future_status::ready);
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(topHook.count(MessageKind::Private), 1u);
}

// Two user-interface threads whose handlers send to each other's window at
// the same moment: each runs what the other sends while it waits, so both
// handlers finish.
TEST_F(ThreadTest, TwoThreadsSendingToEachOtherBothFinish) {
  constexpr std::int32_t START = 1030;
  constexpr std::int32_t REPLY = 1031;
  std::unique_ptr<native::IUiThread> second = native::x11::X11Toolkit::instance().startUiThread();
  ASSERT_NE(second, nullptr);
  TestHook secondHook;
  native::ITopLevelWindow* other = nullptr;
  second->call([&] { other = second->createWindow(TOP_BOUNDS, &secondHook); });
  ASSERT_NE(other, nullptr);

  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  std::atomic<int> replies{0};
  const auto crossSend = [&](native::INativeWindow* target) {
    return [&, target](NativeMessage& message) {
      if (message.kind != MessageKind::Private) return false;
      if (message.code == REPLY) {
        ++replies;
        return true;
      }
      // Both handlers are inside their sends before either is answered.
      ++started;
      waitUntil([&] { return started.load() == 2; });
      NativeMessage reply;
      reply.kind = MessageKind::Private;
      reply.code = REPLY;
      target->send(reply);
      ++finished;
      return true;
    };
  };
  topHook.before = crossSend(other);
  secondHook.before = crossSend(top);
  NativeMessage start;
  start.kind = MessageKind::Private;
  start.code = START;
  top->post(start);
  other->post(start);
  EXPECT_TRUE(waitUntil([&] { return finished.load() == 2; }));
  EXPECT_EQ(replies.load(), 2);
  second->call([&] { other->destroy(); });
}

// A post returns at once: the handler waits for the poster to go on, which a
// post that waited for the handler would never do.
TEST_F(ThreadTest, PostReturnsAtOnceAndIsHandledOnTheWindowThread) {
  std::atomic<bool> posterWentOn{false};
  std::atomic<bool> handlerSawIt{false};
  std::atomic<bool> handled{false};
  std::thread::id handledOn;
  topHook.before = [&](NativeMessage& message) {
    if (message.kind != MessageKind::Private) return false;
    handlerSawIt = waitUntil([&] { return posterWentOn.load(); });
    handledOn = std::this_thread::get_id();
    handled = true;
    return true;
  };
  EXPECT_TRUE(top->post(invoke()));
  posterWentOn = true;
  ASSERT_TRUE(waitUntil([&] { return handled.load(); }));
  EXPECT_TRUE(handlerSawIt);
  EXPECT_EQ(handledOn, uiThread);
}

// Posted messages keep their order.
TEST_F(ThreadTest, PostsArriveInOrder) {
  for (std::int32_t code = 1100; code < 1110; ++code) {
    NativeMessage message;
    message.kind = MessageKind::Private;
    message.code = code;
    ASSERT_TRUE(top->post(message));
  }
  ASSERT_TRUE(waitUntil([&] { return topHook.count(MessageKind::Private) == 10; }));
  const auto seen = topHook.seen(MessageKind::Private);
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i].code, 1100 + static_cast<std::int32_t>(i));
}

// Timers fire on the window's thread with their ids until killed; setting a
// running timer again restarts it rather than adding a second one.
TEST_F(ThreadTest, TimersFireOnTheWindowThreadUntilKilled) {
  onUi([&] {
    top->setTimer(7, 10);
    top->setTimer(8, 15);
    top->setTimer(8, 15);
  });
  auto fired = [&](std::int32_t id) {
    std::size_t count = 0;
    for (const auto& seen : topHook.seen(MessageKind::Timer))
      count += seen.code == id ? 1 : 0;
    return count;
  };
  ASSERT_TRUE(waitUntil([&] { return fired(7) >= 3 && fired(8) >= 3; }));
  for (const auto& seen : topHook.seen(MessageKind::Timer)) {
    EXPECT_EQ(seen.thread, uiThread);
    EXPECT_TRUE(seen.code == 7 || seen.code == 8);
  }
  std::size_t atKill = 0;
  onUi([&] {
    top->killTimer(7);
    atKill = fired(7);
  });
  // Timer 8 goes on; timer 7 stays silent meanwhile.
  const std::size_t eights = fired(8);
  ASSERT_TRUE(waitUntil([&] { return fired(8) >= eights + 3; }));
  EXPECT_EQ(fired(7), atKill);
}

// A timer whose window is destroyed stops with it.
TEST_F(ThreadTest, TimersEndWithTheirWindow) {
  TestHook childHook;
  native::INativeWindow* child = nullptr;
  onUi([&] {
    child = top->createChild({0, 0, 10, 10}, true, &childHook);
    child->setTimer(1, 5);
  });
  ASSERT_TRUE(waitUntil([&] { return childHook.count(MessageKind::Timer) >= 1; }));
  std::size_t atDestroy = 0;
  onUi([&] {
    child->destroy();
    atDestroy = childHook.count(MessageKind::Timer);
    top->setTimer(2, 5);
  });
  // Several periods of the window's own timer pass.
  ASSERT_TRUE(waitUntil([&] { return topHook.count(MessageKind::Timer) >= 5; }));
  EXPECT_EQ(childHook.count(MessageKind::Timer), atDestroy);
}

// A handle outlives its window: once the window is gone, every call through
// it returns false at once from any thread and runs nothing; likewise once
// the window's whole thread has ended.
TEST_F(ThreadTest, HandlesOfGoneWindowsAnswerAtOnce) {
  TestHook childHook;
  native::NativeHandle childHandle;
  onUi([&] {
    native::INativeWindow* child = top->createChild({0, 0, 10, 10}, true, &childHook);
    childHandle = child->handle();
    child->destroy();
  });
  auto second = native::x11::X11Toolkit::instance().startUiThread();
  ASSERT_NE(second, nullptr);
  native::NativeHandle endedHandle;
  second->call([&] { endedHandle = second->createWindow({0, 0, 20, 20}, nullptr)->handle(); });
  second.reset();

  for (const native::NativeHandle& handle : {childHandle, endedHandle}) {
    auto tried = std::async(std::launch::async, [&] {
      bool ran = false;
      NativeMessage message = invoke();
      const bool sent = handle->send(message);
      const bool posted = handle->post(message);
      const bool called = handle->call([&](native::INativeWindow&) { ran = true; });
      const bool queued = handle->queue([&](native::INativeWindow&) { ran = true; });
      return !sent && !posted && !called && !queued && !ran && !handle->isAlive();
    });
    ASSERT_EQ(tried.wait_for(TIME_LIMIT), std::future_status::ready);
    EXPECT_TRUE(tried.get());
  }
  onUi([] {});
  EXPECT_EQ(childHook.count(MessageKind::Private), 0u);
}

// A worker that moves, fills and repaints components never makes a native
// call itself: the components hand the work to the window's thread (the X11
// layer ends the program on a call from elsewhere), and the result is on the
// server when the worker's call returns.
TEST_F(ThreadTest, AWorkerChangesComponentsThroughTheWindowThread) {
  win::Box* box = addBox({0, 0, 100, 80});
  auto child = thread::obtainOwned<win::Box>();
  child->setFixedWidth(30, false);
  child->setFixedHeight(20, false);
  auto worked = std::async(std::launch::async, [&] {
    box->setVisible(false, false);
    box->setVisible(true, false);
    box->setBounds(10, 20, 200, 90);
    box->add(child.get());
    for (int i = 0; i < 20; ++i)
      child->repaint();
  });
  ASSERT_EQ(worked.wait_for(TIME_LIMIT), std::future_status::ready);
  worked.get();
  ASSERT_NE(child->getNativeWindow(), nullptr);
  EXPECT_EQ(geometry(xid(box->getNativeWindow())), (native::Rect{10, 20, 200, 90}));
  EXPECT_EQ(geometry(xid(child->getNativeWindow())), (native::Rect{0, 0, 30, 20}));
  EXPECT_TRUE(waitUntil([&] { return isViewable(xid(child->getNativeWindow())); }));
  onUi([&] { box->remove(child.get()); });
}

}  // namespace
}  // namespace s::gui::test
