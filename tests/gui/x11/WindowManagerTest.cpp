// The window-manager calls of a top-level window and the monitors of the
// screen, read back from the server by the test's peer connection; the peer
// also plays window managers and docks, and a real window manager (openbox)
// runs where one is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SeamPrinters.h"
#include "WindowManager.h"
#include "X11Fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include "DragSource.h"

namespace s::gui::test {
namespace {

using native::Monitor;
using native::Rect;
using native::ResizeEdge;

class WindowManagerTest : public X11Test {
 protected:
  void TearDown() override {
    for (const Atom name : monitors_)
      XRRDeleteMonitor(peer, DefaultRootWindow(peer), name);
    for (const char* name : rootProperties_)
      XDeleteProperty(peer, DefaultRootWindow(peer), atom(name));
    for (const Window window : windows_)
      XDestroyWindow(peer, window);
    XSync(peer, False);
    X11Test::TearDown();
  }

  Atom atom(const char* name) { return XInternAtom(peer, name, False); }

  // 32-bit items on a window (the root unless given), removed from the root
  // when the test ends.
  void setLongs(const char* name, Atom type, const std::vector<long>& values, Window window = 0) {
    if (window == 0) {
      window = DefaultRootWindow(peer);
      rootProperties_.push_back(name);
    }
    XChangeProperty(peer, window, atom(name), type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(peer, False);
  }
  void removeFromRoot(const char* name) {
    XDeleteProperty(peer, DefaultRootWindow(peer), atom(name));
    XSync(peer, False);
  }
  // A window of another program, gone when the test ends.
  Window otherWindow() {
    const Window window = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
    windows_.push_back(window);
    XSync(peer, False);
    return window;
  }
  // A RandR monitor, gone when the test ends; the first one takes the
  // screen's output (which otherwise stands as a monitor of its own).
  void addMonitor(const char* name, const Rect& bounds, bool primary) {
    const bool first = monitors_.empty();
    XRRMonitorInfo* info = XRRAllocateMonitor(peer, first ? 1 : 0);
    ASSERT_NE(info, nullptr);
    info->name = atom(name);
    info->primary = primary ? True : False;
    info->x = bounds.x;
    info->y = bounds.y;
    info->width = bounds.width;
    info->height = bounds.height;
    info->mwidth = bounds.width / 4;
    info->mheight = bounds.height / 4;
    if (first) {
      XRRScreenResources* resources = XRRGetScreenResources(peer, DefaultRootWindow(peer));
      ASSERT_NE(resources, nullptr);
      ASSERT_GE(resources->noutput, 1);
      info->outputs[0] = resources->outputs[0];
      XRRFreeScreenResources(resources);
    }
    XRRSetMonitor(peer, DefaultRootWindow(peer), info);
    XRRFreeMonitors(info);
    XSync(peer, False);
    monitors_.push_back(atom(name));
  }
  // No panels, no desktops: what the screen has without a window manager.
  void withoutWindowManagerProperties() {
    for (const char* name : {"_NET_CLIENT_LIST", "_NET_WORKAREA", "_NET_CURRENT_DESKTOP",
                             "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"}) {
      removeFromRoot(name);
    }
  }

  // The monitors from left to right.
  std::vector<Monitor> monitors() {
    std::vector<Monitor> found = ui->monitors();
    std::sort(found.begin(), found.end(),
              [](const Monitor& a, const Monitor& b) { return a.bounds.x < b.bounds.x; });
    return found;
  }
  bool canMoveResize() {
    bool can = false;
    onUi([&] { can = top->windowManagerCanMoveResize(); });
    return can;
  }

 private:
  std::vector<Atom> monitors_;
  std::vector<const char*> rootProperties_;
  std::vector<Window> windows_;
};

// A frameless window asks for no decorations in _MOTIF_WM_HINTS (flags:
// decorations; decorations: none); framed again, it has no such hint.
TEST_F(WindowManagerTest, FramelessIsAMotifHint) {
  onUi([&] { top->setFrameless(true); });
  const Property hints = readProperty(xid(top), "_MOTIF_WM_HINTS", 0);
  EXPECT_EQ(hints.type, atom("_MOTIF_WM_HINTS"));
  EXPECT_EQ(hints.format, 32);
  EXPECT_EQ(hints.longs, (std::vector<unsigned long>{2, 0, 0, 0, 0}));
  onUi([&] { top->setFrameless(false); });
  EXPECT_EQ(readProperty(xid(top), "_MOTIF_WM_HINTS", 0).type, 0u);
}

// The owner is WM_TRANSIENT_FOR; no owner, no property.
TEST_F(WindowManagerTest, OwnerIsTransientFor) {
  TestHook dialogHook;
  native::ITopLevelWindow* dialog = nullptr;
  onUi([&] {
    dialog = ui->createWindow({100, 100, 200, 100}, &dialogHook);
    dialog->setOwner(top);
  });
  const Property owner = readProperty(xid(dialog), "WM_TRANSIENT_FOR", XA_WINDOW);
  EXPECT_EQ(owner.longs, (std::vector<unsigned long>{xid(top)}));
  onUi([&] { dialog->setOwner(nullptr); });
  EXPECT_EQ(readProperty(xid(dialog), "WM_TRANSIENT_FOR", 0).type, 0u);
  onUi([&] { dialog->destroy(); });
}

// The minimum size joins the window's other size hints (its position and
// size, which it places itself) and leaves them when lifted.
TEST_F(WindowManagerTest, MinSizeKeepsTheOtherSizeHints) {
  const auto hints = [&] {
    XSizeHints read{};
    long supplied = 0;
    EXPECT_TRUE(XGetWMNormalHints(peer, xid(top), &read, &supplied));
    return read;
  };
  EXPECT_EQ(hints().flags & PMinSize, 0);
  onUi([&] { top->setMinSize(200, 100); });
  XSizeHints read = hints();
  EXPECT_EQ(read.flags & (PMinSize | PPosition | PSize), PMinSize | PPosition | PSize);
  EXPECT_EQ(read.min_width, 200);
  EXPECT_EQ(read.min_height, 100);
  EXPECT_EQ(read.width, TOP_BOUNDS.width);
  onUi([&] { top->setMinSize(0, 0); });
  read = hints();
  EXPECT_EQ(read.flags & PMinSize, 0);
  EXPECT_EQ(read.flags & (PPosition | PSize), PPosition | PSize);
}

// Resizing by an edge reaches the window manager (the peer) as
// _NET_WM_MOVERESIZE with the edge's direction, the point and the left
// button.
TEST_F(WindowManagerTest, BeginResizeAsksTheWindowManager) {
  const Window rootWindow = DefaultRootWindow(peer);
  XSelectInput(peer, rootWindow, SubstructureRedirectMask);
  XSync(peer, False);
  const struct {
    ResizeEdge edge;
    long direction;
  } cases[] = {
      {ResizeEdge::TopLeft, 0},    {ResizeEdge::Top, 1},         {ResizeEdge::TopRight, 2},
      {ResizeEdge::Right, 3},      {ResizeEdge::BottomRight, 4}, {ResizeEdge::Bottom, 5},
      {ResizeEdge::BottomLeft, 6}, {ResizeEdge::Left, 7},
  };
  const Atom moveResize = atom("_NET_WM_MOVERESIZE");
  int point = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    ++point;
    onUi([&] { top->beginResize(c.edge, point, point + 50); });
    XEvent event;
    ASSERT_TRUE(waitForEvent(peer, event, [&](const XEvent& e) {
      return e.type == ClientMessage && e.xclient.message_type == moveResize;
    }));
    EXPECT_EQ(event.xclient.window, xid(top));
    EXPECT_EQ(event.xclient.data.l[0], point);
    EXPECT_EQ(event.xclient.data.l[1], point + 50);
    EXPECT_EQ(event.xclient.data.l[2], c.direction);
    EXPECT_EQ(event.xclient.data.l[3], 1);  // the left button
    EXPECT_EQ(event.xclient.data.l[4], 1);  // asked by an application
  }
  XSelectInput(peer, rootWindow, NoEventMask);
  XSync(peer, False);
}

// Moving and resizing are left to a window manager that runs and lists
// _NET_WM_MOVERESIZE; one that died leaves its root properties behind, but
// not its check window.
TEST_F(WindowManagerTest, MoveResizeSupportFollowsTheManagerOnTheRoot) {
  // A check window names itself; an impostor names another.
  const Window check = otherWindow();
  setLongs("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {static_cast<long>(check)}, check);
  const Window impostor = otherWindow();
  setLongs("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {static_cast<long>(check)}, impostor);
  const Window gone = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(peer, gone);
  const auto state = static_cast<long>(atom("_NET_WM_STATE"));
  const auto moveResize = static_cast<long>(atom("_NET_WM_MOVERESIZE"));
  struct Case {
    const char* name;
    Window checkWindow;  // 0: no check window named on the root
    std::vector<long> supported;
    bool can;
  };
  const Case cases[] = {
      {"no manager", 0, {state, moveResize}, false},
      {"a manager without it", check, {state}, false},
      {"a manager with it", check, {state, moveResize}, true},
      {"a manager that died", gone, {state, moveResize}, false},
      {"a check window naming another", impostor, {state, moveResize}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    withoutWindowManagerProperties();
    setLongs("_NET_SUPPORTED", XA_ATOM, c.supported);
    if (c.checkWindow != 0) {
      setLongs("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {static_cast<long>(c.checkWindow)});
    }
    EXPECT_EQ(canMoveResize(), c.can);
  }
}

// With a real window manager: moving and resizing are its job while it
// runs, and a frameless window gets no frame from it.
TEST_F(WindowManagerTest, OpenboxMovesResizesAndLeavesFramelessWindowsBare) {
  withoutWindowManagerProperties();
  EXPECT_FALSE(canMoveResize());
  WindowManager manager;
  ASSERT_TRUE(manager.start()) << manager.output();
  EXPECT_TRUE(canMoveResize());

  TestHook bareHook;
  native::ITopLevelWindow* bare = nullptr;
  onUi([&] {
    bare = ui->createWindow({100, 100, 200, 100}, &bareHook);
    bare->setFrameless(true);
    bare->show(true);
  });
  // The manager frames a window it manages and says by how much.
  const auto extents = [&](native::INativeWindow* window) {
    std::vector<unsigned long> found;
    waitUntil([&] {
      found = readProperty(xid(window), "_NET_FRAME_EXTENTS", XA_CARDINAL, 4).longs;
      return found.size() == 4;
    });
    return found;
  };
  const std::vector<unsigned long> framed = extents(top);
  ASSERT_EQ(framed.size(), 4u);
  EXPECT_GT(framed[2], 0u);  // a title bar on top
  EXPECT_EQ(extents(bare), (std::vector<unsigned long>{0, 0, 0, 0}));

  manager.stop();
  EXPECT_FALSE(canMoveResize());
  onUi([&] { bare->destroy(); });
}

// Without anything more, the screen of the virtual server is the one
// monitor, primary, with all of it to work in.
TEST_F(WindowManagerTest, TheScreenIsOneMonitor) {
  withoutWindowManagerProperties();
  const Rect screen{0, 0, 640, 480};
  EXPECT_EQ(monitors(), (std::vector<Monitor>{{screen, screen, true}}));
  EXPECT_EQ(ui->virtualScreen(), screen);
}

// Two monitors, and docks keeping strips along the screen's edges: a panel
// across the top of the left monitor only (_NET_WM_STRUT_PARTIAL), one down
// the right edge (the older _NET_WM_STRUT, a whole edge). Each monitor's
// work area leaves out what reaches into it; the desktop's work area does
// not count when struts are there. A window of the list that is gone is
// passed over.
TEST_F(WindowManagerTest, WorkAreasLeaveOutTheDocks) {
  withoutWindowManagerProperties();
  addMonitor("TINTERY_LEFT", {0, 0, 320, 480}, false);
  addMonitor("TINTERY_RIGHT", {320, 0, 320, 480}, true);
  const Window topPanel = otherWindow();
  const Window sidePanel = otherWindow();
  const Window gone = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(peer, gone);
  // left, right, top, bottom; then first and last row of the left and
  // right strips, first and last column of the top and bottom ones.
  setLongs("_NET_WM_STRUT_PARTIAL", XA_CARDINAL, {0, 0, 20, 0, 0, 0, 0, 0, 0, 319, 0, 0}, topPanel);
  setLongs("_NET_WM_STRUT", XA_CARDINAL, {0, 40, 0, 0}, sidePanel);
  setLongs("_NET_CLIENT_LIST", XA_WINDOW,
           {static_cast<long>(gone), static_cast<long>(topPanel), static_cast<long>(sidePanel)});
  setLongs("_NET_WORKAREA", XA_CARDINAL, {0, 0, 100, 100});

  const std::vector<Monitor> expected = {
      {{0, 0, 320, 480}, {0, 20, 320, 460}, false},
      {{320, 0, 320, 480}, {320, 0, 280, 480}, true},
  };
  EXPECT_EQ(monitors(), expected);
  EXPECT_EQ(ui->virtualScreen(), (Rect{0, 0, 640, 480}));
}

// Without struts to read, each monitor works in its part of the current
// desktop's _NET_WORKAREA.
TEST_F(WindowManagerTest, WorkAreasFromTheCurrentDesktop) {
  withoutWindowManagerProperties();
  addMonitor("TINTERY_LEFT", {0, 0, 320, 480}, true);
  addMonitor("TINTERY_RIGHT", {320, 0, 320, 480}, false);
  setLongs("_NET_CLIENT_LIST", XA_WINDOW, {static_cast<long>(otherWindow())});
  setLongs("_NET_CURRENT_DESKTOP", XA_CARDINAL, {1});
  setLongs("_NET_WORKAREA", XA_CARDINAL, {0, 0, 640, 480, 0, 30, 640, 420});

  const std::vector<Monitor> expected = {
      {{0, 0, 320, 480}, {0, 30, 320, 420}, true},
      {{320, 0, 320, 480}, {320, 30, 320, 420}, false},
  };
  EXPECT_EQ(monitors(), expected);
}

}  // namespace
}  // namespace s::gui::test
