// The menu bar on a virtual server: drop-downs opened and closed by the
// pointer, the guard against reopening, sliding between titles, commands
// from drop-downs and plain titles, language changes and the last title at
// the right edge.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "s/gui/drawer/DrawRect.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/win/MenuEx.h"
#include "s/gui/win/PopupMenu.h"
#include "s/lang/Localizer.h"

#include "MenuFixture.h"

#include <X11/keysym.h>

namespace s::gui::test {
namespace {

using menuitem::MenuItem;
using native::MessageKind;
using native::Rect;
using win::MenuEx;
using win::PopupMenu;

// English and German texts of the bar: 1 File, 2 Open, 3 Help, 4 Recent.
thread::Owned<lang::Localizer> barTexts() {
  const std::string pack =
      "<lang><languages>"
      "<entry tagName=\"en\" engName=\"English\" trueName=\"English\"/>"
      "<entry tagName=\"de\" engName=\"German\" trueName=\"Deutsch\"/>"
      "</languages><entries>"
      "<entry id=\"1\"><en>File</en><de>Datei</de></entry>"
      "<entry id=\"2\"><en>Open</en><de>Oeffnen</de></entry>"
      "<entry id=\"3\"><en>Help</en><de>Hilfe</de></entry>"
      "<entry id=\"4\"><en>Recent</en><de>Zuletzt</de></entry>"
      "</entries></lang>";
  auto localizer = thread::own(
      lang::Localizer::createLocalizer(pack, u"ENGLISH", lang::Localizer::systemMajorVersion()));
  if (localizer != nullptr) localizer->setLanguage(u"English");
  return localizer;
}

class MenuBarX11Test : public MenuX11Test {
 protected:
  static constexpr std::int32_t OPEN = 101;
  static constexpr std::int32_t QUIT = 102;
  static constexpr std::int32_t RECENT_ONE = 111;
  static constexpr std::int32_t ZOOM = 201;
  static constexpr std::int32_t HELP = 301;

  void SetUp() override {
    MenuX11Test::SetUp();
    moveTo(600, 450);
    texts = barTexts();
    ASSERT_NE(texts, nullptr);
    // File (Open by id, Quit, Recent > One), View (Zoom), Help (plain, by id).
    file->setTitleId(1);
    add(*file, MenuItem::make(nullptr, 2, OPEN));
    add(*file, MenuItem::make(u"Quit", QUIT));
    recent->setTitleId(4);
    add(*recent, MenuItem::make(u"One", RECENT_ONE));
    file->addSubMenu(recent.get());
    view->setTitle(u"View");
    add(*view, MenuItem::make(u"Zoom", ZOOM));
    onUi([&] {
      root->setLocalizer(texts.get());
      file->setLocalizer(texts.get());
      recent->setLocalizer(texts.get());
      bar->addMenu(file.get());
      bar->addMenu(view.get());
      auto help = thread::own(MenuItem::make(nullptr, 3, HELP));
      bar->addItem(*help);
      bar->setTitleMargins(6, 3);
      bar->addCommandListener(&commands);
      bar->addOpenListener(&opens);
      bar->addLanguageListener(&languages);
      bar->setClock([this] { return std::chrono::steady_clock::time_point(now.load()); });
      bar->setParent(root.get());
      bar->setBounds(0, 0, TOP_BOUNDS.width, bar->getPreferredHeight());
    });
  }
  void TearDown() override {
    if (!shownPopups().empty()) typeKey(XK_Escape);
    waitForPopups(0);
    onUi([&] {
      bar->setParent(nullptr);
      root->setLocalizer(nullptr);
    });
    bar.reset();
    MenuX11Test::TearDown();
  }

  static void add(PopupMenu& menu, MenuItem* item) {
    auto owned = thread::own(item);
    menu.addItem(*owned);
  }

  // The screen point inside title `index`, `dx` from its left edge.
  Rect titleSpot(std::int32_t index, std::int32_t dx = 4) {
    Rect spot;
    onUi([&] {
      const drawer::DrawRect r = bar->getTitleRect(index);
      spot = {bar->getScreenX() + r.left + dx, bar->getScreenY() + r.top + r.height() / 2,
              r.width(), r.height()};
    });
    return spot;
  }
  void pressTitle(std::int32_t index) {
    const Rect spot = titleSpot(index);
    moveTo(spot.x, spot.y);
    press(1);
    release(1);
  }
  // The bar waits in its drop-down: the test sees it as not closed.
  void expectOpen(std::int32_t title) {
    ASSERT_TRUE(waitForPopups(1));
    std::int32_t open = -2;
    onUi([&] { open = bar->getOpenTitle(); });
    EXPECT_EQ(open, title);
  }
  void advanceClock(std::chrono::milliseconds by) {
    now = now.load() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(by);
  }

  thread::Owned<lang::Localizer> texts;
  thread::Owned<MenuEx> bar = thread::obtainOwned<MenuEx>();
  thread::Owned<PopupMenu> file = thread::obtainOwned<PopupMenu>();
  thread::Owned<PopupMenu> recent = thread::obtainOwned<PopupMenu>();
  thread::Owned<PopupMenu> view = thread::obtainOwned<PopupMenu>();
  EventLog commands;
  EventLog opens;
  EventLog languages;
  std::atomic<std::chrono::steady_clock::duration> now{std::chrono::hours(1)};
};

// A press on a title opens its drop-down at the title's bottom-left corner,
// typed as a drop-down menu, after telling the open listeners; a press on
// the open title closes it, and a press within the guard after closing
// does nothing until the guard has passed.
TEST_F(MenuBarX11Test, PressOpensPressOnTheOpenTitleClosesAndTheGuardHolds) {
  const Rect fileTitle = titleSpot(0, 0);
  pressTitle(0);
  ASSERT_NO_FATAL_FAILURE(expectOpen(0));
  const ShownPopup shown = shownPopups()[0];
  EXPECT_EQ(shown.type, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
  EXPECT_EQ(shown.bounds.x, fileTitle.x);
  EXPECT_EQ(shown.bounds.y, TOP_BOUNDS.y + fileTitle.height);
  EXPECT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens.last(), IMenuEx::OPENING);

  pressTitle(0);
  ASSERT_TRUE(waitForPopups(0));
  pressTitle(0);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(shownPopups().size(), 0u);
  EXPECT_EQ(opens.size(), 1u);

  advanceClock(std::chrono::milliseconds(IMenuEx::REOPEN_GUARD_MS + 1));
  pressTitle(0);
  ASSERT_NO_FATAL_FAILURE(expectOpen(0));
  EXPECT_EQ(opens.size(), 2u);
  typeKey(XK_Escape);
  ASSERT_TRUE(waitForPopups(0));
  EXPECT_EQ(commands.size(), 0u);
}

// While a drop-down is open, moving over another drop-down's title closes
// it and opens that one without a click.
TEST_F(MenuBarX11Test, MovingToAnotherTitleSwitchesDropDowns) {
  pressTitle(0);
  ASSERT_NO_FATAL_FAILURE(expectOpen(0));
  const Rect fileMenu = shownPopups()[0].bounds;
  const Rect viewTitle = titleSpot(1, 0);
  moveTo(viewTitle.x + 3, viewTitle.y);
  ASSERT_TRUE(waitUntil([&] {
    const auto shown = shownPopups();
    return shown.size() == 1 && shown[0].bounds.x == viewTitle.x;
  }));
  EXPECT_NE(shownPopups()[0].bounds, fileMenu);
  EXPECT_EQ(opens.size(), 2u);
  typeKey(XK_Escape);
  ASSERT_TRUE(waitForPopups(0));
}

// A command chosen in a drop-down's sub-menu, and a click on a plain
// title, reach the bar's command listeners with the command stored.
TEST_F(MenuBarX11Test, CommandsFromSubMenusAndPlainTitlesReachTheListeners) {
  pressTitle(0);
  ASSERT_NO_FATAL_FAILURE(expectOpen(0));
  typeKey(XK_Up);  // Recent, the last entry
  typeKey(XK_Right);
  ASSERT_TRUE(waitForPopups(2));
  typeKey(XK_Return);
  ASSERT_TRUE(waitForPopups(0));
  ASSERT_TRUE(waitUntil([&] { return commands.size() == 1; }));
  std::int32_t command = -1;
  onUi([&] { command = bar->getCommand(); });
  EXPECT_EQ(command, RECENT_ONE);
  EXPECT_EQ(commands.last(), IMenuEx::COMMAND);

  advanceClock(std::chrono::seconds(1));
  pressTitle(2);
  ASSERT_TRUE(waitUntil([&] { return commands.size() == 2; }));
  onUi([&] { command = bar->getCommand(); });
  EXPECT_EQ(command, HELP);
  EXPECT_EQ(shownPopups().size(), 0u);

  // Unknown ids reaching the bar are ignored.
  onUi([&] {
    native::NativeMessage message;
    message.kind = MessageKind::Command;
    message.code = 999;
    bar->getNativeWindow()->send(message);
  });
  EXPECT_EQ(commands.size(), 2u);
}

// A language change re-texts the titles and the drop-downs' items in place
// (the same entries), lays the bar out again and tells the listeners.
TEST_F(MenuBarX11Test, ALanguageChangeRetextsWithoutRebuilding) {
  std::u16string titles[3];
  onUi([&] {
    for (int i = 0; i < 3; ++i)
      titles[i] = bar->getTitleText(i);
  });
  EXPECT_EQ(titles[0], u"File");
  EXPECT_EQ(titles[2], u"Help");
  const std::int32_t widthBefore = titleSpot(0).width;

  onUi([&] { texts->setLanguage(u"German"); });
  onUi([&] {
    for (int i = 0; i < 3; ++i)
      titles[i] = bar->getTitleText(i);
  });
  EXPECT_EQ(titles[0], u"Datei");
  EXPECT_EQ(titles[1], u"View");
  EXPECT_EQ(titles[2], u"Hilfe");
  EXPECT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages.last(), IMenuEx::TEXTS_REFRESHED);
  EXPECT_NE(titleSpot(0).width, widthBefore);
  onUi([&] {
    ASSERT_EQ(file->getEntryCount(), 3);
    EXPECT_EQ(file->entries()[0].text, u"Oeffnen");
    EXPECT_EQ(file->entries()[1].text, u"Quit");
    EXPECT_EQ(recent->getTitle(), u"Zuletzt");
    EXPECT_EQ(bar->getTitleCount(), 3);
  });
}

// The last title sits at the right edge and stays there when the bar
// grows; the empty part of the bar lets the pointer through.
TEST_F(MenuBarX11Test, TheLastTitleKeepsToTheRightEdgeAndEmptyPartsAreTransparent) {
  onUi([&] { bar->setLastRight(true); });
  for (const std::int32_t width : {300, 250, 320}) {
    SCOPED_TRACE(width);
    drawer::DrawRect last;
    onUi([&] {
      bar->setSize(width, bar->getHeight());
      last = bar->getTitleRect(2);
    });
    EXPECT_EQ(last.right, width);
  }
  const auto hitAt = [&](int x, int y) {
    native::NativeMessage message;
    message.kind = MessageKind::HitTest;
    message.screenX = x;
    message.screenY = y;
    onUi([&] { bar->getNativeWindow()->send(message); });
    return message.result;
  };
  const Rect file = titleSpot(0);
  EXPECT_EQ(hitAt(file.x, file.y), native::HIT_CLIENT);
  EXPECT_EQ(hitAt(TOP_BOUNDS.x + 200, file.y), native::HIT_TRANSPARENT);
}

// With opening on hover, coming over a drop-down's title opens it without
// a press; a plain title does not open anything.
TEST_F(MenuBarX11Test, OpenOnHoverOpensWithoutAPress) {
  onUi([&] { bar->setOpenOnHover(true); });
  const Rect help = titleSpot(2);
  moveTo(help.x, help.y);
  ASSERT_TRUE(roundTrip());
  EXPECT_EQ(shownPopups().size(), 0u);
  const Rect view = titleSpot(1);
  moveTo(view.x, view.y);
  ASSERT_NO_FATAL_FAILURE(expectOpen(1));
  EXPECT_EQ(opens.size(), 1u);
  typeKey(XK_Escape);
  ASSERT_TRUE(waitForPopups(0));
}

}  // namespace
}  // namespace s::gui::test
