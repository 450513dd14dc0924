// The menu bar's bookkeeping without a display: commands through its items
// and drop-downs, its listeners, sizes as a box has them, the single-button
// fonts.
#include <gtest/gtest.h>

#include "GuiFixtures.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/MenuEx.h"
#include "s/gui/win/PopupMenu.h"

namespace s::gui::win {
namespace {

using menuitem::MenuItem;

// The bar holds a checked Help item (id 5) directly and a View menu with Zoom (7) plus a sub-menu
// with Deep (8), giving commands at two nesting depths.
class MenuBarRules : public ::testing::Test {
 protected:
  void SetUp() override {
    auto plain = thread::own(MenuItem::make(u"Help", 5));
    plain->setChecked(true);
    bar->addItem(*plain);
    auto item = thread::own(MenuItem::make(u"Zoom", 7));
    menu->addItem(*item);
    auto deep = thread::own(MenuItem::make(u"Deep", 8));
    sub->addItem(*deep);
    // The sub-menu is attached before the View menu joins the bar, so its command is already
    // reachable when the bar takes the menu.
    menu->addSubMenu(sub.get());
    menu->setTitle(u"View");
    bar->addMenu(menu.get());
  }
  thread::Owned<MenuEx> bar = thread::obtainOwned<MenuEx>();
  thread::Owned<PopupMenu> menu = thread::obtainOwned<PopupMenu>();
  thread::Owned<PopupMenu> sub = thread::obtainOwned<PopupMenu>();
};

TEST_F(MenuBarRules, CommandsPassThroughItemsAndDropDowns) {
  // Two titles: the plain Help item and the View menu.
  EXPECT_EQ(bar->getTitleCount(), 2);
  EXPECT_EQ(bar->getTitleText(1), u"View");
  for (const std::int32_t id : {5, 7, 8})
    EXPECT_TRUE(bar->hasCommand(id)) << id;
  EXPECT_FALSE(bar->hasCommand(9));
  EXPECT_FALSE(bar->hasCommand(-1));
  EXPECT_TRUE(bar->isChecked(5));
  // setChecked returns true once it finds id 8 two levels down, and the check shows on the
  // sub-menu itself.
  EXPECT_TRUE(bar->setChecked(8, true));
  EXPECT_TRUE(sub->isChecked(8));
  EXPECT_TRUE(bar->isChecked(8));
  EXPECT_TRUE(bar->setChecked(5, false));
  EXPECT_FALSE(bar->isChecked(5));
  // An unknown id reports false and changes nothing.
  EXPECT_FALSE(bar->setChecked(9, true));

  test::Recorder commands;
  bar->addCommandListener(&commands);
  // Registering the same listener twice still yields one event for one command.
  bar->addCommandListener(&commands);  // kept once
  bar->fireCommand(8);
  // getCommand keeps the id of the last command fired.
  EXPECT_EQ(bar->getCommand(), 8);
  ASSERT_EQ(commands.events.size(), 1u);
  EXPECT_EQ(commands.events[0].code, IMenuEx::COMMAND);
  bar->removeCommandListener(&commands);
  bar->fireCommand(5);
  EXPECT_EQ(commands.events.size(), 1u);
}

TEST_F(MenuBarRules, FixedAndPercentSizesAndInsetsAsABox) {
  auto parent = thread::obtainOwned<Box>();
  parent->setSize(300, 200);
  bar->setParent(parent.get());
  // The first and third insets (3 + 5 = 8) come off the width and the second and fourth (2 + 4 =
  // 6) off the height: 120 → 112 and 30 → 24.
  bar->setInsets(3, 2, 5, 4);
  bar->setFixedWidth(120, false);
  bar->setFixedHeight(30, false);
  EXPECT_EQ(bar->getPreferredWidth(), 120);
  EXPECT_EQ(bar->getPreferredClientWidth(), 112);
  EXPECT_EQ(bar->getPreferredHeight(), 30);
  EXPECT_EQ(bar->getPreferredClientHeight(), 24);
  // Percentages are taken of the parent's 300 by 200 size: 50% gives 150 and 10% gives 20; after
  // setSize the insets leave 142 by 14.
  bar->setWidthPercent(50, false);
  bar->setHeightPercent(10, false);
  EXPECT_EQ(bar->getPreferredWidth(), 150);
  EXPECT_EQ(bar->getPreferredHeight(), 20);
  bar->setSize(150, 20);
  EXPECT_EQ(bar->getClientWidth(), 142);
  EXPECT_EQ(bar->getClientHeight(), 14);
  // Detaches the bar before the parent's Owned goes out of scope.
  bar->setParent(nullptr);
}

TEST_F(MenuBarRules, ASingleButtonBarWritesInBold) {
  EXPECT_FALSE(bar->isSingleButton());
  // Single-button mode makes both the normal font and the hover font bold, and turning it off
  // drops bold from the normal font again.
  bar->setSingleButton(true);
  EXPECT_TRUE(bar->isSingleButton());
  EXPECT_TRUE(bar->getFont().isBold());
  EXPECT_TRUE(bar->getHoverFont().isBold());
  bar->setSingleButton(false);
  EXPECT_FALSE(bar->getFont().isBold());
}

}  // namespace
}  // namespace s::gui::win
