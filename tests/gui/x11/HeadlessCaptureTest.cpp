// The seam's pop-up captures, window-manager calls and monitors on the
// headless layer, which keeps them as the X11 layer does: what portable
// code (menus, drop-down lists, the skinned window) is tested against.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "SeamPrinters.h"
#include "s/gui/native/headless/HeadlessWindow.h"

namespace s::gui::native::headless {
namespace {

// Notes the messages its window hears, and their order among several
// windows.
class Heard final : public IMessageHook {
 public:
  Heard(std::string name, std::vector<std::string>& order)
      : name_(std::move(name)), order_(order) {}
  bool beforeDefault(NativeMessage& message) override {
    kinds.push_back(message.kind);
    order_.push_back(name_ + ":" + std::to_string(static_cast<int>(message.kind)));
    return false;
  }
  void afterDefault(NativeMessage&) override {}
  std::size_t count(MessageKind kind) const {
    return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind));
  }

  std::vector<MessageKind> kinds;

 private:
  std::string name_;
  std::vector<std::string>& order_;
};

std::string dismissed(const char* name) {
  return std::string(name) + ":" + std::to_string(static_cast<int>(MessageKind::PopupDismissed));
}

class HeadlessCaptureTest : public ::testing::Test {
 protected:
  static constexpr Rect MAIN{0, 0, 400, 300};
  static constexpr Rect MENU{100, 100, 80, 120};
  static constexpr Rect SUBMENU{180, 120, 80, 120};

  HeadlessCaptureTest() {
    main = static_cast<HeadlessWindow*>(ui.createWindow(MAIN, &mainHeard));
    main->show(true);
  }

  HeadlessWindow* popup(const Rect& bounds, IMessageHook* hook) {
    auto* window =
        static_cast<HeadlessWindow*>(ui.createPopup(bounds, hook, native::PopupType::DropDownMenu));
    window->show(true);
    return window;
  }
  // The menu and its sub-menu, both captured.
  void openChain() {
    menu = popup(MENU, &menuHeard);
    submenu = popup(SUBMENU, &submenuHeard);
    ASSERT_TRUE(menu->capturePopup(true));
    ASSERT_TRUE(submenu->capturePopup(true));
    order.clear();
  }

  HeadlessDisplay display;
  std::vector<std::string> order;
  Heard mainHeard{"main", order};
  Heard menuHeard{"menu", order};
  Heard submenuHeard{"submenu", order};
  // Ends first: the hooks hear of their windows going.
  HeadlessUiThread ui{display};
  HeadlessWindow* main = nullptr;
  HeadlessWindow* menu = nullptr;
  HeadlessWindow* submenu = nullptr;
};

// Keys go to the top pop-up holding capture; as the pop-ups release it, they
// go back down the chain to the focused window.
TEST_F(HeadlessCaptureTest, KeysGoToTheTopPopup) {
  openChain();
  EXPECT_EQ(display.popupStack(), (std::vector<HeadlessWindow*>{menu, submenu}));
  EXPECT_EQ(display.keyDown(main, 'a'), submenu);
  submenu->capturePopup(false);
  EXPECT_TRUE(menu->hasPopupCapture());
  EXPECT_FALSE(submenu->hasPopupCapture());
  EXPECT_EQ(display.keyDown(main, 'b'), menu);
  menu->capturePopup(false);
  EXPECT_EQ(display.keyDown(main, 'c'), main);
  EXPECT_EQ(menuHeard.count(MessageKind::KeyDown), 1u);
  EXPECT_EQ(submenuHeard.count(MessageKind::KeyDown), 1u);
  EXPECT_EQ(mainHeard.count(MessageKind::KeyDown), 1u);
  EXPECT_EQ(menuHeard.count(MessageKind::PopupDismissed), 0u);
  EXPECT_EQ(submenuHeard.count(MessageKind::PopupDismissed), 0u);
}

// Where a press goes while the chain is open: into a pop-up of the chain, to
// that pop-up, the chain kept; anywhere else, nowhere, the chain dismissed
// from the top.
TEST_F(HeadlessCaptureTest, PressesInsideReachThePopupsAndOutsideDismissThem) {
  enum class Under { MAIN, MENU, SUBMENU, NOTHING };
  struct Case {
    const char* name;
    Under under;
    std::int32_t x;
    std::int32_t y;
    Under reached;  // NOTHING: dismissed
  };
  const Case cases[] = {
      {"in the sub-menu", Under::SUBMENU, 200, 200, Under::SUBMENU},
      {"in the menu", Under::MENU, 120, 110, Under::MENU},
      {"in the main window", Under::MAIN, 20, 20, Under::NOTHING},
      {"over another program", Under::NOTHING, 500, 20, Under::NOTHING},
      {"just right of the sub-menu", Under::MAIN, 260, 130, Under::NOTHING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openChain();
    const auto window = [&](Under under) -> HeadlessWindow* {
      switch (under) {
        case Under::MAIN:
          return main;
        case Under::MENU:
          return menu;
        case Under::SUBMENU:
          return submenu;
        case Under::NOTHING:
          break;
      }
      return nullptr;
    };
    const std::size_t mainPresses = mainHeard.count(MessageKind::LeftButtonDown);
    EXPECT_EQ(display.press(window(c.under), c.x, c.y), window(c.reached));
    if (c.reached == Under::NOTHING) {
      EXPECT_EQ(order, (std::vector<std::string>{dismissed("submenu"), dismissed("menu")}));
      EXPECT_TRUE(display.popupStack().empty());
      EXPECT_EQ(mainHeard.count(MessageKind::LeftButtonDown), mainPresses);
    } else {
      EXPECT_EQ(display.popupStack(), (std::vector<HeadlessWindow*>{menu, submenu}));
      EXPECT_EQ(window(c.reached)->defaultHandled(), 1);
    }
    menu->destroy();
    submenu->destroy();
  }
}

// Refused grabs, windows that are not pop-ups and hidden pop-ups get no
// capture; the call says so, and the log records it.
TEST_F(HeadlessCaptureTest, CapturesThatCannotBeHad) {
  HeadlessWindow* hidden =
      static_cast<HeadlessWindow*>(ui.createPopup(MENU, nullptr, native::PopupType::DropDownMenu));
  EXPECT_FALSE(hidden->capturePopup(true));
  EXPECT_FALSE(main->capturePopup(true));
  HeadlessWindow* shown = popup(MENU, nullptr);
  display.refuseGrabs(true);
  EXPECT_FALSE(shown->capturePopup(true));
  EXPECT_TRUE(display.popupStack().empty());
  display.refuseGrabs(false);
  EXPECT_TRUE(shown->capturePopup(true));
  const auto& calls = display.calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].op, Op::CAPTURE_POPUP);
  EXPECT_EQ(calls[calls.size() - 2].value, 0);
  EXPECT_EQ(calls.back().value, 1);
  EXPECT_TRUE(calls.back().flag);
}

// A drag inside a pop-up gets the presses, outside ones included, and the
// pop-up keeps its capture; after the drag, a press outside dismisses it.
// A pop-up opening ends a drag elsewhere.
TEST_F(HeadlessCaptureTest, DragsAndPopups) {
  std::vector<std::string> ignored;
  Heard thumbHeard("thumb", ignored);
  menu = popup(MENU, &menuHeard);
  ASSERT_TRUE(menu->capturePopup(true));
  auto* thumb = static_cast<HeadlessWindow*>(menu->createChild({60, 0, 20, 30}, true, &thumbHeard));
  thumb->setCapture(true);
  EXPECT_EQ(display.press(main, 10, 10), thumb);
  EXPECT_TRUE(menu->hasPopupCapture());
  thumb->setCapture(false);
  EXPECT_EQ(display.press(main, 10, 10), nullptr);
  EXPECT_EQ(menuHeard.count(MessageKind::PopupDismissed), 1u);

  main->setCapture(true);
  submenu = popup(SUBMENU, &submenuHeard);
  ASSERT_TRUE(submenu->capturePopup(true));
  EXPECT_FALSE(main->hasCapture());
  EXPECT_EQ(mainHeard.count(MessageKind::CaptureLost), 1u);
  // The thumb's hook ends with this body: its window goes before the
  // thread, which would tell it.
  menu->destroy();
}

// A pop-up that goes away, destroyed or hidden, takes the pop-ups above it
// with it (dismissed), not those below.
TEST_F(HeadlessCaptureTest, APopupThatGoesTakesThoseAbove) {
  for (const bool destroyIt : {true, false}) {
    SCOPED_TRACE(destroyIt ? "destroyed" : "hidden");
    openChain();
    Heard thirdHeard("third", order);
    HeadlessWindow* third = popup({260, 140, 50, 50}, &thirdHeard);
    ASSERT_TRUE(third->capturePopup(true));
    if (destroyIt) {
      submenu->destroy();
    } else {
      submenu->show(false);
    }
    EXPECT_EQ(display.popupStack(), (std::vector<HeadlessWindow*>{menu}));
    EXPECT_EQ(thirdHeard.count(MessageKind::PopupDismissed), 1u);
    EXPECT_EQ(submenuHeard.count(MessageKind::PopupDismissed), 0u);
    EXPECT_EQ(menuHeard.count(MessageKind::PopupDismissed), 0u);
    menu->destroy();
    submenu->destroy();
    third->destroy();
    EXPECT_TRUE(display.popupStack().empty());
  }
}

// The window-manager calls are kept and logged; moving or resizing by the
// window manager ends every capture.
TEST_F(HeadlessCaptureTest, WindowManagerCalls) {
  auto* dialog = static_cast<HeadlessWindow*>(ui.createWindow({50, 50, 100, 80}, nullptr));
  dialog->setFrameless(true);
  dialog->setOwner(main);
  dialog->setMinSize(60, -5);
  EXPECT_TRUE(dialog->isFrameless());
  EXPECT_EQ(dialog->owner(), main);
  EXPECT_EQ(dialog->minWidth(), 60);
  EXPECT_EQ(dialog->minHeight(), 0);
  EXPECT_EQ(display.calls().back().op, Op::MIN_SIZE);
  dialog->setOwner(nullptr);
  EXPECT_EQ(dialog->owner(), nullptr);
  EXPECT_EQ(display.calls().back().value, -1);

  EXPECT_FALSE(dialog->windowManagerCanMoveResize());
  display.setWindowManagerCanMoveResize(true);
  EXPECT_TRUE(dialog->windowManagerCanMoveResize());

  openChain();
  dialog->setCapture(true);
  dialog->beginResize(ResizeEdge::BottomLeft, 55, 130);
  const Call& resize = display.calls().back();
  EXPECT_EQ(resize.op, Op::BEGIN_RESIZE);
  EXPECT_EQ(resize.value, static_cast<std::int32_t>(ResizeEdge::BottomLeft));
  EXPECT_EQ(resize.rect, (Rect{55, 130, 0, 0}));
  EXPECT_FALSE(dialog->hasCapture());
  EXPECT_TRUE(display.popupStack().empty());
  EXPECT_EQ(order, (std::vector<std::string>{dismissed("submenu"), dismissed("menu")}));
}

// The monitors are what the display was given; the virtual screen holds
// them all, also left of and above the origin.
TEST_F(HeadlessCaptureTest, Monitors) {
  const Rect standard{0, 0, 1024, 768};
  EXPECT_EQ(ui.monitors(), (std::vector<Monitor>{{standard, standard, true}}));
  EXPECT_EQ(ui.virtualScreen(), standard);
  const std::vector<Monitor> two = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
      {{-1280, -200, 1280, 1024}, {-1280, -200, 1280, 1024}, false},
  };
  display.setMonitors(two);
  EXPECT_EQ(ui.monitors(), two);
  EXPECT_EQ(ui.virtualScreen(), (Rect{-1280, -200, 3200, 1280}));
}

}  // namespace
}  // namespace s::gui::native::headless
