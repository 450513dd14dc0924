// The window's icon and its notification-area icon against a real server:
// the notification area is a host of the test's own (TrayHost), clicks come
// from the server's test extension, and what the icon shows is read back as
// pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TrayHost.h"
#include "X11Fixture.h"
#include "s/gui/native/x11/X11Toolkit.h"
#include "s/gui/win/Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace s::gui::test {
namespace {

using native::IconPicture;
using native::MessageKind;
using native::TrayEvent;

constexpr std::uint32_t RED = 0xFF0000;

// 16 x 16: the left half transparent, the right half opaque red.
IconPicture halfRed() {
  IconPicture picture{16, 16, std::vector<std::uint32_t>(256)};
  for (int y = 0; y < 16; ++y) {
    for (int x = 8; x < 16; ++x)
      picture.argb[static_cast<std::size_t>(y * 16 + x)] = 0xFF000000 | RED;
  }
  return picture;
}

// A picture whose every pixel differs, with alpha values above 0x7F, which
// must not come back sign-extended.
IconPicture numbered(std::int32_t side, std::uint32_t seed) {
  IconPicture picture{side, side, {}};
  for (std::int32_t i = 0; i < side * side; ++i)
    picture.argb.push_back(0x80000000U |
                           ((seed + static_cast<std::uint32_t>(i) * 2654435761U) & 0x7FFFFFFFU));
  return picture;
}

class TrayTest : public X11Test {
 protected:
  // Where the host puts the icon, on the screen, and its middle.
  static constexpr int ICON_X = TrayHost::AREA.x + 4;
  static constexpr int ICON_Y = TrayHost::AREA.y + 8;
  static constexpr int ICON_MIDDLE_X = ICON_X + TrayHost::ICON_SIDE / 2;
  static constexpr int ICON_MIDDLE_Y = ICON_Y + TrayHost::ICON_SIDE / 2;

  bool show() {
    bool shown = false;
    onUi([&] { shown = top->showTrayIcon(); });
    return shown;
  }
  bool shown() {
    bool isShown = false;
    onUi([&] { isShown = top->isTrayIconShown(); });
    return isShown;
  }
  // The notification-area messages the hook heard, in order.
  std::vector<TestHook::Seen> trayMessages() {
    std::vector<TestHook::Seen> found;
    for (const TestHook::Seen& seen : topHook.seen(MessageKind::Private)) {
      if (seen.code == native::TRAY_MESSAGE) found.push_back(seen);
    }
    return found;
  }
  std::size_t heard(TrayEvent event) {
    std::size_t count = 0;
    for (const TestHook::Seen& seen : trayMessages())
      count += seen.key == event ? 1 : 0;
    return count;
  }
  bool waitFor(TrayEvent event, std::size_t count) {
    return waitUntil([&] { return heard(event) >= count; });
  }
  // Shows the icon with a running host and waits until it is docked: the
  // icon's window.
  XWindow dock(TrayHost& host) {
    const std::size_t docked = heard(native::TRAY_DOCKED);
    if (!show()) return 0;
    const XWindow icon = host.acceptDock();
    if (icon == 0 || !waitFor(native::TRAY_DOCKED, docked + 1)) return 0;
    return icon;
  }
  void click(unsigned int button, int x, int y) {
    XTestFakeMotionEvent(peer, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(peer, button, True, CurrentTime);
    XTestFakeButtonEvent(peer, button, False, CurrentTime);
    XFlush(peer);
  }
  bool exists(XWindow window) { return geometry(window).width != -1; }

  TrayHost host;
};

TEST_F(TrayTest, WithoutANotificationAreaTheIconIsNotShown) {
  bool tray = true;
  bool shownNow = true;
  onUi([&] {
    tray = top->hasTray();
    shownNow = top->showTrayIcon();
  });
  EXPECT_FALSE(tray);
  EXPECT_FALSE(shownNow);
  EXPECT_FALSE(shown());
  ASSERT_TRUE(roundTrip());
  EXPECT_TRUE(trayMessages().empty());
}

// The docked icon draws the window's picture at the size the host gave it,
// over the host's background where the picture is transparent, and every
// click on it reaches the hook with the pointer's position.
TEST_F(TrayTest, TheDockedIconShowsThePictureAndReportsClicks) {
  onUi([&] { top->setIcons({halfRed()}); });
  ASSERT_TRUE(host.start());
  bool tray = false;
  onUi([&] { tray = top->hasTray(); });
  EXPECT_TRUE(tray);
  const XWindow icon = dock(host);
  ASSERT_NE(icon, 0u);
  EXPECT_TRUE(shown());
  const Property info = readProperty(icon, "_XEMBED_INFO", 0);
  EXPECT_EQ(info.longs, (std::vector<unsigned long>{0, 1}));  // version 0, mapped

  // 16 pixels drawn across 24: the left 12 columns are the host's.
  EXPECT_TRUE(waitUntil([&] { return pixel(icon, 20, 12) == RED; }))
      << std::hex << pixel(icon, 20, 12);
  EXPECT_EQ(pixel(icon, 2, 12), TrayHost::BACKGROUND);
  EXPECT_EQ(pixel(icon, 11, 3), TrayHost::BACKGROUND);
  EXPECT_EQ(pixel(icon, 12, 20), RED);

  struct Case {
    unsigned int button;
    TrayEvent event;
  };
  const Case cases[] = {{Button1, native::TRAY_LEFT_UP},
                        {Button3, native::TRAY_RIGHT_UP},
                        {Button2, native::TRAY_MIDDLE_UP}};
  int offset = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    const int x = ICON_X + 3 + offset;
    const int y = ICON_Y + 5 + offset;
    offset += 6;
    click(c.button, x, y);
    ASSERT_TRUE(waitFor(c.event, 1));
    const TestHook::Seen last = trayMessages().back();
    EXPECT_EQ(last.key, c.event);
    EXPECT_EQ(last.screenX, x);
    EXPECT_EQ(last.screenY, y);
  }

  // A press on the icon let go elsewhere is no click.
  XTestFakeMotionEvent(peer, -1, ICON_MIDDLE_X, ICON_MIDDLE_Y, CurrentTime);
  XTestFakeButtonEvent(peer, Button1, True, CurrentTime);
  XTestFakeMotionEvent(peer, -1, 100, 400, CurrentTime);
  XTestFakeButtonEvent(peer, Button1, False, CurrentTime);
  XFlush(peer);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(heard(native::TRAY_LEFT_UP), 1u);
}

// When the host ends, the icon's window goes (it does not stay on the screen
// as a window of its own) and the hook hears TRAY_GONE; the next host gets
// the icon again, until it is hidden.
TEST_F(TrayTest, TheIconFollowsTheNotificationAreaAway) {
  ASSERT_TRUE(host.start());
  const XWindow first = dock(host);
  ASSERT_NE(first, 0u);

  host.end();
  ASSERT_TRUE(waitFor(native::TRAY_GONE, 1));
  EXPECT_FALSE(shown());
  EXPECT_TRUE(waitUntil([&] { return !exists(first); }));

  TrayHost next;
  ASSERT_TRUE(next.start());
  const XWindow second = next.acceptDock();
  ASSERT_NE(second, 0u);
  ASSERT_TRUE(waitFor(native::TRAY_DOCKED, 2));
  EXPECT_TRUE(shown());
  EXPECT_TRUE(isViewable(second));

  onUi([&] { top->hideTrayIcon(); });
  EXPECT_FALSE(shown());
  EXPECT_TRUE(waitUntil([&] { return !exists(second); }));
  next.end();
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(heard(native::TRAY_GONE), 1u);
}

// The tip shows beside the pointer resting over the icon, clear of the
// pointer, with its text drawn, and goes when the pointer leaves.
TEST_F(TrayTest, TheTipShowsWhileThePointerIsOverTheIcon) {
  onUi([&] { top->setTrayTip(u"Tintery colours"); });
  ASSERT_TRUE(host.start());
  ASSERT_NE(dock(host), 0u);
  XTestFakeMotionEvent(peer, -1, 10, 10, CurrentTime);
  XTestFakeMotionEvent(peer, -1, ICON_MIDDLE_X, ICON_MIDDLE_Y, CurrentTime);
  XFlush(peer);

  // The tip: an override-redirect window of ours on the root, shown.
  auto findTip = [&]() -> XWindow {
    Window rootWindow = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XWindow found = 0;
    if (!XQueryTree(peer, DefaultRootWindow(peer), &rootWindow, &parent, &children, &count)) {
      return 0;
    }
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(peer, children[i], &attributes) != 0 &&
          attributes.override_redirect && attributes.map_state == IsViewable &&
          !(attributes.x == TrayHost::AREA.x && attributes.y == TrayHost::AREA.y)) {
        found = children[i];
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  };
  XWindow tip = 0;
  ASSERT_TRUE(waitUntil([&] { return (tip = findTip()) != 0; }));
  const native::Rect box = geometry(tip);
  EXPECT_FALSE(ICON_MIDDLE_X >= box.x && ICON_MIDDLE_X < box.x + box.width &&
               ICON_MIDDLE_Y >= box.y && ICON_MIDDLE_Y < box.y + box.height);
  EXPECT_LE(box.x + box.width, 640);
  EXPECT_LE(box.y + box.height, 480);
  // Black text on the light background.
  auto hasText = [&] {
    XImage* image = XGetImage(peer, tip, 0, 0, static_cast<unsigned int>(box.width),
                              static_cast<unsigned int>(box.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool black = false;
    for (int y = 2; y < box.height - 2 && !black; ++y) {
      for (int x = 2; x < box.width - 2 && !black; ++x)
        black = (XGetPixel(image, x, y) & 0xFFFFFF) == 0;
    }
    XDestroyImage(image);
    return black;
  };
  EXPECT_TRUE(waitUntil(hasText));

  XTestFakeMotionEvent(peer, -1, 100, 400, CurrentTime);
  XFlush(peer);
  EXPECT_TRUE(waitUntil([&] { return !isViewable(tip); }));
}

// _NET_WM_ICON holds width, height and pixels of every usable picture in
// turn; empty, mis-sized and oversized pictures are left out.
TEST_F(TrayTest, TheWindowIconHoldsEveryUsablePicture) {
  const IconPicture small = numbered(16, 1);
  const IconPicture large = numbered(32, 7);
  const std::vector<IconPicture> pictures{
      small,
      {4, 4, std::vector<std::uint32_t>(3, 0xFF00FF00)},  // 3 pixels for 16
      {0, 0, {}},
      large,
      {1025, 1, std::vector<std::uint32_t>(1025, 0xFF0000FF)},  // too wide
  };
  onUi([&] { top->setIcons(pictures); });
  std::vector<unsigned long> expected;
  for (const IconPicture* picture : {&small, &large}) {
    expected.push_back(static_cast<unsigned long>(picture->width));
    expected.push_back(static_cast<unsigned long>(picture->height));
    expected.insert(expected.end(), picture->argb.begin(), picture->argb.end());
  }
  Property icon = readProperty(xid(top), "_NET_WM_ICON", XA_CARDINAL, 8192);
  EXPECT_EQ(icon.format, 32);
  // Xlib hands 32-bit items out sign-extended into longs.
  for (unsigned long& item : icon.longs)
    item &= 0xFFFFFFFFUL;
  EXPECT_EQ(icon.longs, expected);

  onUi([&] { top->setIcons({pictures[1]}); });
  EXPECT_EQ(readProperty(xid(top), "_NET_WM_ICON", 0).type, 0u);
}

}  // namespace
// The window component iconised into a notification area of the test's
// own: its window goes off the screen while the icon docks, and a click on
// the icon brings the window back and takes the icon away.
TEST_F(TrayTest, AClickOnTheIconRestoresTheIconisedWindow) {
  ASSERT_TRUE(host.start());
  auto window = thread::obtainOwned<win::Window>();
  ASSERT_TRUE(window->create(native::x11::X11Toolkit::instance()));
  window->setBounds(60, 60, 200, 100);
  window->setVisible(true, false);
  const XWindow xid = static_cast<XWindow>(window->getNativeWindow()->nativeId());
  ASSERT_TRUE(waitUntil([&] { return isViewable(xid); }));

  window->iconize();
  EXPECT_TRUE(window->isIconized());
  ASSERT_NE(host.acceptDock(), 0u);
  EXPECT_TRUE(waitUntil([&] { return !isViewable(xid); }));
  EXPECT_TRUE(waitUntil([&] { return window->isTrayIconShown(); }));

  click(Button1, ICON_MIDDLE_X, ICON_MIDDLE_Y);
  EXPECT_TRUE(waitUntil([&] { return isViewable(xid); }));
  EXPECT_FALSE(window->isIconized());
  EXPECT_TRUE(waitUntil([&] { return !window->isTrayIconShown(); }));
}

// A notification area with an alpha channel gets an icon of its own depth
// (an icon of another depth would not be embedded), showing the picture
// with its transparency.
TEST_F(TrayTest, AnAlphaNotificationAreaGetsAnIconOfItsDepth) {
  onUi([&] { top->setIcons({halfRed()}); });
  ASSERT_TRUE(host.start(true));
  const XWindow icon = dock(host);
  ASSERT_NE(icon, 0u);
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(peer, icon, &attributes), 0);
  EXPECT_EQ(attributes.depth, 32);
  EXPECT_TRUE(waitUntil([&] { return isViewable(icon); }));
  // The right half of the picture is red, the left half transparent.
  const auto argb = [&](int x, int y) -> unsigned long {
    XImage* image = XGetImage(peer, icon, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xDEADBEEF;
    const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFFFF;
    XDestroyImage(image);
    return value;
  };
  EXPECT_TRUE(waitUntil([&] { return argb(20, 12) == 0xFFFF0000; })) << std::hex << argb(20, 12);
  EXPECT_EQ(argb(2, 12) >> 24, 0u) << std::hex << argb(2, 12);
}

}  // namespace s::gui::test
