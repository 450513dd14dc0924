// Clipboard watching against a real server: the peer connection plays
// other programs taking the clipboard.
#include <gtest/gtest.h>

#include "X11Fixture.h"

#include <X11/Xlib.h>

namespace s::gui::test {
namespace {

using native::MessageKind;

class ClipboardTest : public X11Test {
 protected:
  // Another program copies: a window of the peer's takes the clipboard.
  void copyElsewhere() {
    const Window owner = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(peer, XInternAtom(peer, "CLIPBOARD", False), owner, CurrentTime);
    XSync(peer, False);
  }
};

TEST_F(ClipboardTest, EveryNewOwnerIsHeardWhileWatching) {
  copyElsewhere();
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(topHook.count(MessageKind::ClipboardChanged), 0u);

  onUi([&] { top->watchClipboard(true); });
  copyElsewhere();
  ASSERT_TRUE(waitUntil([&] { return topHook.count(MessageKind::ClipboardChanged) == 1; }));
  copyElsewhere();
  ASSERT_TRUE(waitUntil([&] { return topHook.count(MessageKind::ClipboardChanged) == 2; }));

  onUi([&] { top->watchClipboard(false); });
  copyElsewhere();
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(topHook.count(MessageKind::ClipboardChanged), 2u);
}

}  // namespace
}  // namespace s::gui::test
