// Pop-up menus without a display: lookups over items and sub-menus, texts
// by id across language changes, and a whole showing on the headless layer.
#include <gtest/gtest.h>

#include <string>

#include "GuiFixtures.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/native/headless/HeadlessWindow.h"
#include "s/gui/win/PopupMenu.h"

namespace s::gui::win {
namespace {

using menuitem::MenuItem;

// The commands a menu's owner window hears.
class CommandHook final : public native::IMessageHook {
 public:
  bool beforeDefault(native::NativeMessage& message) override {
    if (message.kind == native::MessageKind::Command) commands.push_back(message.code);
    return false;
  }
  void afterDefault(native::NativeMessage&) override {}
  std::vector<std::int32_t> commands;
};

void add(PopupMenu& menu, std::u16string_view text, std::int32_t id, std::int32_t tag = 0) {
  auto item = thread::own(MenuItem::make(text, id));
  item->setTag(tag);
  menu.addItem(*item);
}

// top: a (1, tag 7), [first: b (2), [deep: c (5, tag 9)], d (6)],
//      [second: e (5, tag 9), f (3)], g (6)
class PopupMenuLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    add(*top, u"a", 1, 7);
    first->setTitle(u"first");
    add(*first, u"b", 2);
    deep->setTitle(u"deep");
    add(*deep, u"c", 5, 9);
    first->addSubMenu(deep.get());
    add(*first, u"d", 6);
    top->addSubMenu(first.get());
    second->setTitle(u"second");
    add(*second, u"e", 5, 9);
    add(*second, u"f", 3);
    top->addSubMenu(second.get());
    add(*top, u"g", 6);
  }
  thread::Owned<PopupMenu> top = thread::obtainOwned<PopupMenu>();
  thread::Owned<PopupMenu> first = thread::obtainOwned<PopupMenu>();
  thread::Owned<PopupMenu> deep = thread::obtainOwned<PopupMenu>();
  thread::Owned<PopupMenu> second = thread::obtainOwned<PopupMenu>();
};

// Own items first, then the sub-menus in order, each searched depth first.
TEST_F(PopupMenuLookup, FindsOwnItemsFirstThenSubMenusDepthFirst) {
  struct Case {
    std::int32_t id;
    const char16_t* text;  // null: not found
  };
  const Case byId[] = {{1, u"a"}, {6, u"g"},    {5, u"c"},    {3, u"f"},
                       {2, u"b"}, {4, nullptr}, {-1, nullptr}};
  for (const Case& c : byId) {
    SCOPED_TRACE(c.id);
    auto found = thread::obtainOwned<MenuItem>();
    const bool hit = top->findItem(c.id, *found);
    EXPECT_EQ(hit, c.text != nullptr);
    EXPECT_EQ(top->hasCommand(c.id), c.text != nullptr);
    if (hit) {
      EXPECT_EQ(found->getText(), c.text);
    }
  }
  const Case byTag[] = {{7, u"a"}, {9, u"c"}, {8, nullptr}};
  for (const Case& c : byTag) {
    SCOPED_TRACE(c.id);
    auto found = thread::obtainOwned<MenuItem>();
    EXPECT_EQ(top->findItemByTag(c.id, *found), c.text != nullptr);
    if (c.text != nullptr) {
      EXPECT_EQ(found->getText(), c.text);
    }
  }
}

// Checking and enabling act on the item the lookup finds and say whether
// there was one.
TEST_F(PopupMenuLookup, CheckAndEnableTheItemFoundAndReportIt) {
  EXPECT_TRUE(top->setChecked(5, true));
  EXPECT_TRUE(deep->isChecked(5));
  EXPECT_FALSE(second->isChecked(5));
  EXPECT_TRUE(top->isChecked(5));
  EXPECT_FALSE(top->setChecked(42, true));
  EXPECT_FALSE(top->isChecked(42));

  EXPECT_TRUE(top->enable(3, false));
  EXPECT_FALSE(second->isEnabled(3));
  EXPECT_FALSE(top->enable(42, false));
  top->enableSubMenu(second.get(), false);
  EXPECT_FALSE(top->entries()[2].isSelectable());
  EXPECT_TRUE(top->entries()[1].isSelectable());
}

TEST_F(PopupMenuLookup, InsertedItemsGoWhereAskedOrAtTheEnd) {
  auto item = thread::own(MenuItem::make(u"x", 40));
  top->insertItem(1, *item);
  item->setText(u"y");
  top->insertItem(99, *item);
  ASSERT_EQ(top->getEntryCount(), 6);
  EXPECT_EQ(top->entries()[1].text, u"x");
  EXPECT_EQ(top->entries()[5].text, u"y");
  auto separator = thread::own(MenuItem::makeSeparator());
  top->insertItem(0, *separator);
  EXPECT_EQ(top->entries()[0].kind, MenuEntry::Kind::SEPARATOR);
  EXPECT_FALSE(top->entries()[0].isSelectable());
}

// Texts by id follow the language in place: the same entries, new texts,
// the sub-menu's title too; literal texts stay.
TEST(PopupMenuTexts, ALanguageChangeFetchesTextsByIdAgain) {
  auto texts = test::titleLocalizer();  // 100: Tintery / Tintery-Werk
  ASSERT_NE(texts, nullptr);
  auto menu = thread::obtainOwned<PopupMenu>();
  auto sub = thread::obtainOwned<PopupMenu>();
  auto byId = thread::own(MenuItem::make(nullptr, 100, 1));
  auto literal = thread::own(MenuItem::make(u"Plain", 2));
  menu->addItem(*byId);
  menu->addItem(*literal);
  sub->setLocalizer(texts.get());
  sub->setTitleId(100);
  menu->addSubMenu(sub.get());
  menu->setLocalizer(texts.get());
  EXPECT_EQ(menu->entries()[0].text, u"Tintery");
  EXPECT_EQ(sub->getTitle(), u"Tintery");

  texts->setLanguage(u"German");
  ASSERT_EQ(menu->getEntryCount(), 3);
  EXPECT_EQ(menu->entries()[0].text, u"Tintery-Werk");
  EXPECT_EQ(menu->entries()[1].text, u"Plain");
  EXPECT_EQ(sub->getTitle(), u"Tintery-Werk");
  menu->setLocalizer(nullptr);
  sub->setLocalizer(nullptr);
}

// On the headless layer: popupAt runs the thread's queued work until the
// menu closes; the keys (Down over a disabled item, Enter) choose, the
// owner hears the command, and the pop-up is typed as a menu of its own.
TEST(PopupMenuShowing, PopupAtReturnsTheChoiceAndTellsTheOwner) {
  // Hooks outlive the thread, which tells them Detached as it ends.
  CommandHook owner;
  native::headless::HeadlessDisplay display;
  native::headless::HeadlessUiThread ui(display);
  native::INativeWindow* window = ui.createWindow({0, 0, 200, 100}, &owner);
  auto menu = thread::obtainOwned<PopupMenu>();
  add(*menu, u"one", 11);
  add(*menu, u"two", 12);
  add(*menu, u"three", 13);
  menu->enable(12, false);
  native::PopupType type = native::PopupType::DropDownMenu;
  ui.post([&] {
    ASSERT_FALSE(display.popupStack().empty());
    type = display.popupStack().back()->popupType();
    display.keyDown(nullptr, native::KEY_DOWN);
    display.keyDown(nullptr, native::KEY_DOWN);
    display.keyDown(nullptr, native::KEY_RETURN);
  });
  EXPECT_EQ(menu->popupAt(50, 40, window), 13);
  EXPECT_EQ(type, native::PopupType::PopupMenu);
  EXPECT_EQ(owner.commands, std::vector<std::int32_t>{13});
  EXPECT_TRUE(display.popupStack().empty());
  EXPECT_FALSE(menu->isOpen());

  // Escape: no command.
  ui.post([&] { display.keyDown(nullptr, native::KEY_ESCAPE); });
  EXPECT_EQ(menu->popupAt(50, 40, window), PopupMenu::NO_COMMAND);
  EXPECT_EQ(owner.commands.size(), 1u);
}

}  // namespace
}  // namespace s::gui::win
