// The desktop services of the seam on the headless layer (window icon,
// notification-area icon, hot keys, clipboard watching), which portable
// code is tested against, and the icon picture arithmetic both layers share.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "s/gui/native/IconPictures.h"
#include "s/gui/native/headless/HeadlessWindow.h"

namespace s::gui::native::headless {
namespace {

// Notes the messages its window hears.
class Heard final : public IMessageHook {
 public:
  bool beforeDefault(NativeMessage& message) override {
    messages.push_back(message);
    return false;
  }
  void afterDefault(NativeMessage&) override {}
  // The TrayEvent of each notification-area message, in order.
  std::vector<std::int32_t> tray() const {
    std::vector<std::int32_t> events;
    for (const NativeMessage& m : messages) {
      if (m.kind == MessageKind::Private && m.code == TRAY_MESSAGE) events.push_back(m.key);
    }
    return events;
  }
  std::vector<std::int32_t> codes(MessageKind kind) const {
    std::vector<std::int32_t> found;
    for (const NativeMessage& m : messages) {
      if (m.kind == kind) found.push_back(m.code);
    }
    return found;
  }

  std::vector<NativeMessage> messages;
};

class HeadlessDesktopTest : public ::testing::Test {
 protected:
  HeadlessDesktopTest() {
    main = static_cast<HeadlessWindow*>(ui.createWindow({0, 0, 300, 200}, &mainHeard));
    other = static_cast<HeadlessWindow*>(ui.createWindow({0, 0, 100, 100}, &otherHeard));
  }

  // The hooks outlive the thread, which tells them it detaches their windows.
  Heard mainHeard;
  Heard otherHeard;
  HeadlessDisplay display;
  HeadlessUiThread ui{display};
  HeadlessWindow* main = nullptr;
  HeadlessWindow* other = nullptr;
};

// The notification area coming and going, step by step: what showTrayIcon
// answers, whether the icon is shown, and the events the window heard.
TEST_F(HeadlessDesktopTest, TheTrayIconFollowsTheNotificationArea) {
  enum Step { SHOW, HIDE, TRAY_ON, TRAY_OFF, CLICK_RIGHT };
  struct Case {
    Step step;
    bool answer;  // of showTrayIcon (SHOW), of clickTray (CLICK_RIGHT)
    bool shown;
    std::vector<std::int32_t> events;  // all so far
  };
  const std::vector<Case> cases{
      {SHOW, false, false, {}},  // no notification area yet
      {CLICK_RIGHT, false, false, {}},
      {TRAY_ON, false, false, {}},  // not wanted: nothing docks
      {SHOW, true, true, {TRAY_DOCKED}},
      {SHOW, true, true, {TRAY_DOCKED}},  // again: no second docking
      {CLICK_RIGHT, true, true, {TRAY_DOCKED, TRAY_RIGHT_UP}},
      {TRAY_OFF, false, false, {TRAY_DOCKED, TRAY_RIGHT_UP, TRAY_GONE}},
      {TRAY_ON, false, true, {TRAY_DOCKED, TRAY_RIGHT_UP, TRAY_GONE, TRAY_DOCKED}},
      {HIDE, false, false, {TRAY_DOCKED, TRAY_RIGHT_UP, TRAY_GONE, TRAY_DOCKED}},
      {TRAY_OFF, false, false, {TRAY_DOCKED, TRAY_RIGHT_UP, TRAY_GONE, TRAY_DOCKED}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    switch (c.step) {
      case SHOW:
        EXPECT_EQ(main->showTrayIcon(), c.answer);
        break;
      case HIDE:
        main->hideTrayIcon();
        break;
      case TRAY_ON:
        display.setTray(true);
        break;
      case TRAY_OFF:
        display.setTray(false);
        break;
      case CLICK_RIGHT:
        EXPECT_EQ(display.clickTray(main, TRAY_RIGHT_UP, 7, 9), c.answer);
        break;
    }
    EXPECT_EQ(main->isTrayIconShown(), c.shown);
    EXPECT_EQ(mainHeard.tray(), c.events);
  }
  EXPECT_TRUE(otherHeard.tray().empty());
}

// Registrations: which succeed, and which window a press reaches with
// which id.
TEST_F(HeadlessDesktopTest, HotKeysAreRegisteredOncePerKey) {
  constexpr std::int32_t CTRL_ALT = MOD_CONTROL | MOD_ALT;
  display.holdHotKeyElsewhere(CTRL_ALT, 'x', true);
  struct Case {
    HeadlessWindow* window;
    std::int32_t id;
    std::int32_t modifiers;
    std::int32_t key;
    bool registered;
  };
  const Case cases[] = {
      {main, 1, CTRL_ALT, 'k', true},
      {main, 2, CTRL_ALT, 'x', false},             // another program has it
      {other, 3, CTRL_ALT, 'k', false},            // another id has it
      {other, 3, MOD_CONTROL, 'k', true},          // other modifiers: another key
      {main, 1, CTRL_ALT | MOD_SUPER, 'j', true},  // id 1 moves
      {other, 4, CTRL_ALT, 'k', true},             // free again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.window->registerHotKey(c.id, c.modifiers, c.key), c.registered);
  }
  EXPECT_EQ(display.pressHotKey(CTRL_ALT | MOD_SUPER, 'j'), main);
  EXPECT_EQ(display.pressHotKey(CTRL_ALT, 'k'), other);
  EXPECT_EQ(display.pressHotKey(MOD_CONTROL, 'k'), other);
  EXPECT_EQ(display.pressHotKey(CTRL_ALT, 'x'), nullptr);
  EXPECT_EQ(mainHeard.codes(MessageKind::HotKey), std::vector<std::int32_t>{1});
  EXPECT_EQ(otherHeard.codes(MessageKind::HotKey), (std::vector<std::int32_t>{4, 3}));

  other->destroy();
  EXPECT_EQ(display.pressHotKey(CTRL_ALT, 'k'), nullptr);
  EXPECT_TRUE(main->registerHotKey(5, CTRL_ALT, 'k'));
  main->unregisterAllHotKeys();
  EXPECT_EQ(display.pressHotKey(CTRL_ALT, 'k'), nullptr);
}

TEST_F(HeadlessDesktopTest, OnlyWatchingWindowsHearTheClipboard) {
  main->watchClipboard(true);
  other->watchClipboard(true);
  other->watchClipboard(false);
  EXPECT_EQ(display.changeClipboard(), 1);
  EXPECT_EQ(mainHeard.codes(MessageKind::ClipboardChanged).size(), 1u);
  EXPECT_TRUE(otherHeard.codes(MessageKind::ClipboardChanged).empty());
  main->destroy();
  EXPECT_EQ(display.changeClipboard(), 0);
}

TEST(IconPicturesTest, UsablePicturesAreWhollyDescribed) {
  struct Case {
    IconPicture picture;
    bool usable;
  };
  const Case cases[] = {
      {{2, 2, std::vector<std::uint32_t>(4)}, true},
      {{2, 2, std::vector<std::uint32_t>(3)}, false},
      {{2, 2, std::vector<std::uint32_t>(5)}, false},
      {{0, 0, {}}, false},
      {{-2, -2, std::vector<std::uint32_t>(4)}, false},
      {{1024, 1, std::vector<std::uint32_t>(1024)}, true},
      {{1, 1025, std::vector<std::uint32_t>(1025)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width << " x " << c.picture.height << ", "
                                    << c.picture.argb.size() << " pixels");
    EXPECT_EQ(isUsableIcon(c.picture), c.usable);
  }
}

TEST(IconPicturesTest, TheSmallestCoveringPictureIsChosen) {
  const std::vector<IconPicture> pictures{{16, 16, std::vector<std::uint32_t>(256)},
                                          {48, 48, std::vector<std::uint32_t>(2304)},
                                          {32, 32, std::vector<std::uint32_t>(1024)},
                                          {64, 64, std::vector<std::uint32_t>(5)}};  // broken
  EXPECT_EQ(iconForSize(pictures, 22, 22), &pictures[2]);
  EXPECT_EQ(iconForSize(pictures, 16, 16), &pictures[0]);
  EXPECT_EQ(iconForSize(pictures, 60, 60), &pictures[1]);  // none covers: the largest
  EXPECT_EQ(iconForSize({}, 16, 16), nullptr);
}

// A 2 x 2 picture down to one pixel, over a blue background: the colours
// are averaged by their alpha, and the coverage decides how much blue shows.
TEST(IconPicturesTest, ScalingAveragesByAlphaOverTheBackground) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> pixels;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"opaque red and green", {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00}, 0xFF808000},
      {"transparent neighbours lend no colour", {0xFFFF0000, 0, 0, 0}, 0xFF4000BF},
      {"all transparent", {0x00FFFFFF, 0x00FFFFFF, 0, 0}, 0xFF0000FF},
      {"half alpha white", {0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF}, 0xFF8080FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> out =
        scaleIconOver({2, 2, c.pixels}, 1, 1, std::vector<std::uint32_t>{0x0000FF});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.expected);
  }
  // With its own transparency (for a notification area with an alpha
  // channel): alpha averaged, colours multiplied by it.
  const Case premultiplied[] = {
      {"opaque red and green", {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00}, 0xFF808000},
      {"a quarter red", {0xFFFF0000, 0, 0, 0}, 0x40400000},
      {"all transparent", {0x00FFFFFF, 0x00FFFFFF, 0, 0}, 0x00000000},
      {"half alpha white", {0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF}, 0x80808080},
  };
  for (const Case& c : premultiplied) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> out = scaleIconPremultiplied({2, 2, c.pixels}, 1, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.expected);
  }
  EXPECT_TRUE(scaleIconPremultiplied({1, 1, {0xFFFFFFFF}}, 0, 2).empty());
  // Up: each source pixel covers its share of the target.
  const std::vector<std::uint32_t> up =
      scaleIconOver({2, 1, {0xFFFF0000, 0xFF00FF00}}, 4, 1, std::vector<std::uint32_t>(4, 0));
  EXPECT_EQ(up, (std::vector<std::uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00}));
  // A background of another size is refused.
  EXPECT_TRUE(scaleIconOver({1, 1, {0xFFFFFFFF}}, 2, 2, std::vector<std::uint32_t>(3)).empty());
}

}  // namespace
}  // namespace s::gui::native::headless
