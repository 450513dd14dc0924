// The X11 layer at twice the resolution (192 dpi): everything above the
// layer stays in logical pixels, the server sees twice as many.
#include <gtest/gtest.h>

#include "X11Fixture.h"
#include "s/gui/IDrawContext.h"
#include "s/gui/native/x11/X11Toolkit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace s::gui::test {
namespace {

using native::MessageKind;
using native::NativeMessage;
using native::Rect;

class ScaleTest : public X11Test {
 protected:
  void SetUp() override {
    native::x11::X11Toolkit::instance().setScale(2.0);
    X11Test::SetUp();
  }
  void TearDown() override {
    X11Test::TearDown();
    native::x11::X11Toolkit::instance().setScale(0);
  }
};

// Windows are placed and sized at twice their logical bounds, and report
// their logical ones.
TEST_F(ScaleTest, WindowsAreTwiceAsLargeOnTheServer) {
  EXPECT_DOUBLE_EQ(ui->scale(), 2.0);
  EXPECT_EQ(geometry(xid(top)).width, 2 * TOP_BOUNDS.width);
  EXPECT_EQ(geometry(xid(top)).height, 2 * TOP_BOUNDS.height);
  native::INativeWindow* child = nullptr;
  Rect reported;
  onUi([&] {
    child = top->createChild({10, 15, 50, 30}, true, nullptr);
    child->setBounds({11, 15, 50, 31});
    reported = child->getBounds();
  });
  EXPECT_EQ(geometry(xid(child)), (Rect{22, 30, 100, 62}));
  EXPECT_EQ(reported, (Rect{11, 15, 50, 31}));
  // The screen in logical pixels.
  const std::vector<native::Monitor> monitors = ui->monitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].bounds.width, DisplayWidth(peer, DefaultScreen(peer)) / 2);
  EXPECT_EQ(monitors[0].bounds.height, DisplayHeight(peer, DefaultScreen(peer)) / 2);
}

// A one-pixel logical frame is two device pixels wide, with sharp edges:
// painters draw in logical pixels onto a surface of the screen's.
TEST_F(ScaleTest, PaintingIsScaledAndSharp) {
  TestHook hook;
  hook.before = [&](NativeMessage& message) {
    if (message.kind != MessageKind::Paint) return false;
    message.dc->fillRect({0, 0, 40, 20}, native::rgb(255, 255, 255));
    message.dc->drawFrame({0, 0, 40, 20}, native::rgb(0, 0, 255));
    return true;
  };
  native::INativeWindow* child = nullptr;
  onUi([&] {
    child = top->createChild({5, 5, 40, 20}, true, &hook);
    child->repaintRect({0, 0, 40, 20}, false);
  });
  const Window window = xid(child);
  EXPECT_EQ(pixel(window, 0, 0), 0x0000FFu);
  EXPECT_EQ(pixel(window, 1, 1), 0x0000FFu);
  EXPECT_EQ(pixel(window, 2, 2), 0xFFFFFFu);
  EXPECT_EQ(pixel(window, 79, 39), 0x0000FFu);
  EXPECT_EQ(pixel(window, 78, 20), 0x0000FFu);
  EXPECT_EQ(pixel(window, 77, 20), 0xFFFFFFu);
  onUi([&] { child->destroy(); });  // before the hook goes
}

// The pointer's position reaches hooks in logical pixels.
TEST_F(ScaleTest, PointerPositionsAreLogical) {
  TestHook hook;
  std::atomic<int> seenX{-1}, seenY{-1};
  hook.before = [&](NativeMessage& message) {
    if (message.kind != MessageKind::LeftButtonDown) return false;
    seenX = message.screenX;
    seenY = message.screenY;
    return true;
  };
  native::INativeWindow* child = nullptr;
  onUi([&] { child = top->createChild({10, 10, 60, 40}, true, &hook); });
  int originX = 0, originY = 0;
  Window unused = 0;
  XTranslateCoordinates(peer, xid(top), DefaultRootWindow(peer), 0, 0, &originX, &originY, &unused);
  // Device (2 * 30 + 1, 2 * 20 + 1) inside the top-level window.
  XTestFakeMotionEvent(peer, -1, originX + 61, originY + 41, CurrentTime);
  XTestFakeButtonEvent(peer, Button1, True, CurrentTime);
  XTestFakeButtonEvent(peer, Button1, False, CurrentTime);
  XSync(peer, False);
  ASSERT_TRUE(waitUntil([&] { return seenX.load() >= 0; }));
  EXPECT_EQ(seenX.load(), originX / 2 + 30);
  EXPECT_EQ(seenY.load(), originY / 2 + 20);
  onUi([&] { child->destroy(); });  // before the hook goes
}

}  // namespace
}  // namespace s::gui::test
