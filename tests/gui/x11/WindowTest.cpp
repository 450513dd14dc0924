#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "X11Fixture.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Toolkit.h"

#include "DragSource.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace s::gui::test {
namespace {

using native::MessageKind;
using native::NativeMessage;
using native::Rect;

class WindowTest : public X11Test {
 protected:
  bool exists(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(peer, window, &attributes) != 0;
  }

  // Sends an event to one of our windows from the peer, as the server would
  // bring it.
  void sendEvent(Window window, XEvent& event, long mask) {
    XSendEvent(peer, window, False, mask, &event);
    XFlush(peer);
  }

  void click(Window window, unsigned int button = Button1) {
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(peer);
    event.xbutton.button = button;
    event.xbutton.same_screen = True;
    sendEvent(window, event, ButtonPressMask);
  }

  // A private message from the peer, as another copy of the program sends
  // them.
  void privateMessage(Window window, long code) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(peer, "KELTO_TINTERY_MESSAGE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = code;
    sendEvent(window, event, NoEventMask);
  }
};

// Child windows are real X windows: created in their parent, moved and
// resized in one step, mapped and unmapped, gone when destroyed.
TEST_F(WindowTest, ChildWindowsOnTheServer) {
  TestHook hook;
  native::INativeWindow* child = nullptr;
  onUi([&] { child = top->createChild({10, 20, 100, 50}, true, &hook); });
  const Window window = xid(child);
  EXPECT_EQ(geometry(window), (Rect{10, 20, 100, 50}));
  Window rootWindow = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(peer, window, &rootWindow, &parent, &children, &count));
  if (children != nullptr) XFree(children);
  EXPECT_EQ(parent, xid(top));
  EXPECT_TRUE(isViewable(window));

  onUi([&] { child->setBounds({30, 40, 60, 70}); });
  EXPECT_EQ(geometry(window), (Rect{30, 40, 60, 70}));
  onUi([&] { child->show(false); });
  EXPECT_FALSE(isViewable(window));
  onUi([&] { child->show(true); });
  EXPECT_TRUE(isViewable(window));

  // X has no empty windows: one without width stays unmapped while shown.
  onUi([&] { child->setBounds({30, 40, 0, 70}); });
  EXPECT_FALSE(isViewable(window));
  onUi([&] { child->setBounds({5, 6, 7, 8}); });
  EXPECT_EQ(geometry(window), (Rect{5, 6, 7, 8}));
  EXPECT_TRUE(isViewable(window));

  std::int32_t x = 0;
  std::int32_t y = 0;
  onUi([&] { child->clientOriginOnScreen(x, y); });
  EXPECT_EQ(x, TOP_BOUNDS.x + 5);
  EXPECT_EQ(y, TOP_BOUNDS.y + 6);

  onUi([&] { child->destroy(); });
  EXPECT_FALSE(exists(window));
}

// A box's native window is a child of the window's; hiding the component
// unmaps it.
TEST_F(WindowTest, ComponentsBecomeChildWindows) {
  win::Box* box = addBox({20, 30, 100, 80});
  const Window window = xid(box->getNativeWindow());
  EXPECT_EQ(geometry(window), (Rect{20, 30, 100, 80}));
  EXPECT_TRUE(isViewable(window));
  onUi([&] { box->setVisible(false, false); });
  EXPECT_FALSE(isViewable(window));
  onUi([&] { box->setVisible(true, false); });
  EXPECT_TRUE(isViewable(window));
}

// A repaint paints into a MemDC and copies it to the window.
TEST_F(WindowTest, RepaintShowsWhatTheBoxPainted) {
  win::Box* box = addBox({20, 20, 60, 40});
  onUi([&] { box->setBackgroundColor(200, 30, 10, true); });
  const Window window = xid(box->getNativeWindow());
  EXPECT_EQ(pixel(window, 0, 0), 0xC81E0Au);
  EXPECT_EQ(pixel(window, 59, 39), 0xC81E0Au);
  EXPECT_EQ(pixel(window, 30, 20), 0xC81E0Au);
}

// Repainting a rectangle changes only that rectangle on the screen.
TEST_F(WindowTest, RepaintRectCopiesOnlyTheRectangle) {
  native::Color colour = native::rgb(0, 0, 255);
  TestHook hook;
  hook.before = [&](NativeMessage& message) {
    if (message.kind != MessageKind::Paint) return false;
    message.dc->fillRect({0, 0, 80, 40}, colour);
    return true;
  };
  native::INativeWindow* child = nullptr;
  onUi([&] { child = top->createChild({10, 10, 80, 40}, true, &hook); });
  onUi([&] { child->repaintRect({0, 0, 80, 40}, true); });
  const Window window = xid(child);
  EXPECT_EQ(pixel(window, 5, 5), 0x0000FFu);
  EXPECT_EQ(pixel(window, 75, 35), 0x0000FFu);

  onUi([&] {
    colour = native::rgb(0, 255, 0);
    child->repaintRect({40, 0, 40, 40}, false);
  });
  EXPECT_EQ(pixel(window, 39, 5), 0x0000FFu);
  EXPECT_EQ(pixel(window, 40, 5), 0x00FF00u);
  EXPECT_EQ(pixel(window, 79, 39), 0x00FF00u);
}

// Repaints asked for in one round, from the window's thread or from a worker,
// are painted together once, on the window's thread.
TEST_F(WindowTest, RepaintsAreGatheredAndPaintedOnTheWindowThread) {
  TestHook hook;
  native::Rect painted{};
  hook.before = [&](NativeMessage& message) {
    if (message.kind != MessageKind::Paint) return false;
    painted = message.rect;
    message.dc->fillRect({0, 0, 80, 40}, native::rgb(255, 0, 0));
    return true;
  };
  native::INativeWindow* child = nullptr;
  onUi([&] { child = top->createChild({10, 10, 80, 40}, true, &hook); });
  // The first paint answers the window's exposure.
  ASSERT_TRUE(waitUntil([&] { return hook.count(MessageKind::Paint) == 1; }));
  const std::size_t before = 1;
  onUi([&] {
    for (int i = 0; i < 50; ++i)
      child->repaintRect({i % 10, 0, 5, 5}, false);
    child->repaintRect({30, 20, 10, 10}, false);
  });
  EXPECT_EQ(hook.count(MessageKind::Paint), before + 1);
  EXPECT_EQ(painted, (native::Rect{0, 0, 40, 30}));

  // From another thread: painted on the window's thread, and soon.
  std::thread worker([&] { child->repaintRect({0, 0, 80, 40}, false); });
  worker.join();
  EXPECT_TRUE(waitUntil([&] { return hook.count(MessageKind::Paint) == before + 2; }));
  for (const TestHook::Seen& seen : hook.seen(MessageKind::Paint))
    EXPECT_EQ(seen.thread, uiThread);
  EXPECT_EQ(pixel(xid(child), 79, 39), 0xFF0000u);
}

// A transparent window shows what its parent paints behind it, moved to
// its place; when the parent paints anew, the transparent child follows.
TEST_F(WindowTest, TransparentWindowsShowTheirParentsPainting) {
  std::atomic<native::Color> left{native::rgb(255, 0, 0)};
  TestHook parentHook;
  parentHook.before = [&](NativeMessage& message) {
    if (message.kind != MessageKind::Paint) return false;
    message.dc->fillRect({0, 0, 50, 60}, left.load());
    message.dc->fillRect({50, 0, 50, 60}, native::rgb(0, 0, 255));
    return true;
  };
  TestHook childHook;
  childHook.before = [&](NativeMessage& message) {
    if (message.kind != MessageKind::Paint) return false;
    message.dc->fillRect({0, 0, 5, 5}, native::rgb(0, 255, 0));
    return true;
  };
  native::INativeWindow* parent = nullptr;
  native::INativeWindow* child = nullptr;
  onUi([&] {
    parent = top->createChild({10, 10, 100, 60}, true, &parentHook);
    child = parent->createChild({40, 10, 40, 20}, true, &childHook);
    child->setTransparent(true);
    child->repaintRect({0, 0, 40, 20}, true);
  });
  const Window window = xid(child);
  EXPECT_EQ(pixel(window, 2, 2), 0x00FF00u);    // its own painting on top
  EXPECT_EQ(pixel(window, 5, 10), 0xFF0000u);   // the parent's left half
  EXPECT_EQ(pixel(window, 15, 10), 0x0000FFu);  // and its right half
  EXPECT_EQ(pixel(window, 39, 19), 0x0000FFu);

  left = native::rgb(255, 255, 0);
  onUi([&] { parent->repaintRect({0, 0, 100, 60}, false); });
  EXPECT_TRUE(waitUntil([&] { return pixel(window, 5, 10) == 0xFFFF00u; }));
  EXPECT_EQ(pixel(window, 2, 2), 0x00FF00u);

  // Opaque again: the button face, not the parent, is behind its painting.
  onUi([&] {
    child->setTransparent(false);
    child->repaintRect({0, 0, 40, 20}, true);
  });
  const native::Color face = native::systemSettings().buttonFace;
  const unsigned long faceRgb = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
  EXPECT_EQ(pixel(window, 5, 10), faceRgb);
  onUi([&] { parent->destroy(); });  // before the hooks go
}

// A transparent box shows its parent box's background colour.
TEST_F(WindowTest, TransparentBoxesShowTheParentBox) {
  win::Box* outer = addBox({10, 10, 100, 60});
  win::Box* inner = nullptr;
  onUi([&] {
    outer->setBackgroundColor(20, 120, 200, false);
    inner = win::Box::obtain();
    outer->add(inner);
    inner->setBounds(20, 20, 30, 20);
    inner->setTransparent(true);
    outer->repaint();
  });
  EXPECT_TRUE(waitUntil([&] { return pixel(xid(inner->getNativeWindow()), 10, 10) == 0x1478C8u; }));
  onUi([&] { inner->recycle(); });
}

// The caret of the window with the keys is where the input method puts the
// text being composed: its spot, in the top-level window's pixels.
TEST_F(WindowTest, CaretSpotFollowsTheFocusedWindow) {
  auto& thread = static_cast<native::x11::UiThread&>(*ui);
  native::INativeWindow* box = nullptr;
  native::INativeWindow* field = nullptr;
  int x = -1, y = -1;
  bool has = false;
  onUi([&] {
    box = top->createChild({10, 20, 200, 100}, true, nullptr);
    field = box->createChild({5, 6, 80, 20}, true, nullptr);
    field->setCaretSpot(3, 4);  // no focus yet: nothing
    has = thread.inputMethod().spot(xid(top), x, y);
  });
  EXPECT_FALSE(has);
  onUi([&] {
    field->setFocus();
    field->setCaretSpot(3, 4);
    has = thread.inputMethod().spot(xid(top), x, y);
  });
  EXPECT_TRUE(has);
  EXPECT_EQ(x, 10 + 5 + 3);
  EXPECT_EQ(y, 20 + 6 + 4);
}

// Where a hook paints nothing, the window shows the button face.
TEST_F(WindowTest, UnpaintedAreasShowTheButtonFace) {
  native::INativeWindow* child = nullptr;
  onUi([&] {
    child = top->createChild({10, 10, 30, 30}, true, nullptr);
    child->repaintRect({0, 0, 30, 30}, true);
  });
  const native::Color face = native::systemSettings().buttonFace;
  const unsigned long expected = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
  EXPECT_EQ(pixel(xid(child), 15, 15), expected);
}

// Real input through the server's test extension, as a person makes it: the
// pointer coming into and leaving a window, the middle button both ways, a
// double click, and a key pressed and let go.
TEST_F(WindowTest, CrossingsMiddleButtonDoubleClicksAndKeyReleases) {
  TestHook hook;
  native::INativeWindow* child = nullptr;
  onUi([&] { child = top->createChild({10, 10, 100, 60}, true, &hook); });
  ASSERT_TRUE(waitUntil([&] { return isViewable(xid(child)); }));
  // The child's middle on the screen, and a point outside the top window.
  const int insideX = TOP_BOUNDS.x + 60;
  const int insideY = TOP_BOUNDS.y + 40;
  const auto move = [&](int x, int y) {
    XTestFakeMotionEvent(peer, -1, x, y, CurrentTime);
    XFlush(peer);
  };
  const auto count = [&](MessageKind kind) { return hook.count(kind); };
  move(2, 2);
  move(insideX, insideY);
  EXPECT_TRUE(waitUntil([&] { return count(MessageKind::MouseEnter) == 1; }));
  move(2, 2);
  EXPECT_TRUE(waitUntil([&] { return count(MessageKind::MouseLeave) == 1; }));
  move(insideX, insideY);
  ASSERT_TRUE(waitUntil([&] { return count(MessageKind::MouseEnter) == 2; }));

  XTestFakeButtonEvent(peer, Button2, True, CurrentTime);
  XTestFakeButtonEvent(peer, Button2, False, CurrentTime);
  for (int press = 0; press < 2; ++press) {
    XTestFakeButtonEvent(peer, Button1, True, CurrentTime);
    XTestFakeButtonEvent(peer, Button1, False, CurrentTime);
  }
  XFlush(peer);
  EXPECT_TRUE(waitUntil([&] { return count(MessageKind::LeftButtonUp) == 2; }));
  EXPECT_EQ(count(MessageKind::MiddleButtonDown), 1u);
  EXPECT_EQ(count(MessageKind::MiddleButtonUp), 1u);
  EXPECT_EQ(count(MessageKind::LeftButtonDown), 1u);
  EXPECT_EQ(count(MessageKind::LeftButtonDoubleClick), 1u);

  // Keys go to the window that has the focus in the focused top-level
  // window, not to the one under the pointer: first the top-level window
  // itself, then the child once it takes the focus.
  XSetInputFocus(peer, xid(top), RevertToParent, CurrentTime);
  const KeyCode a = XKeysymToKeycode(peer, XK_a);
  const auto typeA = [&] {
    XTestFakeKeyEvent(peer, a, True, CurrentTime);
    XTestFakeKeyEvent(peer, a, False, CurrentTime);
    XFlush(peer);
  };
  typeA();
  EXPECT_TRUE(waitUntil([&] { return topHook.count(MessageKind::KeyUp) == 1; }));
  EXPECT_EQ(count(MessageKind::KeyDown), 0u);
  onUi([&] { child->setFocus(); });
  EXPECT_EQ(count(MessageKind::FocusGained), 1u);
  typeA();
  EXPECT_TRUE(waitUntil([&] { return count(MessageKind::KeyUp) == 1; }));
  ASSERT_EQ(count(MessageKind::KeyDown), 1u);
  EXPECT_EQ(hook.seen(MessageKind::KeyDown)[0].text, u"a");
  EXPECT_EQ(hook.seen(MessageKind::KeyUp)[0].key, XK_a);
  EXPECT_EQ(topHook.count(MessageKind::KeyDown), 1u);

  // Tab goes to the focused window only when its answer to the dialog-code
  // query asks for tabs; otherwise to the top-level window, which moves the
  // focus.
  const KeyCode tab = XKeysymToKeycode(peer, XK_Tab);
  const auto pressTab = [&] {
    XTestFakeKeyEvent(peer, tab, True, CurrentTime);
    XTestFakeKeyEvent(peer, tab, False, CurrentTime);
    XFlush(peer);
  };
  pressTab();
  EXPECT_TRUE(waitUntil([&] { return topHook.count(MessageKind::KeyDown) == 2; }));
  EXPECT_EQ(count(MessageKind::KeyDown), 1u);
  EXPECT_GE(count(MessageKind::DialogCode), 1u);
  onUi([&] {
    hook.before = [](NativeMessage& message) {
      if (message.kind != MessageKind::DialogCode) return false;
      message.result |= native::WANTS_TAB;
      return true;
    };
  });
  pressTab();
  EXPECT_TRUE(waitUntil([&] { return count(MessageKind::KeyDown) == 2; }));
  EXPECT_EQ(topHook.count(MessageKind::KeyDown), 2u);
  onUi([&] {
    hook.before = nullptr;
    top->setFocus();
  });
  EXPECT_EQ(count(MessageKind::FocusLost), 1u);
}

// A box is hovered while the real pointer is over it, also over a box inside
// it, and never holds the pointer for it.
TEST_F(WindowTest, BoxHoverFollowsThePointerWithoutAGrab) {
  win::Box* outer = addBox({10, 10, 200, 120});
  win::Box* inner = nullptr;
  onUi([&] {
    inner = thread::obtainOwned<win::Box>().release();
    outer->add(inner);
    inner->setBounds(50, 40, 60, 40);
  });
  ASSERT_TRUE(waitUntil([&] { return isViewable(xid(inner->getNativeWindow())); }));
  const auto move = [&](int x, int y) {
    XTestFakeMotionEvent(peer, -1, TOP_BOUNDS.x + x, TOP_BOUNDS.y + y, CurrentTime);
    XFlush(peer);
  };
  const auto hovered = [&](win::Box* box) {
    bool on = false;
    onUi([&] { on = box->isHovered(); });
    return on;
  };
  move(-20, -20);
  move(20, 20);
  EXPECT_TRUE(waitUntil([&] { return hovered(outer); }));
  move(80, 70);  // over the inner box, inside the outer one
  EXPECT_TRUE(waitUntil([&] { return hovered(inner); }));
  EXPECT_TRUE(hovered(outer));
  // Nobody holds the pointer: another client may grab it.
  EXPECT_EQ(XGrabPointer(peer, DefaultRootWindow(peer), False, ButtonPressMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XUngrabPointer(peer, CurrentTime);
  move(-20, -20);
  EXPECT_TRUE(waitUntil([&] { return !hovered(outer) && !hovered(inner); }));
  onUi([&] { inner->recycle(); });
}

// A disabled window, or one inside a disabled window, gets no input.
TEST_F(WindowTest, DisabledWindowsGetNoInput) {
  TestHook parentHook;
  TestHook childHook;
  native::INativeWindow* parent = nullptr;
  native::INativeWindow* child = nullptr;
  onUi([&] {
    parent = top->createChild({10, 10, 200, 100}, true, &parentHook);
    child = parent->createChild({10, 10, 50, 50}, true, &childHook);
  });
  click(xid(child));
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(childHook.count(MessageKind::LeftButtonDown), 1u);

  onUi([&] { child->setEnabled(false); });
  click(xid(child));
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(childHook.count(MessageKind::LeftButtonDown), 1u);

  onUi([&] {
    child->setEnabled(true);
    parent->setEnabled(false);
  });
  click(xid(child));
  click(xid(parent));
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(childHook.count(MessageKind::LeftButtonDown), 1u);
  EXPECT_EQ(parentHook.count(MessageKind::LeftButtonDown), 0u);
  bool enabled = true;
  onUi([&] { enabled = child->isEnabled(); });
  EXPECT_TRUE(enabled);
}

// A window that reports itself transparent to hit tests passes the pointer
// to its parent.
TEST_F(WindowTest, TransparentWindowsPassThePointerOn) {
  TestHook parentHook;
  TestHook childHook;
  childHook.before = [](NativeMessage& message) {
    if (message.kind != MessageKind::HitTest) return false;
    message.result = native::HIT_TRANSPARENT;
    return true;
  };
  native::INativeWindow* parent = nullptr;
  native::INativeWindow* child = nullptr;
  onUi([&] {
    parent = top->createChild({10, 10, 200, 100}, true, &parentHook);
    child = parent->createChild({10, 10, 50, 50}, true, &childHook);
  });
  click(xid(child));
  click(xid(child), Button4);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(childHook.count(MessageKind::LeftButtonDown), 0u);
  EXPECT_EQ(parentHook.count(MessageKind::LeftButtonDown), 1u);
  EXPECT_EQ(parentHook.count(MessageKind::MouseWheel), 1u);
}

// Key presses give the text the input method makes of them.
TEST_F(WindowTest, KeyPressesGiveText) {
  const KeyCode a = XKeysymToKeycode(peer, XK_a);
  ASSERT_NE(a, 0);
  for (unsigned int state : {0U, static_cast<unsigned int>(ShiftMask)}) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = xid(top);
    event.xkey.root = DefaultRootWindow(peer);
    event.xkey.keycode = a;
    event.xkey.state = state;
    event.xkey.same_screen = True;
    sendEvent(xid(top), event, KeyPressMask);
  }
  ASSERT_TRUE(roundTrip());
  const auto keys = topHook.seen(MessageKind::KeyDown);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].text, u"a");
  EXPECT_EQ(keys[0].key, static_cast<std::int32_t>(XK_a));
  EXPECT_EQ(keys[1].text, u"A");
  EXPECT_EQ(keys[1].modifiers, native::MOD_SHIFT);
}

// The title is UTF-8 in _NET_WM_NAME.
TEST_F(WindowTest, TitleIsUtf8) {
  onUi([&] { top->setTitle(u"Tintery \u2013 \u00DCbersicht \u753B\u50CF"); });
  const Property name = readProperty(xid(top), "_NET_WM_NAME", 0);
  const std::string title(name.bytes.begin(), name.bytes.end());
  EXPECT_EQ(name.type, XInternAtom(peer, "UTF8_STRING", False));
  EXPECT_EQ(title,
            "Tintery \xE2\x80\x93 \xC3\x9C"
            "bersicht \xE7\x94\xBB\xE5\x83\x8F");
}

// The window manager's close request reaches the hook; unless the hook
// keeps the window open, it hides and reports itself closed.
TEST_F(WindowTest, CloseRequestReachesTheHook) {
  std::atomic<bool> keepOpen{true};
  topHook.before = [&](NativeMessage& message) {
    return message.kind == MessageKind::Close && keepOpen;
  };
  auto requestClose = [&] {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid(top);
    event.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    sendEvent(xid(top), event, NoEventMask);
  };
  requestClose();
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(topHook.count(MessageKind::Close), 1u);
  EXPECT_FALSE(top->isClosed());
  EXPECT_TRUE(isViewable(xid(top)));

  keepOpen = false;
  requestClose();
  ASSERT_TRUE(waitUntil([&] { return top->isClosed(); }));
  EXPECT_EQ(topHook.count(MessageKind::Close), 2u);
  // The window reports itself closed before the server has seen it unmap.
  EXPECT_TRUE(waitUntil([&] { return !isViewable(xid(top)); }));
}

// The program's own close request goes the same way, from any thread.
TEST_F(WindowTest, RequestCloseFromAnotherThread) {
  top->requestClose();
  ASSERT_TRUE(waitUntil([&] { return top->isClosed(); }));
  EXPECT_EQ(topHook.count(MessageKind::Close), 1u);
}

// Another process reaches a window with private messages by its id; the
// toolkit's internal numbers, which carry pointers, do not cross.
TEST_F(WindowTest, PrivateMessagesFromOtherProcesses) {
  auto& toolkit = native::x11::X11Toolkit::instance();
  EXPECT_TRUE(toolkit.postToWindow(top->nativeId(), 1027));
  EXPECT_TRUE(toolkit.postToWindow(top->nativeId(), 1031));
  EXPECT_FALSE(toolkit.postToWindow(top->nativeId(), 32770));
  privateMessage(xid(top), 32770);
  ASSERT_TRUE(roundTrip());
  const auto seen = topHook.seen(MessageKind::Private);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].code, 1027);
  EXPECT_EQ(seen[1].code, 1031);
  EXPECT_EQ(seen[0].thread, uiThread);

  // No such window: the server's error comes back as a failure.
  Window gone = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(peer, gone);
  XSync(peer, False);
  EXPECT_FALSE(toolkit.postToWindow(gone, 1027));
}

// Capturing the pointer grabs it on the server and brings the window every
// pointer message; a second capture takes it from the first.
TEST_F(WindowTest, CaptureGrabsThePointer) {
  TestHook firstHook;
  TestHook secondHook;
  native::INativeWindow* first = nullptr;
  native::INativeWindow* second = nullptr;
  onUi([&] {
    first = top->createChild({10, 10, 50, 50}, true, &firstHook);
    second = top->createChild({100, 10, 50, 50}, true, &secondHook);
    first->setCapture(true);
  });
  const Window peerWindow = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 5, 5, 0, 0, 0);
  XMapWindow(peer, peerWindow);
  XSync(peer, False);
  EXPECT_EQ(XGrabPointer(peer, peerWindow, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                         None, None, CurrentTime),
            AlreadyGrabbed);

  click(xid(second));
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(firstHook.count(MessageKind::LeftButtonDown), 1u);
  EXPECT_EQ(secondHook.count(MessageKind::LeftButtonDown), 0u);

  bool firstHas = true;
  bool secondHas = false;
  onUi([&] {
    second->setCapture(true);
    firstHas = first->hasCapture();
    secondHas = second->hasCapture();
  });
  EXPECT_FALSE(firstHas);
  EXPECT_TRUE(secondHas);
  EXPECT_EQ(firstHook.count(MessageKind::CaptureLost), 1u);

  onUi([&] { second->setCapture(false); });
  EXPECT_EQ(XGrabPointer(peer, peerWindow, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                         None, None, CurrentTime),
            GrabSuccess);
  XUngrabPointer(peer, CurrentTime);
  XDestroyWindow(peer, peerWindow);
  XSync(peer, False);
}

// Opacity is the window's _NET_WM_WINDOW_OPACITY, a fraction of 0xFFFFFFFF;
// an opaque window has none.
TEST_F(WindowTest, OpacityIsAWindowProperty) {
  auto opacity = [&]() -> long long {
    const Property value = readProperty(xid(top), "_NET_WM_WINDOW_OPACITY", XA_CARDINAL, 1);
    if (value.longs.size() != 1) return -1;
    return static_cast<long long>(value.longs[0] & 0xFFFFFFFFUL);
  };
  onUi([&] { top->setOpacity(80); });
  EXPECT_EQ(opacity(), 0xCCCCCCCCLL);
  onUi([&] { top->setOpacity(-5); });
  EXPECT_EQ(opacity(), 0);
  onUi([&] { top->setOpacity(100); });
  EXPECT_EQ(opacity(), -1);
}

// The peer plays the window manager: keeping on top and moving by the
// client area reach it as requests about our window.
TEST_F(WindowTest, WindowManagerRequests) {
  const Window rootWindow = DefaultRootWindow(peer);
  XSelectInput(peer, rootWindow, SubstructureRedirectMask);
  XSync(peer, False);
  onUi([&] {
    top->setKeepOnTop(true);
    top->beginMove(100, 120);
  });
  const Atom state = XInternAtom(peer, "_NET_WM_STATE", False);
  const Atom moveResize = XInternAtom(peer, "_NET_WM_MOVERESIZE", False);
  XEvent event;
  ASSERT_TRUE(waitForEvent(peer, event, [&](const XEvent& e) {
    return e.type == ClientMessage && e.xclient.message_type == state;
  }));
  EXPECT_EQ(event.xclient.window, xid(top));
  EXPECT_EQ(event.xclient.data.l[0], 1);  // add
  EXPECT_EQ(static_cast<Atom>(event.xclient.data.l[1]),
            XInternAtom(peer, "_NET_WM_STATE_ABOVE", False));
  ASSERT_TRUE(waitForEvent(peer, event, [&](const XEvent& e) {
    return e.type == ClientMessage && e.xclient.message_type == moveResize;
  }));
  EXPECT_EQ(event.xclient.window, xid(top));
  EXPECT_EQ(event.xclient.data.l[0], 100);
  EXPECT_EQ(event.xclient.data.l[1], 120);
  EXPECT_EQ(event.xclient.data.l[2], 8);  // move
  EXPECT_EQ(event.xclient.data.l[3], 1);  // with the left button
  XSelectInput(peer, rootWindow, NoEventMask);
  XSync(peer, False);
}

// A window kept on top before it is shown starts with that state.
TEST_F(WindowTest, KeepOnTopBeforeShowingIsTheInitialState) {
  onUi([&] {
    top->show(false);
    top->setKeepOnTop(true);
  });
  const Property state = readProperty(xid(top), "_NET_WM_STATE", XA_ATOM, 8);
  ASSERT_EQ(state.longs.size(), 1u);
  EXPECT_EQ(state.longs[0], XInternAtom(peer, "_NET_WM_STATE_ABOVE", False));
}

// A user-interface thread reads the system settings from the user's X
// resources when it starts; what they do not set keeps its default.
TEST_F(WindowTest, SystemSettingsFromXResources) {
  const native::SystemSettings saved = native::systemSettings();
  const std::string resources =
      "Tintery.buttonFace: #102030\nTintery.wheelScrollLines: 7\nOther.buttonFace: red\n";
  const Window rootWindow = DefaultRootWindow(peer);
  XChangeProperty(peer, rootWindow, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(peer, False);
  auto second = native::x11::X11Toolkit::instance().startUiThread();
  ASSERT_NE(second, nullptr);
  const native::SystemSettings read = native::systemSettings();
  native::setSystemSettings(saved);
  XDeleteProperty(peer, rootWindow, XA_RESOURCE_MANAGER);
  XSync(peer, False);
  EXPECT_EQ(read.buttonFace, native::rgb(0x10, 0x20, 0x30));
  EXPECT_EQ(read.wheelScrollLines, 7);
  EXPECT_EQ(read.inactiveCaptionText, saved.inactiveCaptionText);
}

// Pop-ups are placed by the program: override-redirect, on the screen.
TEST_F(WindowTest, PopupsAreOverrideRedirect) {
  native::INativeWindow* popup = nullptr;
  onUi([&] {
    popup = ui->createPopup({200, 150, 90, 60}, nullptr, native::PopupType::DropDownMenu);
    popup->show(true);
  });
  ASSERT_NE(popup, nullptr);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(peer, xid(popup), &attributes));
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(geometry(xid(popup)), (Rect{200, 150, 90, 60}));
  onUi([&] { popup->destroy(); });
}

}  // namespace
}  // namespace s::gui::test
