// Pop-up menus on a virtual server: showing and choosing with the pointer
// and the keys, sub-menus, closing without a choice, and staying on the
// screen.
#include <gtest/gtest.h>

#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/win/PopupMenu.h"
#include "s/gui/win/popupmenu/MenuChain.h"
#include "s/gui/win/popupmenu/MenuLevel.h"

#include "MenuFixture.h"

#include <X11/keysym.h>

namespace s::gui::test {
namespace {

using menuitem::MenuItem;
using native::MessageKind;
using native::Rect;
using win::PopupMenu;

void add(PopupMenu& menu, std::u16string_view text, std::int32_t id, bool enabled = true) {
  auto item = thread::own(MenuItem::make(text, id));
  menu.addItem(*item);
  if (!enabled) menu.enable(id, false);
}

void addSeparator(PopupMenu& menu) {
  auto item = thread::own(MenuItem::makeSeparator());
  menu.addItem(*item);
}

class PopupMenuX11Test : public MenuX11Test {
 protected:
  void SetUp() override {
    MenuX11Test::SetUp();
    // Open: Alpha (1), Beta (2), a separator, Gamma (3, disabled), More >
    // (Xray 21, Yankee 22), Delta (4).
    add(*menu, u"Alpha", 1);
    add(*menu, u"Beta", 2);
    addSeparator(*menu);
    add(*menu, u"Gamma", 3, false);
    sub->setTitle(u"More");
    add(*sub, u"Xray", 21);
    add(*sub, u"Yankee", 22);
    menu->addSubMenu(sub.get());
    add(*menu, u"Delta", 4);
    // The pointer starts away from where the menus open.
    moveTo(600, 10);
  }

  void popupAt(int x, int y) {
    openAsync([this, x, y] { return menu->popupAt(x, y, top); });
  }

  // The hot row of the chain's level at `depth` (-2 when it is not open).
  std::int32_t hot(std::int32_t depth) {
    std::int32_t row = -2;
    onUi([&] {
      win::popupmenu::MenuChain* chain = menu->chain();
      if (chain != nullptr && chain->level(depth) != nullptr) row = chain->level(depth)->hot();
    });
    return row;
  }
  bool hotBecomes(std::int32_t depth, std::int32_t row) {
    return waitUntil([&] { return hot(depth) == row; });
  }
  // The screen point in the middle of row `row` of the level at `depth`.
  native::Rect rowSpot(std::int32_t depth, std::int32_t row) {
    native::Rect spot{-1, -1, 0, 0};
    onUi([&] {
      win::popupmenu::MenuChain* chain = menu->chain();
      win::popupmenu::MenuLevel* level = chain != nullptr ? chain->level(depth) : nullptr;
      if (level == nullptr) return;
      const native::Rect bounds = level->bounds();
      const std::int32_t top = level->rowTop(row);
      const std::int32_t height = level->rowTop(row + 1) - top;
      spot = {bounds.x + bounds.width / 2, bounds.y + top + height / 2, 0, 0};
    });
    return spot;
  }

  thread::Owned<PopupMenu> menu = thread::obtainOwned<PopupMenu>();
  thread::Owned<PopupMenu> sub = thread::obtainOwned<PopupMenu>();
};

std::vector<std::int32_t> commandsSeen(const TestHook& hook) {
  std::vector<std::int32_t> codes;
  for (const TestHook::Seen& seen : hook.seen(MessageKind::Command))
    codes.push_back(seen.code);
  return codes;
}

// popupAt shows the menu with its top-left corner at the point, typed as a
// pop-up menu, and returns once a click chose an item; the owner hears the
// command once.
TEST_F(PopupMenuX11Test, PopupAtReturnsAfterAClickAndTheOwnerHearsTheCommand) {
  popupAt(100, 80);
  ASSERT_TRUE(waitForPopups(1));
  const ShownPopup shown = shownPopups()[0];
  EXPECT_EQ(shown.type, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
  EXPECT_EQ(shown.bounds.x, 100);
  EXPECT_EQ(shown.bounds.y, 80);
  EXPECT_FALSE(closed.load());

  const Rect beta = rowSpot(0, 1);
  moveTo(beta.x, beta.y);
  ASSERT_TRUE(hotBecomes(0, 1));
  clickAt(beta.x, beta.y);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(answer.load(), 2);
  EXPECT_EQ(menu->getChosenCommand(), 2);
  EXPECT_EQ(commandsSeen(topHook), std::vector<std::int32_t>{2});
  EXPECT_TRUE(waitForPopups(0));
}

// The keys: Down skips the separator and the disabled item, Up wraps from
// the first item to the last, Right opens the sub-menu beside its entry
// with its first item hot, Enter there chooses.
TEST_F(PopupMenuX11Test, KeysWalkIntoTheSubMenuAndEnterChooses) {
  popupAt(100, 80);
  ASSERT_TRUE(waitForPopups(1));
  typeKey(XK_Up);
  ASSERT_TRUE(hotBecomes(0, 5));
  typeKey(XK_Down);
  ASSERT_TRUE(hotBecomes(0, 0));
  typeKey(XK_Down);
  typeKey(XK_Down);
  ASSERT_TRUE(hotBecomes(0, 4));
  typeKey(XK_Right);
  ASSERT_TRUE(waitForPopups(2));
  const std::vector<ShownPopup> shown = shownPopups();
  EXPECT_EQ(shown[1].bounds.x, shown[0].bounds.x + shown[0].bounds.width);
  EXPECT_EQ(shown[1].type, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
  ASSERT_TRUE(hotBecomes(1, 0));
  typeKey(XK_Down);
  ASSERT_TRUE(hotBecomes(1, 1));
  typeKey(XK_Return);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(answer.load(), 22);
  EXPECT_EQ(commandsSeen(topHook), std::vector<std::int32_t>{22});
}

// Home and End go to the ends; a letter goes to the next item starting
// with it, also from the last row round to the first.
TEST_F(PopupMenuX11Test, HomeEndAndLettersMoveTheHotItem) {
  popupAt(100, 80);
  ASSERT_TRUE(waitForPopups(1));
  typeKey(XK_End);
  ASSERT_TRUE(hotBecomes(0, 5));
  typeKey(XK_Home);
  ASSERT_TRUE(hotBecomes(0, 0));
  typeKey(XK_m);
  ASSERT_TRUE(hotBecomes(0, 4));
  typeKey(XK_b);
  ASSERT_TRUE(hotBecomes(0, 1));
  typeKey(XK_g);  // Gamma is disabled: nothing moves
  typeKey(XK_a);
  ASSERT_TRUE(hotBecomes(0, 0));
  typeKey(XK_Escape);
  ASSERT_TRUE(waitUntilClosed());
}

// Escape in a sub-menu closes only it; Escape in the menu, or a press
// outside the menus, closes without a command.
TEST_F(PopupMenuX11Test, EscapeAndAPressOutsideCloseWithoutACommand) {
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"Escape", [this] { typeKey(XK_Escape); }},
      {"a press over no window", [this] { clickAt(10, 460); }},
      {"a press over the owner", [this] { clickAt(TOP_BOUNDS.x + 20, TOP_BOUNDS.y + 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popupAt(100, 80);
    ASSERT_TRUE(waitForPopups(1));
    typeKey(XK_End);
    typeKey(XK_Up);
    ASSERT_TRUE(hotBecomes(0, 4));
    typeKey(XK_Right);
    ASSERT_TRUE(waitForPopups(2));
    typeKey(XK_Escape);
    ASSERT_TRUE(waitForPopups(1));
    EXPECT_FALSE(closed.load());
    c.close();
    ASSERT_TRUE(waitUntilClosed());
    EXPECT_EQ(answer.load(), PopupMenu::NO_COMMAND);
    EXPECT_TRUE(waitForPopups(0));
  }
  EXPECT_TRUE(commandsSeen(topHook).empty());
}

// Resting the pointer on the sub-menu's entry opens it; a release over an
// item only chooses after the pointer moved in the menu, so the release of
// the press that opened the menu under the pointer chooses nothing.
TEST_F(PopupMenuX11Test, HoverOpensTheSubMenuAndTheOpeningReleaseChoosesNothing) {
  moveTo(101, 81);
  press(3);
  popupAt(100, 80);
  ASSERT_TRUE(waitForPopups(1));
  release(3);
  ASSERT_TRUE(roundTrip());
  EXPECT_FALSE(closed.load());

  const Rect more = rowSpot(0, 4);
  moveTo(more.x, more.y);
  ASSERT_TRUE(waitForPopups(2));
  const Rect yankee = rowSpot(1, 1);
  moveTo(yankee.x, yankee.y);
  ASSERT_TRUE(hotBecomes(1, 1));
  clickAt(yankee.x, yankee.y, 3);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(answer.load(), 22);
}

// Near the right and bottom edges of the 640 x 480 screen the menu goes to
// the other side of the point, its sub-menu to the left of it; popupAbove
// puts the bottom edge at the point.
TEST_F(PopupMenuX11Test, StaysOnTheScreenNearItsEdges) {
  popupAt(630, 470);
  ASSERT_TRUE(waitForPopups(1));
  Rect bounds = shownPopups()[0].bounds;
  EXPECT_EQ(bounds.x + bounds.width, 630);
  EXPECT_EQ(bounds.y + bounds.height, 470);
  typeKey(XK_End);
  typeKey(XK_Up);
  typeKey(XK_Right);
  ASSERT_TRUE(waitForPopups(2));
  const Rect subBounds = shownPopups()[1].bounds;
  EXPECT_EQ(subBounds.x + subBounds.width, bounds.x);
  EXPECT_LE(subBounds.y + subBounds.height, 480);
  typeKey(XK_Escape);
  typeKey(XK_Escape);
  ASSERT_TRUE(waitUntilClosed());

  openAsync([this] { return menu->popupAbove(200, 300, top); });
  ASSERT_TRUE(waitForPopups(1));
  bounds = shownPopups()[0].bounds;
  EXPECT_EQ(bounds.x, 200);
  EXPECT_EQ(bounds.y + bounds.height, 300);
  typeKey(XK_Escape);
  ASSERT_TRUE(waitUntilClosed());
}

// When another program keeps the keyboard, the menu cannot take it: the
// layer tries again for a while, then the menu closes by itself without a
// command instead of staying open with nothing to close it.
TEST_F(PopupMenuX11Test, ARefusedGrabClosesTheMenu) {
  ASSERT_EQ(XGrabKeyboard(peer, DefaultRootWindow(peer), False, GrabModeAsync, GrabModeAsync,
                          CurrentTime),
            GrabSuccess);
  XSync(peer, False);
  popupAt(100, 80);
  ASSERT_TRUE(waitUntilClosed());
  EXPECT_EQ(answer.load(), PopupMenu::NO_COMMAND);
  XUngrabKeyboard(peer, CurrentTime);
  XSync(peer, False);
  EXPECT_TRUE(waitForPopups(0));
  EXPECT_TRUE(commandsSeen(topHook).empty());
}

}  // namespace
}  // namespace s::gui::test
