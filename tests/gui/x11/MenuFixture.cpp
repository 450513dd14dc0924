/*
 * Drives menus from the test thread. Pointer and key input is faked through the XTest extension on
 * the peer connection and flushed at once. The pop-ups on screen are read back as the viewable
 * override-redirect children of the root window. openAsync runs a menu on the UI thread and
 * records its result in answer and closed, and TearDown uses closed to shut any menu still open.
 */
#include "MenuFixture.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

namespace s::gui::test {

void MenuX11Test::TearDown() {
  // A menu left open closes with its thread; the test's objects must not be
  // in use by then.
  if (!closed.load()) typeKey(0xFF1B);  // Escape
  // The result of the wait is not checked, so teardown goes on even if the menu never returned.
  waitUntilClosed();
  X11Test::TearDown();
}

void MenuX11Test::moveTo(int x, int y) {
  // Screen -1 means the current screen, so x and y are relative to that screen's root window.
  XTestFakeMotionEvent(peer, -1, x, y, CurrentTime);
  XFlush(peer);
}

void MenuX11Test::press(int button) {
  XTestFakeButtonEvent(peer, static_cast<unsigned int>(button), True, CurrentTime);
  XFlush(peer);
}

void MenuX11Test::release(int button) {
  XTestFakeButtonEvent(peer, static_cast<unsigned int>(button), False, CurrentTime);
  XFlush(peer);
}

void MenuX11Test::clickAt(int x, int y, int button) {
  moveTo(x, y);
  press(button);
  release(button);
}

void MenuX11Test::typeKey(unsigned long keySym) {
  const KeyCode code = XKeysymToKeycode(peer, keySym);
  XTestFakeKeyEvent(peer, code, True, CurrentTime);
  XTestFakeKeyEvent(peer, code, False, CurrentTime);
  XFlush(peer);
}

std::vector<MenuX11Test::ShownPopup> MenuX11Test::shownPopups() {
  std::vector<ShownPopup> found;
  Window rootWindow = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // The sync makes the server handle every earlier request and faked event before the tree is
  // read.
  XSync(peer, False);
  if (!XQueryTree(peer, DefaultRootWindow(peer), &rootWindow, &parent, &children, &count)) {
    return found;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(peer, children[i], &attributes)) continue;
    // Only mapped, viewable override-redirect windows count as pop-ups, so the test's own
    // top-level window is skipped.
    if (!attributes.override_redirect || attributes.map_state != IsViewable) continue;
    ShownPopup popup;
    popup.window = children[i];
    popup.bounds = {attributes.x, attributes.y, attributes.width, attributes.height};
    const Property type = readProperty(children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM);
    // A window without the type property keeps an empty type.
    if (!type.longs.empty()) {
      char* name = XGetAtomName(peer, static_cast<Atom>(type.longs[0]));
      if (name != nullptr) {
        popup.type = name;
        XFree(name);
      }
    }
    found.push_back(popup);
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool MenuX11Test::waitForPopups(std::size_t count) {
  if (!waitUntil(
          [&] { return shownPopups().size() == count && (count == 0 || !keyboardFree()); })) {
    return false;
  }
  // What the thread did along with showing the last one (its grabs) is done.
  onUi([] {});
  return true;
}

bool MenuX11Test::keyboardFree() {
  const int status = XGrabKeyboard(peer, DefaultRootWindow(peer), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  // The probe grab is released at once so it never blocks the menu's own grab.
  if (status == GrabSuccess) XUngrabKeyboard(peer, CurrentTime);
  XSync(peer, False);
  return status == GrabSuccess;
}

void MenuX11Test::openAsync(std::function<std::int32_t()> open) {
  closed = false;
  // Both are reset before posting, so a wait after this call sees the new run rather than the last
  // run's closed flag.
  answer = -2;
  ui->post([this, open = std::move(open)] {
    answer = open();
    closed = true;
  });
}

}  // namespace s::gui::test
