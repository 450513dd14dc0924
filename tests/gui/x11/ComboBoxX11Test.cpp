// The combo box's list on a virtual server: where it opens, choosing with
// the keys, the wheel and letters, closing without a choice, and the scroll
// position it keeps.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>

#include "s/gui/combobox/ComboBoxItem.h"
#include "s/gui/win/ComboBox.h"

#include "MenuFixture.h"

#include <X11/keysym.h>

namespace s::gui::test {
namespace {

using gui::combobox::ComboBoxItem;
using native::Rect;
using win::ComboBox;

class ComboBoxX11Test : public MenuX11Test {
 protected:
  static constexpr Rect BOX{20, 40, 150, 24};

  void SetUp() override {
    MenuX11Test::SetUp();
    moveTo(600, 450);
    onUi([&] {
      for (const char16_t* text : {u"Apple", u"Banana", u"Cherry", u"Date", u"Elder"}) {
        box->addItem(ComboBoxItem::make(text, static_cast<std::int32_t>(box->getItemCount())));
      }
      box->selectIndex(0, false);
      box->addSelectionListener(&selections);
      box->setParent(root.get());
      box->setBounds(BOX.x, BOX.y, BOX.width, BOX.height);
    });
  }
  void TearDown() override {
    if (!shownPopups().empty()) typeKey(XK_Escape);
    waitForPopups(0);
    onUi([&] { box->setParent(nullptr); });
    box.reset();
    MenuX11Test::TearDown();
  }

  // Presses on the box; the list opens and the thread waits in it.
  void openList() {
    Rect spot;
    onUi([&] { spot = {box->getScreenX() + 10, box->getScreenY() + 10, 0, 0}; });
    moveTo(spot.x, spot.y);
    press(1);
    release(1);
  }
  std::int32_t selected() {
    std::int32_t index = -2;
    onUi([&] { index = box->getSelectedIndex(); });
    return index;
  }
  std::int32_t highlighted() {
    std::int32_t row = -2;
    onUi([&] { row = box->list() != nullptr ? box->list()->highlighted() : -2; });
    return row;
  }

  thread::Owned<ComboBox> box = thread::obtainOwned<ComboBox>();
  EventLog selections;
};

// The list opens under the box as a drop-down at least as wide as the box;
// Down twice and Enter choose Cherry and tell the listeners once.
TEST_F(ComboBoxX11Test, OpensBelowAndTheKeysChoose) {
  openList();
  ASSERT_TRUE(waitForPopups(1));
  const ShownPopup list = shownPopups()[0];
  EXPECT_EQ(list.type, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU");
  EXPECT_EQ(list.bounds.x, TOP_BOUNDS.x + BOX.x);
  EXPECT_EQ(list.bounds.y, TOP_BOUNDS.y + BOX.y + BOX.height);
  EXPECT_GE(list.bounds.width, BOX.width);
  EXPECT_EQ(highlighted(), 0);
  typeKey(XK_Down);
  typeKey(XK_Down);
  ASSERT_TRUE(waitUntil([&] { return highlighted() == 2; }));
  typeKey(XK_Return);
  ASSERT_TRUE(waitForPopups(0));
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections.last(), IComboBox::SELECTION_CHANGED);
}

// The wheel moves the highlight (towards the user: down), End and Home go
// to the ends, a letter to the next item starting with it; Escape closes
// without a change and tells nobody; choosing the selected item again tells
// nobody either.
TEST_F(ComboBoxX11Test, WheelLettersAndEscape) {
  openList();
  ASSERT_TRUE(waitForPopups(1));
  // Over the list's first row; the wheel then turns without the pointer
  // moving (a move would take the highlight back under the pointer).
  moveTo(TOP_BOUNDS.x + BOX.x + 10, TOP_BOUNDS.y + BOX.y + BOX.height + 5);
  for (int button : {5, 5}) {
    press(button);
    release(button);
  }
  ASSERT_TRUE(waitUntil([&] { return highlighted() == 2; }));
  press(4);
  release(4);
  ASSERT_TRUE(waitUntil([&] { return highlighted() == 1; }));
  typeKey(XK_End);
  ASSERT_TRUE(waitUntil([&] { return highlighted() == 4; }));
  typeKey(XK_d);
  ASSERT_TRUE(waitUntil([&] { return highlighted() == 3; }));
  typeKey(XK_Escape);
  ASSERT_TRUE(waitForPopups(0));
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(selections.size(), 0u);

  openList();
  ASSERT_TRUE(waitForPopups(1));
  typeKey(XK_Return);  // Apple, already selected
  ASSERT_TRUE(waitForPopups(0));
  EXPECT_EQ(selections.size(), 0u);

  openList();
  ASSERT_TRUE(waitForPopups(1));
  typeKey(XK_b);
  typeKey(XK_Return);
  ASSERT_TRUE(waitForPopups(0));
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(selections.size(), 1u);
}

// Near the bottom of the screen the list opens above the box; a click
// outside closes it without a choice.
TEST_F(ComboBoxX11Test, OpensAboveNearTheBottomOfTheScreen) {
  onUi([&] { top->setBounds({40, 380, 320, 100}); });
  ASSERT_TRUE(waitUntil([&] { return geometry(xid(top)).y == 380; }));
  onUi([&] { box->setBounds(BOX.x, 60, BOX.width, BOX.height); });
  openList();
  ASSERT_TRUE(waitForPopups(1));
  const ShownPopup list = shownPopups()[0];
  EXPECT_EQ(list.bounds.y + list.bounds.height, 380 + 60);
  EXPECT_GE(list.bounds.y, 0);
  clickAt(600, 20);
  ASSERT_TRUE(waitForPopups(0));
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(selections.size(), 0u);
}

// With more items than the list shows, a selection far from the list's
// old top opens in the middle of the list; one less than a page from it
// keeps the old top, or becomes the top when above it. The top is kept
// when the list closes.
TEST_F(ComboBoxX11Test, ALongListScrollsToTheSelectionAndKeepsItsTop) {
  onUi([&] {
    for (int i = 0; i < 60; ++i)
      box->addItem(ComboBoxItem::make(u"More " + std::u16string(1, u'A' + i % 26), 100 + i));
  });
  constexpr std::int32_t ROWS = win::combobox::DropList::MAX_ROWS;
  struct Step {
    std::int32_t selection, top;
  };
  const Step steps[] = {{40, 40 - ROWS / 2}, {30, 40 - ROWS / 2}, {10, 10}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.selection);
    onUi([&] { box->selectIndex(step.selection, false); });
    openList();
    ASSERT_TRUE(waitForPopups(1));
    std::int32_t rows = 0;
    onUi([&] { rows = box->list()->visibleRows(); });
    EXPECT_EQ(rows, ROWS);
    typeKey(XK_Escape);
    ASSERT_TRUE(waitForPopups(0));
    std::int32_t top = -1;
    onUi([&] { top = box->getListTop(); });
    EXPECT_EQ(top, step.top);
  }
}

// The list draws items from their style bits: a dark header band with its
// top corners rounded off, the selection filled with the highlight colour,
// separators as lines inset 2 and 7 pixels; the keys pass over headers and
// separators.
TEST_F(ComboBoxX11Test, ItemsAreDrawnFromTheirStylesAndKeysSkipHeadersAndSeparators) {
  onUi([&] {
    while (box->getItemCount() > 0)
      box->deleteItemAt(0);
    const std::pair<const char16_t*, std::int32_t> items[] = {
        {u"Fruit", gui::combobox::LIST_HEADER},     {u"Apple", 0},
        {u"", gui::combobox::LIST_SEPARATOR},       {u"Banana", gui::combobox::LIST_GREY},
        {u"", gui::combobox::LIST_LIGHT_SEPARATOR}, {u"Cherry", 0}};
    for (const auto& [text, style] : items) {
      ComboBoxItem* item = ComboBoxItem::make(text, box->getItemCount());
      item->setListStyle(style);
      box->addItem(item);
    }
    box->selectIndex(1, false);
  });
  openList();
  ASSERT_TRUE(waitForPopups(1));
  const ShownPopup list = shownPopups()[0];
  constexpr int FRAME = win::combobox::DropList::FRAME;
  const int rowHeight = (list.bounds.height - 2 * FRAME) / 6;
  const auto middle = [&](int row) { return FRAME + row * rowHeight + rowHeight / 2; };
  // Painting has reached the server once the highlight is there.
  ASSERT_TRUE(
      waitUntil([&] { return pixel(list.window, list.bounds.width - 5, middle(1)) == 0x0078D7; }));
  EXPECT_EQ(pixel(list.window, FRAME + 3, middle(0)), 0x555555u);
  EXPECT_EQ(pixel(list.window, FRAME, FRAME), 0xFFFFFFu);
  EXPECT_EQ(pixel(list.window, FRAME + ComboBox::SEPARATOR_INSET, middle(2)), 0xAAAAAAu);
  EXPECT_EQ(pixel(list.window, FRAME + ComboBox::SEPARATOR_INSET - 1, middle(2)), 0xFFFFFFu);
  EXPECT_EQ(pixel(list.window, FRAME + ComboBox::LIGHT_SEPARATOR_INSET, middle(4)), 0xEEEEEEu);
  EXPECT_EQ(pixel(list.window, FRAME + ComboBox::LIGHT_SEPARATOR_INSET - 1, middle(4)), 0xFFFFFFu);
  EXPECT_EQ(pixel(list.window, list.bounds.width - 5, middle(3)), 0xFFFFFFu);

  typeKey(XK_Down);
  ASSERT_TRUE(waitUntil([&] { return highlighted() == 3; }));
  typeKey(XK_Down);
  ASSERT_TRUE(waitUntil([&] { return highlighted() == 5; }));
  typeKey(XK_Home);
  ASSERT_TRUE(waitUntil([&] { return highlighted() == 1; }));
  typeKey(XK_Escape);
  ASSERT_TRUE(waitForPopups(0));
}

}  // namespace
}  // namespace s::gui::test
