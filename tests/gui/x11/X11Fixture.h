#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../GuiFixtures.h"
#include "s/gui/native/NativeWindow.h"
#include "s/gui/win/Box.h"

// The X11 types the fixture names, without Xlib's header, whose macros
// (None, Status, RootWindow ...) clash with the test framework's names; test
// files include it after everything else.
typedef struct _XDisplay Display;

namespace s::gui::test {

using XWindow = unsigned long;

// Every wait of these tests ends after this long at the latest, failing.
constexpr std::chrono::milliseconds TIME_LIMIT{5000};

// Polls `done` until it holds (true) or the time limit passes (false).
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = TIME_LIMIT);

// A message hook that notes what it sees, on which thread, and may act on
// it (`before` answers whether it handled the message). Readable from any
// thread.
class TestHook final : public native::IMessageHook {
 public:
  struct Seen {
    native::MessageKind kind;
    std::int32_t code;
    std::thread::id thread;
    std::int32_t key;
    std::int32_t modifiers;
    std::u16string text;
    std::int32_t screenX;
    std::int32_t screenY;
  };

  bool beforeDefault(native::NativeMessage& message) override;
  void afterDefault(native::NativeMessage&) override {}

  std::vector<Seen> seen(native::MessageKind kind) const;
  std::size_t count(native::MessageKind kind) const { return seen(kind).size(); }

  // Set before the window sees messages.
  std::function<bool(native::NativeMessage&)> before;

 private:
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

// A user-interface thread of the X11 layer with one top-level window of
// 320 x 240 at (40, 30), shown, and its component; `peer` is a second
// connection of the test's own, to look at what the server holds and to play
// other programs.
class X11Test : public ::testing::Test {
 protected:
  static constexpr native::Rect TOP_BOUNDS{40, 30, 320, 240};

  void SetUp() override;
  void TearDown() override;

  // Runs `task` on the user-interface thread and waits for it.
  void onUi(const std::function<void()>& task) { ui->call(task); }
  // A box attached to the window at `bounds`, kept until the test ends.
  win::Box* addBox(const native::Rect& bounds);
  static XWindow xid(const native::INativeWindow* window) {
    return static_cast<XWindow>(window->nativeId());
  }
  // Whether the server shows the window (it and its parents mapped).
  bool isViewable(XWindow window);
  // Position (in the parent) and size as the server holds them; all -1 when
  // the window does not exist.
  native::Rect geometry(XWindow window);
  // The colour (0xRRGGBB) the server shows at a point of a window.
  unsigned long pixel(XWindow window, int x, int y);

  // A window property as the server holds it, read by `peer`.
  struct Property {
    unsigned long type = 0;  // 0 (None) when the window has no such property
    int format = 0;
    // The items; 32-bit items come as longs, as Xlib hands them out.
    std::vector<unsigned char> bytes;
    std::vector<unsigned long> longs;
  };
  // Reads up to `maxItems` items of the property `name` of type `type` (0 for
  // any type).
  Property readProperty(XWindow window, const char* name, unsigned long type, long maxItems = 1024);

  // Waits until the user-interface thread has handled what the server sent
  // it so far: a private message sent by `peer` now comes after it.
  bool roundTrip();

  std::unique_ptr<native::IUiThread> ui;
  std::thread::id uiThread;
  TestHook topHook;
  native::ITopLevelWindow* top = nullptr;
  thread::Owned<RootWindow> root;
  Display* peer = nullptr;

 private:
  std::vector<thread::Owned<win::Box>> boxes_;
};

}  // namespace s::gui::test
