#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "RunProgram.h"
#include "support/VirtualServer.h"

// Last: Xlib's macros clash with the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <X11/Xutil.h>
#include "support/WindowManagerClose.h"

// The window mode against a virtual X server of the test's own: the test
// plays the window manager on a connection of its own.
namespace {

using tintery::test::GalleryProcess;

bool waitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A window may go away between our requests; its errors are not ours to end on.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

// The top-level window whose UTF-8 title is `title`, or 0.
Window findWindow(Display* display, const std::string& title) {
  Window root = 0, parent = 0, found = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return 0;
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], name, 0, 256, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
      if (std::string(reinterpret_cast<char*>(data), items) == title) found = children[i];
      XFree(data);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The pixel the server shows at (x, y) of the window as 0xRRGGBB, or -1.
long pixelAt(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

// How many windows lie below the window, at any depth.
int descendants(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  int total = static_cast<int>(count);
  for (unsigned int i = 0; i < count; ++i)
    total += descendants(display, children[i]);
  if (children != nullptr) XFree(children);
  return total;
}

bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// The gallery's window is the toolkit's skinned window with a live tree.
TEST(GalleryWindow, OpensPaintsTheGalleryAndClosesOnTheCloseRequest) {
  // Large enough for the whole gallery window.
  tintery::test::VirtualServer server(1600, 1200);
  ASSERT_FALSE(server.display().empty())
      << "Xvfb did not report its display (scripts/setup.sh installs it)";
  Display* peer = XOpenDisplay(server.display().c_str());
  ASSERT_NE(peer, nullptr);
  XSetErrorHandler(ignoreErrors);

  GalleryProcess gallery({"--theme", "khaki"}, server.display());
  ASSERT_TRUE(gallery.started());
  Window window = 0;
  ASSERT_TRUE(waitUntil([&] {
    window = findWindow(peer, "tintery-gallery \u2014 Khaki");
    return window != 0 && isViewable(peer, window);
  }));
  // Painted by the gallery: the Khaki frame (146,185,65) at the edge and
  // the background (62,92,0) in the margin.
  EXPECT_TRUE(waitUntil([&] {
    return pixelAt(peer, window, 0, 0) == 0x92B941 && pixelAt(peer, window, 8, 8) == 0x3E5C00;
  })) << std::hex
      << pixelAt(peer, window, 0, 0) << " " << pixelAt(peer, window, 8, 8);

  // A live component tree: the content box, the picture's box, the strip
  // and its swatches each have a window.
  EXPECT_GE(descendants(peer, window), 6);
  // Skinned: no frame of the window manager's is asked for.
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(peer, window, XInternAtom(peer, "_MOTIF_WM_HINTS", False), 0, 5,
                               False, AnyPropertyType, &type, &format, &items, &after, &data),
            Success);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(items, 5u);
  EXPECT_EQ(reinterpret_cast<long*>(data)[2], 0) << "no decorations";
  XFree(data);

  tintery::test::closeLikeTheWindowManager(peer, window);
  const auto ended = gallery.wait(std::chrono::seconds(10));
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.err, "");
  XCloseDisplay(peer);
}

}  // namespace
