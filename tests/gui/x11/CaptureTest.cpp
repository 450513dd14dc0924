// Drag and pop-up captures against a real server: the pointer and the keys
// come from the server's test extension, driven by the test's peer
// connection, which also plays other programs holding grabs.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "X11Fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace s::gui::test {
namespace {

using native::INativeWindow;
using native::MessageKind;
using native::NativeMessage;
using native::Rect;

// The order in which several windows heard a kind of message.
class Order {
 public:
  // Makes `hook` note its window's name when it hears `kind`.
  void watch(TestHook& hook, std::string name, MessageKind kind) {
    hook.before = [this, name = std::move(name), kind](NativeMessage& message) {
      if (message.kind == kind) {
        std::lock_guard<std::mutex> lock(mutex_);
        names_.push_back(name);
      }
      return false;
    };
  }
  std::vector<std::string> names() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return names_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> names_;
};

class CaptureTest : public X11Test {
 protected:
  // A menu and its sub-menu, side by side and apart from the top window
  // (40, 30, 320 x 240) on the 640 x 480 screen; a point inside each only.
  static constexpr Rect MENU{380, 250, 100, 120};
  static constexpr Rect SUBMENU{480, 270, 100, 120};
  static constexpr int IN_MENU_X = 420;
  static constexpr int IN_MENU_Y = 300;
  // Over no window at all.
  static constexpr int ROOT_X = 10;
  static constexpr int ROOT_Y = 460;
  // Over the top window.
  static constexpr int TOP_X = TOP_BOUNDS.x + 100;
  static constexpr int TOP_Y = TOP_BOUNDS.y + 100;

  INativeWindow* openPopup(const Rect& bounds, TestHook& hook) {
    INativeWindow* popup = nullptr;
    onUi([&] {
      popup = ui->createPopup(bounds, &hook, native::PopupType::DropDownMenu);
      popup->show(true);
    });
    return popup;
  }
  bool capture(INativeWindow* window) {
    bool held = false;
    onUi([&] { held = window->capturePopup(true); });
    return held;
  }
  void release(INativeWindow* window) {
    onUi([&] { window->capturePopup(false); });
  }
  bool holds(INativeWindow* window) {
    bool held = false;
    onUi([&] { held = window->hasPopupCapture(); });
    return held;
  }
  void destroy(INativeWindow* window) {
    onUi([&] { window->destroy(); });
  }

  void moveTo(int x, int y) {
    XTestFakeMotionEvent(peer, -1, x, y, CurrentTime);
    XFlush(peer);
  }
  void clickAt(int x, int y) {
    moveTo(x, y);
    XTestFakeButtonEvent(peer, Button1, True, CurrentTime);
    XTestFakeButtonEvent(peer, Button1, False, CurrentTime);
    XFlush(peer);
  }
  void typeKey(KeySym key) {
    const KeyCode code = XKeysymToKeycode(peer, key);
    XTestFakeKeyEvent(peer, code, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, False, CurrentTime);
    XFlush(peer);
  }

  // Whether another program could grab the pointer, or the keyboard, now
  // (the grab is let go at once).
  bool pointerFree() {
    const int status = XGrabPointer(peer, DefaultRootWindow(peer), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess) XUngrabPointer(peer, CurrentTime);
    XSync(peer, False);
    return status == GrabSuccess;
  }
  bool keyboardFree() {
    const int status = XGrabKeyboard(peer, DefaultRootWindow(peer), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) XUngrabKeyboard(peer, CurrentTime);
    XSync(peer, False);
    return status == GrabSuccess;
  }

  TestHook menuHook;
  TestHook submenuHook;
  TestHook childHook;
};

// A pop-up holding capture gets the keys wherever the pointer is, and holds
// the pointer and keyboard on the server; released, the keys go back to the
// focused window.
TEST_F(CaptureTest, KeysGoToThePopupWhereverThePointerIs) {
  XSetInputFocus(peer, xid(top), RevertToParent, CurrentTime);
  INativeWindow* menu = openPopup(MENU, menuHook);
  ASSERT_TRUE(capture(menu));
  EXPECT_TRUE(holds(menu));
  EXPECT_FALSE(pointerFree());
  EXPECT_FALSE(keyboardFree());

  const int places[][2] = {{ROOT_X, ROOT_Y}, {TOP_X, TOP_Y}, {IN_MENU_X, IN_MENU_Y}};
  for (const auto& place : places) {
    moveTo(place[0], place[1]);
    typeKey(XK_a);
  }
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(menuHook.count(MessageKind::KeyDown), 3u);
  EXPECT_EQ(menuHook.count(MessageKind::KeyUp), 3u);
  EXPECT_EQ(topHook.count(MessageKind::KeyDown), 0u);
  ASSERT_FALSE(menuHook.seen(MessageKind::KeyDown).empty());
  EXPECT_EQ(menuHook.seen(MessageKind::KeyDown)[0].text, u"a");

  release(menu);
  EXPECT_FALSE(holds(menu));
  EXPECT_TRUE(pointerFree());
  EXPECT_TRUE(keyboardFree());
  moveTo(TOP_X, TOP_Y);
  typeKey(XK_b);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(topHook.count(MessageKind::KeyDown), 1u);
  EXPECT_EQ(menuHook.count(MessageKind::KeyDown), 3u);
  EXPECT_EQ(menuHook.count(MessageKind::PopupDismissed), 0u);
}

// A sub-menu captures on top of its menu and takes the keys; released, it
// gives them back to the menu, which keeps its capture.
TEST_F(CaptureTest, ASubMenuTakesTheKeysAndGivesThemBack) {
  INativeWindow* menu = openPopup(MENU, menuHook);
  INativeWindow* submenu = openPopup(SUBMENU, submenuHook);
  ASSERT_TRUE(capture(menu));
  ASSERT_TRUE(capture(submenu));
  EXPECT_TRUE(holds(menu));
  EXPECT_TRUE(holds(submenu));
  moveTo(IN_MENU_X, IN_MENU_Y);
  typeKey(XK_Down);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(submenuHook.count(MessageKind::KeyDown), 1u);
  EXPECT_EQ(menuHook.count(MessageKind::KeyDown), 0u);

  release(submenu);
  EXPECT_TRUE(holds(menu));
  EXPECT_FALSE(holds(submenu));
  EXPECT_FALSE(keyboardFree());
  EXPECT_FALSE(pointerFree());
  typeKey(XK_Up);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(menuHook.count(MessageKind::KeyDown), 1u);
  EXPECT_EQ(submenuHook.count(MessageKind::KeyDown), 1u);
  EXPECT_EQ(menuHook.count(MessageKind::PopupDismissed), 0u);
  EXPECT_EQ(submenuHook.count(MessageKind::PopupDismissed), 0u);

  // Capturing again is no change; releasing the menu ends everything.
  EXPECT_TRUE(capture(menu));
  release(menu);
  EXPECT_TRUE(pointerFree());
  EXPECT_TRUE(keyboardFree());
}

// A press outside every pop-up of the chain dismisses them all, the
// sub-menu first, lets the grabs go, and reaches nobody: not the window of
// the thread beneath it, not another program's window.
TEST_F(CaptureTest, APressOutsideDismissesTheChain) {
  TestHook beneathHook;
  INativeWindow* beneath = nullptr;
  onUi([&] { beneath = top->createChild({50, 50, 200, 150}, true, &beneathHook); });
  const Window other = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 560, 10, 60, 60, 0, 0, 0);
  XSelectInput(peer, other, ButtonPressMask | ButtonReleaseMask);
  XMapWindow(peer, other);
  XSync(peer, False);
  ASSERT_TRUE(waitUntil([&] { return isViewable(other); }));

  struct Place {
    const char* name;
    int x;
    int y;
  };
  const Place places[] = {
      {"no window", ROOT_X, ROOT_Y},
      {"a window of the thread", TOP_BOUNDS.x + 100, TOP_BOUNDS.y + 100},
      {"another program's window", 590, 40},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    TestHook menu;
    TestHook submenu;
    Order order;
    order.watch(menu, "menu", MessageKind::PopupDismissed);
    order.watch(submenu, "submenu", MessageKind::PopupDismissed);
    INativeWindow* menuWindow = openPopup(MENU, menu);
    INativeWindow* submenuWindow = openPopup(SUBMENU, submenu);
    ASSERT_TRUE(capture(menuWindow));
    ASSERT_TRUE(capture(submenuWindow));

    clickAt(place.x, place.y);
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(order.names(), (std::vector<std::string>{"submenu", "menu"}));
    EXPECT_FALSE(holds(menuWindow));
    EXPECT_FALSE(holds(submenuWindow));
    EXPECT_TRUE(pointerFree());
    EXPECT_TRUE(keyboardFree());
    EXPECT_EQ(beneathHook.count(MessageKind::LeftButtonDown), 0u);
    EXPECT_EQ(beneathHook.count(MessageKind::LeftButtonUp), 0u);
    EXPECT_EQ(topHook.count(MessageKind::LeftButtonDown), 0u);
    EXPECT_EQ(menu.count(MessageKind::LeftButtonDown), 0u);
    EXPECT_EQ(submenu.count(MessageKind::LeftButtonDown), 0u);
    XEvent event;
    EXPECT_FALSE(XCheckTypedWindowEvent(peer, other, ButtonPress, &event));
    destroy(menuWindow);
    destroy(submenuWindow);
  }

  // With the chain gone, presses reach the windows again.
  clickAt(TOP_BOUNDS.x + 100, TOP_BOUNDS.y + 100);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(beneathHook.count(MessageKind::LeftButtonDown), 1u);
  XDestroyWindow(peer, other);
  XSync(peer, False);
}

// A press inside the lower pop-up of a chain reaches it, and the chain stays
// as it is: closing the sub-menu is the menu's own business (it releases the
// sub-menu's capture), not the layer's.
TEST_F(CaptureTest, APressInTheLowerPopupReachesIt) {
  INativeWindow* menu = openPopup(MENU, menuHook);
  INativeWindow* submenu = openPopup(SUBMENU, submenuHook);
  ASSERT_TRUE(capture(menu));
  ASSERT_TRUE(capture(submenu));
  clickAt(IN_MENU_X, IN_MENU_Y);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(menuHook.count(MessageKind::LeftButtonDown), 1u);
  EXPECT_EQ(menuHook.count(MessageKind::LeftButtonUp), 1u);
  EXPECT_EQ(submenuHook.count(MessageKind::LeftButtonDown), 0u);
  EXPECT_EQ(menuHook.count(MessageKind::PopupDismissed), 0u);
  EXPECT_EQ(submenuHook.count(MessageKind::PopupDismissed), 0u);
  EXPECT_TRUE(holds(menu));
  EXPECT_TRUE(holds(submenu));
  typeKey(XK_Escape);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(submenuHook.count(MessageKind::KeyDown), 1u);

  // And a press in the sub-menu reaches the sub-menu.
  clickAt(SUBMENU.x + 50, SUBMENU.y + 60);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(submenuHook.count(MessageKind::LeftButtonDown), 1u);
  EXPECT_EQ(menuHook.count(MessageKind::LeftButtonDown), 1u);
}

// Another program still holding the keyboard when a pop-up captures (the
// hot key that opened it, say) is waited for: the capture is had once that
// program lets go. The peer lets go as soon as it sees that the pop-up has
// taken the pointer, so the capture is in its waiting by then.
TEST_F(CaptureTest, AGrabAnotherProgramLetsGoSoonIsWaitedFor) {
  Display* holder = XOpenDisplay(nullptr);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(XGrabKeyboard(holder, DefaultRootWindow(holder), False, GrabModeAsync, GrabModeAsync,
                          CurrentTime),
            GrabSuccess);
  XSync(holder, False);
  INativeWindow* menu = openPopup(MENU, menuHook);

  bool lettingGo = false;
  std::thread letGo([&] {
    Display* probe = XOpenDisplay(nullptr);
    if (probe == nullptr) return;
    lettingGo = waitUntil([&] {
      const int status = XGrabPointer(probe, DefaultRootWindow(probe), False, ButtonPressMask,
                                      GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
      if (status == GrabSuccess) XUngrabPointer(probe, CurrentTime);
      XSync(probe, False);
      return status == AlreadyGrabbed;
    });
    XUngrabKeyboard(holder, CurrentTime);
    XSync(holder, False);
    XCloseDisplay(probe);
  });
  const bool held = capture(menu);
  letGo.join();
  XCloseDisplay(holder);
  EXPECT_TRUE(lettingGo);
  EXPECT_TRUE(held);
  EXPECT_TRUE(holds(menu));
  EXPECT_FALSE(keyboardFree());
  typeKey(XK_a);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(menuHook.count(MessageKind::KeyDown), 1u);
}

// A pointer or keyboard that another program keeps throughout makes the
// capture fail, and the pop-up then holds nothing of the other device
// either.
TEST_F(CaptureTest, AGrabAnotherProgramKeepsFailsTheCapture) {
  enum class Device { POINTER, KEYBOARD };
  for (const Device kept : {Device::POINTER, Device::KEYBOARD}) {
    SCOPED_TRACE(kept == Device::POINTER ? "pointer kept" : "keyboard kept");
    Display* holder = XOpenDisplay(nullptr);
    ASSERT_NE(holder, nullptr);
    const Window rootWindow = DefaultRootWindow(holder);
    const int grabbed =
        kept == Device::POINTER
            ? XGrabPointer(holder, rootWindow, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime)
            : XGrabKeyboard(holder, rootWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    ASSERT_EQ(grabbed, GrabSuccess);
    XSync(holder, False);
    TestHook hook;
    INativeWindow* menu = openPopup(MENU, hook);
    EXPECT_FALSE(capture(menu));
    EXPECT_FALSE(holds(menu));
    if (kept == Device::POINTER) {
      EXPECT_TRUE(keyboardFree());
    } else {
      EXPECT_TRUE(pointerFree());
    }
    XCloseDisplay(holder);
    // Nothing is left to dismiss: a press elsewhere reaches nobody here.
    clickAt(ROOT_X, ROOT_Y);
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(hook.count(MessageKind::PopupDismissed), 0u);
    destroy(menu);
  }
}

// A drag inside a pop-up (a scroll thumb of a drop-down list) gets every
// pointer event, presses outside included, without ending the pop-up's
// capture; when it ends, the pop-up has the pointer again.
TEST_F(CaptureTest, ADragInsideAPopupKeepsThePopupCapture) {
  INativeWindow* menu = openPopup(MENU, menuHook);
  ASSERT_TRUE(capture(menu));
  INativeWindow* thumb = nullptr;
  onUi([&] {
    thumb = menu->createChild({80, 10, 20, 40}, true, &childHook);
    thumb->setCapture(true);
  });
  clickAt(ROOT_X, ROOT_Y);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(childHook.count(MessageKind::LeftButtonDown), 1u);
  EXPECT_EQ(childHook.count(MessageKind::LeftButtonUp), 1u);
  EXPECT_EQ(menuHook.count(MessageKind::PopupDismissed), 0u);
  EXPECT_TRUE(holds(menu));
  typeKey(XK_Down);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(menuHook.count(MessageKind::KeyDown), 1u);

  onUi([&] { thumb->setCapture(false); });
  EXPECT_EQ(childHook.count(MessageKind::CaptureLost), 0u);
  EXPECT_TRUE(holds(menu));
  EXPECT_FALSE(pointerFree());
  EXPECT_FALSE(keyboardFree());
  clickAt(ROOT_X, ROOT_Y);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(menuHook.count(MessageKind::PopupDismissed), 1u);
  EXPECT_EQ(childHook.count(MessageKind::LeftButtonDown), 1u);
  EXPECT_TRUE(pointerFree());
}

// A pop-up opening ends a drag of the thread: the dragging window hears
// that it lost the capture.
TEST_F(CaptureTest, APopupOpeningEndsADrag) {
  INativeWindow* dragged = nullptr;
  onUi([&] {
    dragged = top->createChild({10, 10, 50, 50}, true, &childHook);
    dragged->setCapture(true);
  });
  INativeWindow* menu = openPopup(MENU, menuHook);
  ASSERT_TRUE(capture(menu));
  bool dragging = true;
  onUi([&] { dragging = dragged->hasCapture(); });
  EXPECT_FALSE(dragging);
  EXPECT_EQ(childHook.count(MessageKind::CaptureLost), 1u);
}

// A pop-up that goes away, destroyed or hidden, leaves the stack: the one
// below gets the keys back; one above it is dismissed with it.
TEST_F(CaptureTest, APopupThatGoesLeavesTheStack) {
  enum class Going { DESTROYED, HIDDEN };
  for (const Going going : {Going::DESTROYED, Going::HIDDEN}) {
    SCOPED_TRACE(going == Going::DESTROYED ? "destroyed" : "hidden");
    const auto remove = [&](INativeWindow* window) {
      onUi([&] {
        if (going == Going::DESTROYED) {
          window->destroy();
        } else {
          window->show(false);
        }
      });
    };
    // The sub-menu goes: the menu keeps its capture and gets the keys.
    TestHook menu;
    TestHook submenu;
    INativeWindow* menuWindow = openPopup(MENU, menu);
    INativeWindow* submenuWindow = openPopup(SUBMENU, submenu);
    ASSERT_TRUE(capture(menuWindow));
    ASSERT_TRUE(capture(submenuWindow));
    remove(submenuWindow);
    EXPECT_TRUE(holds(menuWindow));
    EXPECT_FALSE(keyboardFree());
    typeKey(XK_Return);
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(menu.count(MessageKind::KeyDown), 1u);
    EXPECT_EQ(menu.count(MessageKind::PopupDismissed), 0u);
    if (going == Going::HIDDEN) destroy(submenuWindow);

    // The menu goes: the sub-menu above it is dismissed, the grabs go.
    TestHook again;
    INativeWindow* againWindow = openPopup(SUBMENU, again);
    ASSERT_TRUE(capture(againWindow));
    remove(menuWindow);
    EXPECT_EQ(again.count(MessageKind::PopupDismissed), 1u);
    EXPECT_FALSE(holds(againWindow));
    EXPECT_TRUE(pointerFree());
    EXPECT_TRUE(keyboardFree());
    if (going == Going::HIDDEN) destroy(menuWindow);
    destroy(againWindow);
  }
}

// Only a shown pop-up can hold a pop-up capture.
TEST_F(CaptureTest, OnlyShownPopupsCapture) {
  INativeWindow* child = nullptr;
  INativeWindow* hidden = nullptr;
  onUi([&] {
    child = top->createChild({10, 10, 50, 50}, true, &childHook);
    hidden = ui->createPopup(MENU, &menuHook, native::PopupType::DropDownMenu);
  });
  EXPECT_FALSE(capture(top));
  EXPECT_FALSE(capture(child));
  EXPECT_FALSE(capture(hidden));
  EXPECT_TRUE(pointerFree());
  EXPECT_TRUE(keyboardFree());
}

}  // namespace
}  // namespace s::gui::test
