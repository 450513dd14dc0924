#pragma once

// Menus against a real server: the test thread drives the pointer and keys
// with the server's test extension and reads back the pop-ups the server
// shows, while the user-interface thread runs the menu's own loop.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "X11Fixture.h"

#include <X11/Xlib.h>

namespace s::gui::test {

class MenuX11Test : public X11Test {
 protected:
  // A pop-up window the server shows: where, and its window type's name.
  struct ShownPopup {
    XWindow window = 0;
    native::Rect bounds;
    std::string type;
  };

  void TearDown() override;

  void moveTo(int x, int y);
  void press(int button);
  void release(int button);
  void clickAt(int x, int y, int button = 1);
  // A key symbol pressed and let go.
  void typeKey(unsigned long keySym);

  // The override-redirect windows shown now, bottom first.
  std::vector<ShownPopup> shownPopups();
  // Waits until exactly `count` pop-ups are shown, and (with any) the
  // keyboard is grabbed, so that keys typed next reach the menus.
  bool waitForPopups(std::size_t count);
  // Whether another program could grab the keyboard now.
  bool keyboardFree();

  // Runs `open` (which shows a menu and returns once it has closed) on the
  // user-interface thread without waiting for it: `opened` is false until
  // it returned, `answer` holds what it returned.
  void openAsync(std::function<std::int32_t()> open);
  bool waitUntilClosed() {
    return waitUntil([&] { return closed.load(); });
  }

  std::atomic<bool> closed{true};
  std::atomic<std::int32_t> answer{-2};
};

}  // namespace s::gui::test
