// Global hot keys against a real server: the keys come from the server's
// test extension, and the peer connection plays another program that grabs
// keys itself.
#include <gtest/gtest.h>

#include <vector>

#include "X11Fixture.h"
#include "s/gui/native/x11/X11Toolkit.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace s::gui::test {
namespace {

using native::MessageKind;

// Hot keys here are Control+Alt with letters: with function keys the
// server's keyboard map makes them terminal switches, which reach no client.
constexpr std::int32_t CONTROL_ALT = native::MOD_CONTROL | native::MOD_ALT;

class HotKeyTest : public X11Test {
 protected:
  bool registerKey(std::int32_t id, std::int32_t modifiers, KeySym key,
                   native::ITopLevelWindow* window = nullptr) {
    bool registered = false;
    onUi([&] {
      registered =
          (window != nullptr ? window : top)->registerHotKey(id, modifiers, static_cast<int>(key));
    });
    return registered;
  }
  void tap(KeySym key) {
    const KeyCode code = XKeysymToKeycode(peer, key);
    XTestFakeKeyEvent(peer, code, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, False, CurrentTime);
    XFlush(peer);
  }
  // Control and Alt (or Control alone) held, `key` pressed, then
  // everything let go.
  void chord(KeySym key, bool withAlt = true) {
    const KeyCode control = XKeysymToKeycode(peer, XK_Control_L);
    const KeyCode alt = XKeysymToKeycode(peer, XK_Alt_L);
    const KeyCode code = XKeysymToKeycode(peer, key);
    XTestFakeKeyEvent(peer, control, True, CurrentTime);
    if (withAlt) XTestFakeKeyEvent(peer, alt, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, False, CurrentTime);
    if (withAlt) XTestFakeKeyEvent(peer, alt, False, CurrentTime);
    XTestFakeKeyEvent(peer, control, False, CurrentTime);
    XFlush(peer);
  }
  // Whether the peer, another program, can grab Control+Alt+key with these
  // extra modifiers on the root window now; the grab is kept until
  // `peerUngrab`.
  bool peerGrab(KeySym key, unsigned int extra = 0) {
    XSync(peer, False);
    native::x11::clearProtocolError();
    XGrabKey(peer, XKeysymToKeycode(peer, key), ControlMask | Mod1Mask | extra,
             DefaultRootWindow(peer), False, GrabModeAsync, GrabModeAsync);
    XSync(peer, False);
    const bool grabbed = native::x11::lastProtocolError() == 0;
    native::x11::clearProtocolError();
    return grabbed;
  }
  void peerUngrab(KeySym key, unsigned int extra = 0) {
    XUngrabKey(peer, XKeysymToKeycode(peer, key), ControlMask | Mod1Mask | extra,
               DefaultRootWindow(peer));
    XSync(peer, False);
  }
  std::vector<std::int32_t> hotKeyIds() {
    std::vector<std::int32_t> ids;
    for (const TestHook::Seen& seen : topHook.seen(MessageKind::HotKey))
      ids.push_back(seen.code);
    return ids;
  }
};

// One message per press, with the id, whether Caps Lock or Num Lock is on;
// the key with other modifiers is no hot key.
TEST_F(HotKeyTest, APressGivesOneMessageWhateverTheLockKeys) {
  ASSERT_TRUE(registerKey(7, CONTROL_ALT, XK_k));
  struct Case {
    const char* name;
    KeySym lock;  // tapped before and after, 0: none
  };
  const Case cases[] = {{"no lock", 0}, {"Caps Lock", XK_Caps_Lock}, {"Num Lock", XK_Num_Lock}};
  std::vector<std::int32_t> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lock != 0) tap(c.lock);
    chord(XK_k);
    if (c.lock != 0) tap(c.lock);
    expected.push_back(7);
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(hotKeyIds(), expected);
  }
  chord(XK_k, false);  // Control+K alone
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(hotKeyIds(), expected);
}

// Registering an id again moves it to the new key: the old one is let go
// (another program can take it) and no longer reaches the window.
TEST_F(HotKeyTest, RegisteringAnIdAgainReplacesItsKey) {
  ASSERT_TRUE(registerKey(7, CONTROL_ALT, XK_k));
  EXPECT_FALSE(peerGrab(XK_k));
  ASSERT_TRUE(registerKey(7, CONTROL_ALT, XK_l));
  EXPECT_TRUE(peerGrab(XK_k));
  EXPECT_TRUE(peerGrab(XK_k, LockMask));
  peerUngrab(XK_k);
  peerUngrab(XK_k, LockMask);
  EXPECT_FALSE(peerGrab(XK_l));

  chord(XK_k);
  chord(XK_l);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(hotKeyIds(), std::vector<std::int32_t>{7});
}

// A key another program grabbed first is refused, and none of its lock
// combinations stays grabbed; a key another id already has is refused too.
TEST_F(HotKeyTest, AKeyHeldElsewhereIsRefused) {
  ASSERT_TRUE(peerGrab(XK_m));
  EXPECT_FALSE(registerKey(8, CONTROL_ALT, XK_m));
  EXPECT_TRUE(peerGrab(XK_m, LockMask));
  peerUngrab(XK_m, LockMask);
  peerUngrab(XK_m);
  chord(XK_m);

  ASSERT_TRUE(registerKey(9, CONTROL_ALT, XK_n));
  EXPECT_FALSE(registerKey(10, CONTROL_ALT, XK_n));
  ASSERT_TRUE(roundTrip());
  EXPECT_TRUE(hotKeyIds().empty());
}

// Hot keys end with their window, and when unregistered.
TEST_F(HotKeyTest, HotKeysEndWithTheWindow) {
  TestHook otherHook;
  native::ITopLevelWindow* other = nullptr;
  onUi([&] { other = ui->createWindow({60, 60, 100, 100}, &otherHook); });
  ASSERT_TRUE(registerKey(1, CONTROL_ALT, XK_o, other));
  ASSERT_TRUE(registerKey(2, CONTROL_ALT, XK_p));
  EXPECT_FALSE(peerGrab(XK_o));
  onUi([&] { other->destroy(); });
  EXPECT_TRUE(peerGrab(XK_o));
  peerUngrab(XK_o);

  onUi([&] { top->unregisterHotKey(2); });
  EXPECT_TRUE(peerGrab(XK_p));
  peerUngrab(XK_p);
}

}  // namespace
}  // namespace s::gui::test
