#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "GuiFixtures.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/native/headless/HeadlessWindow.h"
#include "s/gui/win/FrameHit.h"
#include "s/gui/win/Window.h"
#include "s/lang/Localizer.h"

namespace s::gui::test {
namespace {

namespace ev = events::window;
using native::MessageKind;
using native::NativeMessage;
using native::Rect;
using win::FrameArea;

// Where a point of a 200 x 100 window lies.
TEST(FrameHit, EdgesCornersAndTheClientArea) {
  struct Row {
    std::int32_t x, y;
    bool skinned, easyDrag, rightHeld;
    FrameArea expected;
  };
  const Row rows[] = {
      // 3 pixels from the right edge: 10 from the top is the corner, 40 the edge.
      {196, 10, true, false, false, FrameArea::TOP_RIGHT},
      {196, 40, true, false, false, FrameArea::RIGHT},
      {2, 2, true, false, false, FrameArea::TOP_LEFT},
      {29, 1, true, false, false, FrameArea::TOP_LEFT},
      {30, 1, true, false, false, FrameArea::TOP},
      {4, 50, true, false, false, FrameArea::LEFT},
      {5, 50, true, false, false, FrameArea::CLIENT},
      {100, 95, true, false, false, FrameArea::BOTTOM},
      {100, 94, true, false, false, FrameArea::CLIENT},
      {1, 80, true, false, false, FrameArea::BOTTOM_LEFT},
      {180, 99, true, false, false, FrameArea::BOTTOM_RIGHT},
      // Easy drag turns the client area into the caption, unless the right
      // button is held; the frame stays the frame.
      {100, 50, true, true, false, FrameArea::CAPTION},
      {100, 50, true, true, true, FrameArea::CLIENT},
      {196, 40, true, true, false, FrameArea::RIGHT},
      // Without a skin the window manager owns the frame.
      {196, 40, false, false, false, FrameArea::CLIENT},
      {196, 40, false, true, false, FrameArea::CAPTION},
  };
  for (const Row& r : rows) {
    win::FrameQuery query;
    query.width = 200;
    query.height = 100;
    query.x = r.x;
    query.y = r.y;
    query.skinned = r.skinned;
    query.easyDrag = r.easyDrag;
    query.rightButtonHeld = r.rightHeld;
    EXPECT_EQ(win::frameAreaAt(query), r.expected) << r.x << "," << r.y;
  }
}

// A rectangle dragged below the minimum grows back on the side being dragged.
TEST(FrameHit, MinimumSizeGivesWayOnTheDraggedSide) {
  const Rect start{100, 100, 200, 150};
  struct Row {
    FrameArea area;
    std::int32_t dx, dy;
    bool keepWidth, keepHeight;
    Rect expected;
  };
  const Row rows[] = {
      {FrameArea::LEFT, 150, 0, true, true, {160, 100, 140, 150}},
      {FrameArea::RIGHT, -150, 0, true, true, {100, 100, 140, 150}},
      {FrameArea::TOP, 0, 100, true, true, {100, 140, 200, 110}},
      {FrameArea::BOTTOM_RIGHT, -150, -100, true, true, {100, 100, 140, 110}},
      {FrameArea::TOP_LEFT, 150, 100, true, true, {160, 140, 140, 110}},
      {FrameArea::BOTTOM_LEFT, 150, -100, true, false, {160, 100, 140, 50}},
      {FrameArea::RIGHT, -150, 0, false, true, {100, 100, 50, 150}},
      {FrameArea::RIGHT, 30, 0, true, true, {100, 100, 230, 150}},
  };
  for (const Row& r : rows) {
    const Rect proposed = win::resized(start, r.area, r.dx, r.dy);
    EXPECT_EQ(win::keepMinimumSize(proposed, r.area, 140, 110, r.keepWidth, r.keepHeight),
              r.expected)
        << static_cast<int>(r.area);
  }
}

// Records the window events it is told, in order.
class WindowEvents final : public events::IEventListener {
 public:
  void onEvent(base::IObject*, std::int32_t code) override {
    codes.push_back(code);
    if (code == ev::CLOSE_REQUESTED && cancel) window->cancelClose();
    if (code == ev::INVOKED) invoked.push_back(window->getInvokeName());
  }
  IWindow* window = nullptr;
  bool cancel = false;
  std::vector<std::int32_t> codes;
  std::vector<std::u16string> invoked;
};

class SkinnedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = thread::obtainOwned<win::Window>();
    ASSERT_TRUE(window->create(toolkit));
    events.window = window.get();
    for (std::int32_t code = ev::FIRST; code <= ev::LAST; ++code)
      window->addWindowListener(code, &events);
  }
  native::headless::HeadlessWindow* top() const {
    return static_cast<native::headless::HeadlessWindow*>(window->getNativeWindow());
  }
  bool send(MessageKind kind, std::int32_t x = 0, std::int32_t y = 0, std::int32_t key = 0,
            std::int32_t modifiers = 0) {
    NativeMessage message;
    message.kind = kind;
    message.screenX = x;
    message.screenY = y;
    message.key = key;
    message.modifiers = modifiers;
    return top()->send(message);
  }
  std::int32_t told(std::int32_t code) const {
    std::int32_t n = 0;
    for (std::int32_t c : events.codes)
      n += c == code ? 1 : 0;
    return n;
  }
  // A press at (x, y) of the window, a move by (dx, dy) and the release.
  void drag(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    const std::int32_t left = window->getX();
    const std::int32_t topEdge = window->getY();
    send(MessageKind::LeftButtonDown, left + x, topEdge + y);
    send(MessageKind::MouseMove, left + x + dx, topEdge + y + dy);
    send(MessageKind::LeftButtonUp, left + x + dx, topEdge + y + dy);
  }

  native::headless::HeadlessToolkit toolkit;
  thread::Owned<win::Window> window;
  WindowEvents events;
};

// A window exists before it is shown, with its size, and lays its children
// out in its content box.
TEST_F(SkinnedWindow, CreatedHiddenAndLaysOutItsChildren) {
  EXPECT_FALSE(top()->isShown());
  EXPECT_EQ(top()->getBounds(), (Rect{0, 0, 240, 120}));
  auto a = thread::obtainOwned<win::Box>();
  auto b = thread::obtainOwned<win::Box>();
  a->setFixedHeight(30, false);
  b->setFixedHeight(40, false);
  window->add(a.get());
  window->add(b.get());
  EXPECT_EQ(window->getChildCount(), 2);
  EXPECT_EQ(a->getWindow(), window.get());
  EXPECT_EQ(b->getY(), 30);
  window->setVisible(true, false);
  EXPECT_TRUE(top()->isShown());
  window->setBounds(10, 20, 300, 200);
  EXPECT_EQ(window->getContent()->getWidth(), 300);
  window->remove(a.get());
  window->remove(b.get());
}

// A close listener may cancel; otherwise the window hides and is closed.
TEST_F(SkinnedWindow, CloseListenersMayCancel) {
  window->setVisible(true, false);
  events.cancel = true;
  EXPECT_TRUE(send(MessageKind::Close));
  EXPECT_FALSE(window->isClosed());
  EXPECT_TRUE(top()->isShown());
  events.cancel = false;
  window->close();
  EXPECT_TRUE(window->isClosed());
  EXPECT_FALSE(top()->isShown());
  window->waitUntilClosed();
  EXPECT_EQ(told(ev::CLOSE_REQUESTED), 2);
}

// Opacity applies while kept on top only when so configured.
TEST_F(SkinnedWindow, KeepOnTopAndOpacity) {
  window->setOpacity(80);
  EXPECT_EQ(top()->opacity(), 80);
  window->setOpacityOnlyOnTop(true);
  EXPECT_EQ(top()->opacity(), 100);
  window->setKeepOnTop(true);
  EXPECT_TRUE(top()->isKeptOnTop());
  EXPECT_EQ(top()->opacity(), 80);
  window->setKeepOnTop(false);
  EXPECT_EQ(top()->opacity(), 100);
  window->setOpacity(250);
  EXPECT_EQ(window->getOpacity(), 100);
}

TEST_F(SkinnedWindow, MiddleClickActions) {
  struct Row {
    std::u16string_view action;
    bool closes, iconizes;
  };
  const Row rows[] = {{IWindow::DO_NOTHING, false, false},
                      {IWindow::ICONIZE, false, true},
                      {IWindow::CLOSE, true, false}};
  for (const Row& r : rows) {
    window->setVisible(true, false);
    window->restore();
    window->setMiddleClickAction(r.action);
    const std::int32_t before = told(ev::MIDDLE_BUTTON_DOWN);
    send(MessageKind::MiddleButtonDown, 50, 50);
    EXPECT_EQ(told(ev::MIDDLE_BUTTON_DOWN), before + 1);
    EXPECT_EQ(window->isClosed(), r.closes);
    EXPECT_EQ(window->isIconized(), r.iconizes);
    EXPECT_EQ(top()->showState() == 1, r.iconizes);
  }
}

// Fading runs on the window's own timers and opacity: the pointer over the
// window fades it out, it waits while the pointer stays, and fades back in
// to the configured opacity once the pointer has gone. A skin-independent
// custom timer keeps its own code.
TEST_F(SkinnedWindow, FadeOnHoverRunsOnTheWindowsTimers) {
  window->setBounds(100, 100, 240, 120);
  window->setOpacity(80);
  window->setFadeOnHover(true);
  window->setHoverDelay(1);
  toolkit.display.pointerX = 150;
  toolkit.display.pointerY = 150;
  send(MessageKind::MouseMove, 150, 150);
  ASSERT_EQ(top()->timers().count(win::HoverEffects::FADE_OUT_TIMER), 1u);
  std::vector<std::int32_t> seen;
  while (top()->fireTimer(win::HoverEffects::FADE_OUT_TIMER))
    seen.push_back(top()->opacity());
  EXPECT_EQ(seen, (std::vector<std::int32_t>{64, 48, 32, 16, 0}));
  // A new opacity while faded is where the window comes back to.
  window->setOpacity(50);
  EXPECT_EQ(top()->opacity(), 0);
  // The pointer stays: so does the countdown.
  for (int i = 0; i < 4; ++i)
    top()->fireTimer(win::HoverEffects::FADE_COUNTDOWN_TIMER);
  EXPECT_EQ(top()->timers().count(win::HoverEffects::FADE_IN_TIMER), 0u);
  toolkit.display.pointerX = 700;
  while (top()->fireTimer(win::HoverEffects::FADE_COUNTDOWN_TIMER)) {
  }
  while (top()->fireTimer(win::HoverEffects::FADE_IN_TIMER)) {
  }
  EXPECT_EQ(top()->opacity(), 50);

  window->startTimer(7, 1000);
  EXPECT_TRUE(top()->fireTimer(win::Window::CUSTOM_TIMER_BASE + 7));
  EXPECT_EQ(window->getEventTimer(), 7);
  EXPECT_EQ(told(ev::TIMER), 1);
}

// Clamping keeps a dragged window inside the screen; checking on show
// brings a window that lies off the screen back to its middle.
TEST_F(SkinnedWindow, ScreenClampingAndCheckOnShow) {
  window->setEasyDrag(true);
  window->setClampToScreen(true);
  window->setBounds(700, 600, 240, 120);
  drag(50, 50, 200, 100);
  EXPECT_EQ(top()->getBounds(), (Rect{1024 - 240, 768 - 120, 240, 120}));
  drag(50, 50, -2000, -2000);
  EXPECT_EQ(top()->getBounds(), (Rect{0, 0, 240, 120}));
  EXPECT_GE(told(ev::POSITION_CHANGING), 2);

  window->setClampToScreen(false);
  window->setCheckVisibleOnShow(true);
  window->setBounds(1020, 300, 240, 120);  // four pixels on the screen
  window->setVisible(true, false);
  EXPECT_EQ(top()->getBounds(), (Rect{(1024 - 240) / 2, (768 - 120) / 2, 240, 120}));
  window->setVisible(false, false);
  window->setBounds(500, 300, 240, 120);  // on the screen: left alone
  window->setVisible(true, false);
  EXPECT_EQ(top()->getBounds(), (Rect{500, 300, 240, 120}));
}

// Iconising goes into the notification area when there is one: the window
// hides behind its icon, and a click on the icon brings it back; the icon's
// clicks follow the window's state.
TEST_F(SkinnedWindow, IconisingIntoTheNotificationArea) {
  toolkit.display.setTray(true);
  window->setTitle(u"Tintery");
  window->setVisible(true, false);
  window->iconize();
  EXPECT_TRUE(window->isIconized());
  EXPECT_FALSE(top()->isShown());
  EXPECT_TRUE(window->isTrayIconShown());

  // A click on the icon restores, and the icon goes.
  ASSERT_TRUE(toolkit.display.clickTray(top(), native::TRAY_LEFT_UP, 5, 5));
  EXPECT_FALSE(window->isIconized());
  EXPECT_TRUE(top()->isShown());
  EXPECT_FALSE(window->isTrayIconShown());
  EXPECT_EQ(told(ev::TRAY_LEFT_CLICK), 1);
  EXPECT_EQ(told(ev::RESTORED), 1);

  // Shown always: a click on an active window iconises it, on one behind
  // others brings it to the front.
  window->setAlwaysShowTrayIcon(true);
  send(MessageKind::Activate, 0, 0);
  NativeMessage active;
  active.kind = MessageKind::Activate;
  active.code = 1;
  top()->send(active);
  toolkit.display.clickTray(top(), native::TRAY_LEFT_UP, 5, 5);
  EXPECT_TRUE(window->isIconized());
  toolkit.display.clickTray(top(), native::TRAY_LEFT_UP, 5, 5);
  EXPECT_FALSE(window->isIconized());
  EXPECT_TRUE(window->isTrayIconShown()) << "always shown";
  std::vector<std::pair<int, int>> menus;
  window->setTrayMenu([&](std::int32_t x, std::int32_t y) {
    // The listeners heard of the click before the menu opens.
    EXPECT_EQ(told(ev::TRAY_RIGHT_CLICK), 1);
    menus.emplace_back(x, y);
  });
  toolkit.display.clickTray(top(), native::TRAY_RIGHT_UP, 700, 740);
  EXPECT_EQ(told(ev::TRAY_RIGHT_CLICK), 1);
  EXPECT_EQ(menus, (std::vector<std::pair<int, int>>{{700, 740}}));

  // The notification area going away never strands a hidden window.
  window->iconize();
  toolkit.display.setTray(false);
  EXPECT_FALSE(window->isIconized());
  EXPECT_TRUE(top()->isShown());
}

// Without a notification area iconising minimises; with close-to-tray on,
// the window manager's close iconises, the middle-click Close closes.
TEST_F(SkinnedWindow, IconisingWithoutTrayAndClosingToIt) {
  window->setVisible(true, false);
  window->iconize();
  EXPECT_TRUE(window->isIconized());
  EXPECT_EQ(top()->showState(), 1);
  EXPECT_TRUE(top()->isShown()) << "the task bar leads back";
  window->restore();
  EXPECT_EQ(top()->showState(), 0);

  toolkit.display.setTray(true);
  window->setCloseToTray(true);
  send(MessageKind::Close);
  EXPECT_TRUE(window->isIconized());
  EXPECT_FALSE(window->isClosed());
  window->restore();
  window->setMiddleClickAction(IWindow::CLOSE);
  send(MessageKind::MiddleButtonDown, 10, 10);
  EXPECT_TRUE(window->isClosed());
  EXPECT_FALSE(window->isTrayIconShown());
}

// Hot keys by name: pressed, they tell code 23 with their id; a name
// registered again moves to its new key; a key another program holds is
// reported with the system's text, or not at all when not asked.
TEST_F(SkinnedWindow, HotKeysByName) {
  constexpr std::int32_t MODIFIERS = native::MOD_CONTROL | native::MOD_ALT;
  std::vector<std::u16string> reports;
  window->setHotKeyReporter([&](std::u16string_view text) { reports.emplace_back(text); });
  EXPECT_TRUE(window->registerHotKey(u"show", MODIFIERS, 'K', true));
  ASSERT_EQ(toolkit.display.pressHotKey(MODIFIERS, 'K'), top());
  EXPECT_EQ(told(ev::HOT_KEY), 1);
  EXPECT_EQ(window->getEventHotKey(), window->getHotKeyId(u"show"));

  EXPECT_TRUE(window->registerHotKey(u"show", MODIFIERS, 'J', true));
  EXPECT_EQ(toolkit.display.pressHotKey(MODIFIERS, 'K'), nullptr);
  EXPECT_EQ(toolkit.display.pressHotKey(MODIFIERS, 'J'), top());

  toolkit.display.holdHotKeyElsewhere(native::MOD_ALT | native::MOD_SHIFT, 'Q', true);
  EXPECT_FALSE(window->registerHotKey(u"quit", native::MOD_ALT | native::MOD_SHIFT, 'Q', false));
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(window->registerHotKey(u"quit", native::MOD_ALT | native::MOD_SHIFT, 'Q', true));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], u"(1409) HotKey Alt+Shift+81 has been occupied by another application.");
  EXPECT_EQ(window->getHotKeyId(u"quit"), 0);
  EXPECT_EQ(win::hotKeyTakenText(5, native::MOD_SUPER | native::MOD_CONTROL | native::MOD_ALT, 112),
            u"(5) HotKey Alt+Ctrl+WinKey+112 has been occupied by another application.");

  window->unregisterAllHotKeys();
  EXPECT_EQ(toolkit.display.pressHotKey(MODIFIERS, 'J'), nullptr);
}

// Watching the clipboard tells code 27 for each change, until closed.
TEST_F(SkinnedWindow, ClipboardChangesWhileWatching) {
  window->setVisible(true, false);
  toolkit.display.changeClipboard();
  EXPECT_EQ(told(ev::CLIPBOARD_CHANGED), 0);
  window->setClipboardViewer(true);
  toolkit.display.changeClipboard();
  toolkit.display.changeClipboard();
  EXPECT_EQ(told(ev::CLIPBOARD_CHANGED), 2);
  window->close();
  toolkit.display.changeClipboard();
  EXPECT_EQ(told(ev::CLIPBOARD_CHANGED), 2);
}

// Easy drag moves the window by the pointer, never with the right button
// held; without it a drag in the client area does nothing.
TEST_F(SkinnedWindow, EasyDragMovesTheWindow) {
  window->setBounds(100, 100, 240, 120);
  drag(50, 50, 30, 20);
  EXPECT_EQ(top()->getBounds(), (Rect{100, 100, 240, 120}));
  window->setEasyDrag(true);
  drag(50, 50, 30, 20);
  EXPECT_EQ(top()->getBounds(), (Rect{130, 120, 240, 120}));
  send(MessageKind::RightButtonDown, 180, 170);
  drag(50, 50, 30, 20);
  send(MessageKind::RightButtonUp, 180, 170);
  EXPECT_EQ(top()->getBounds(), (Rect{130, 120, 240, 120}));
  EXPECT_EQ(told(ev::CONTEXT_MENU), 1);
}

// Dragging the skinned frame resizes; the sizing listeners see the proposed
// rectangle and the minimum size holds when switched on.
TEST_F(SkinnedWindow, EdgeDragResizesDownToTheMinimumSize) {
  // The frame drawer's look does not matter here, only that there is one.
  auto drawer = thread::obtainOwned<win::Box>();
  window->setFrameDrawer(drawer.get());
  auto wide = thread::obtainOwned<win::Box>();
  wide->setFixedWidth(150, false);
  wide->setFixedHeight(60, false);
  window->add(wide.get());
  window->setBounds(100, 100, 240, 120);
  drag(238, 60, 40, 0);  // the right edge
  EXPECT_EQ(top()->getBounds(), (Rect{100, 100, 280, 120}));
  EXPECT_GT(told(ev::SIZING), 0);
  EXPECT_EQ(window->getSizingRect(), (Rect{100, 100, 280, 120}));
  window->setKeepMinimumSize(true, true);
  drag(2, 60, 200, 0);  // the left edge, far to the right
  EXPECT_EQ(top()->getBounds(), (Rect{230, 100, 150, 120}));
  window->remove(wide.get());
  window->setFrameDrawer(nullptr);
}

// Tab and Shift+Tab move the focus through the focusable, visible and
// enabled components in layout order, wrapping around.
TEST_F(SkinnedWindow, TabMovesTheFocusInLayoutOrder) {
  std::vector<thread::Owned<win::Box>> boxes;
  for (int i = 0; i < 3; ++i)
    boxes.push_back(thread::obtainOwned<win::Box>());
  auto inner = thread::obtainOwned<win::Box>();
  auto disabled = thread::obtainOwned<win::Box>();
  for (auto& box : boxes)
    box->setFocusable(true);
  inner->setFocusable(true);
  disabled->setFocusable(true);
  window->add(boxes[0].get());
  window->add(boxes[1].get());
  boxes[1]->add(inner.get());  // inside the second box: after it
  window->add(disabled.get());
  window->add(boxes[2].get());
  disabled->setEnabled(false);
  EXPECT_EQ(window->getFocus(), nullptr);

  const std::vector<IComponent*> forward{boxes[0].get(), boxes[1].get(), inner.get(),
                                         boxes[2].get(), boxes[0].get()};
  for (IComponent* expected : forward) {
    send(MessageKind::KeyDown, 0, 0, native::KEY_TAB);
    EXPECT_EQ(window->getFocus(), expected);
  }
  send(MessageKind::KeyDown, 0, 0, native::KEY_TAB, native::MOD_SHIFT);
  EXPECT_EQ(window->getFocus(), boxes[2].get());
  send(MessageKind::KeyDown, 0, 0, native::KEY_BACK_TAB);
  EXPECT_EQ(window->getFocus(), inner.get());
  // Ctrl+Tab is left to the components.
  send(MessageKind::KeyDown, 0, 0, native::KEY_TAB, native::MOD_CONTROL);
  EXPECT_EQ(window->getFocus(), inner.get());
  EXPECT_EQ(window->getEventKey(), native::KEY_TAB);
  boxes[1]->remove(inner.get());
  for (auto& box : boxes)
    window->remove(box.get());
  window->remove(disabled.get());
}

// The title comes from the localizer's texts and follows a language change,
// after which the components hear code 20.
TEST_F(SkinnedWindow, TitleFromTextsFollowsTheLanguage) {
  thread::Owned<lang::Localizer> localizer = titleLocalizer();
  ASSERT_NE(localizer, nullptr);
  window->setLocalizer(localizer.get());
  window->setTitleIds(100, 110);
  EXPECT_EQ(top()->title(), u"Tintery v1.25");
  localizer->setLanguage(u"German");
  EXPECT_EQ(top()->title(), u"Tintery-Werk v1.25");
  EXPECT_EQ(told(ev::TEXTS_CHANGED), 1);
  window->setTitleIds(100, -1);
  EXPECT_EQ(window->getTitle(), u"Tintery-Werk");
  window->setLocalizer(nullptr);
}

// Private messages and the synchronous hand-off reach the listeners.
TEST_F(SkinnedWindow, PrivateMessagesAndStatusHandOff) {
  window->sendStatus(u"update", 3, 7, u"file.png");
  ASSERT_EQ(events.invoked, (std::vector<std::u16string>{u"update"}));
  EXPECT_EQ(window->getInvokeFirst(), 3);
  EXPECT_EQ(window->getInvokeSecond(), 7);
  EXPECT_EQ(window->getInvokeText(), u"file.png");
  NativeMessage refresh;
  refresh.kind = MessageKind::Private;
  refresh.code = win::Window::REFRESH_MESSAGE;
  top()->send(refresh);
  EXPECT_EQ(told(ev::REFRESH), 1);
  window->startTimer(4, 100);
  EXPECT_TRUE(top()->fireTimer(win::Window::CUSTOM_TIMER_BASE + 4));
  EXPECT_EQ(window->getEventTimer(), 4);
  EXPECT_EQ(told(ev::TIMER), 1);
  window->stopTimer(4);
  EXPECT_FALSE(top()->fireTimer(win::Window::CUSTOM_TIMER_BASE + 4));
}

// The private messages other threads post: hot keys, custom timers and
// attaching a child, each with its values in the message.
TEST_F(SkinnedWindow, PostedRequestsAreDoneOnTheWindowsThread) {
  const auto post = [&](std::int32_t code, const std::function<void(NativeMessage&)>& fill) {
    NativeMessage message;
    message.kind = MessageKind::Private;
    message.code = code;
    fill(message);
    EXPECT_TRUE(top()->post(message));
    toolkit.display.deliverPosted();
  };
  constexpr std::int32_t MODIFIERS = native::MOD_CONTROL | native::MOD_ALT;
  post(win::Window::REGISTER_HOT_KEY_MESSAGE, [](NativeMessage& m) {
    m.text = u"show";
    m.modifiers = MODIFIERS;
    m.key = 'T';
  });
  EXPECT_NE(window->getHotKeyId(u"show"), 0);
  EXPECT_EQ(toolkit.display.pressHotKey(MODIFIERS, 'T'), top());
  post(win::Window::UNREGISTER_HOT_KEY_MESSAGE, [](NativeMessage& m) { m.text = u"show"; });
  EXPECT_EQ(window->getHotKeyId(u"show"), 0);
  EXPECT_EQ(toolkit.display.pressHotKey(MODIFIERS, 'T'), nullptr);

  post(win::Window::START_TIMER_MESSAGE, [](NativeMessage& m) {
    m.key = 9;
    m.screenX = 250;
  });
  EXPECT_EQ(top()->timers().at(win::Window::CUSTOM_TIMER_BASE + 9), 250);
  post(win::Window::STOP_TIMER_MESSAGE, [](NativeMessage& m) { m.key = 9; });
  EXPECT_EQ(top()->timers().count(win::Window::CUSTOM_TIMER_BASE + 9), 0u);

  auto child = thread::obtainOwned<win::Box>();
  post(win::Window::ATTACH_CHILD_MESSAGE, [&](NativeMessage& m) { m.component = child.get(); });
  EXPECT_EQ(window->getChildCount(), 1);
  EXPECT_EQ(window->getChild(0), child.get());
  window->remove(child.get());
}

}  // namespace
}  // namespace s::gui::test
