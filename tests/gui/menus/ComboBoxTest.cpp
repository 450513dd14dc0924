// The combo box's rules without a display: selecting, the index rules of
// inserting, removing and deleting, items following their localizer, and
// where the list scrolls to when it opens.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "GuiFixtures.h"
#include "s/gui/combobox/ComboBoxItem.h"
#include "s/gui/win/ComboBox.h"
#include "s/gui/win/combobox/DropList.h"

namespace s::gui::win {
namespace {

using gui::combobox::ComboBoxItem;

class ComboBoxRules : public ::testing::Test {
 protected:
  void fill(int count) {
    for (int i = 0; i < count; ++i) {
      box->addItem(ComboBoxItem::make(u"item " + std::u16string(1, u'0' + i), 10 * i));
    }
  }
  thread::Owned<ComboBox> box = thread::obtainOwned<ComboBox>();
  test::Recorder told;
};

TEST_F(ComboBoxRules, AnIndexOutsideSelectsTheFirstItemAndTellsOnce) {
  fill(3);
  box->addSelectionListener(&told);
  box->selectIndex(7, true);
  EXPECT_EQ(box->getSelectedIndex(), 0);
  EXPECT_EQ(box->getPreviousIndex(), -1);
  ASSERT_EQ(told.events.size(), 1u);
  EXPECT_EQ(told.events[0].code, IComboBox::SELECTION_CHANGED);
  EXPECT_EQ(told.events[0].source, static_cast<base::IObject*>(box.get()));

  box->selectIndex(-3, true);  // also 0: unchanged, nobody told
  box->selectIndex(2, false);  // quiet
  EXPECT_EQ(told.events.size(), 1u);
  EXPECT_EQ(box->getSelectedIndex(), 2);
  EXPECT_EQ(box->getPreviousIndex(), 0);
  EXPECT_EQ(box->getSelectedItem(), box->getItem(2));
  EXPECT_EQ(box->getPreviousItem(), box->getItem(0));

  box->selectValue(10, true);
  EXPECT_EQ(box->getSelectedIndex(), 1);
  box->selectValue(55, true);  // no such value: nothing
  EXPECT_EQ(box->getSelectedIndex(), 1);
  EXPECT_EQ(told.events.size(), 2u);
}

// Five items, item 1 selected before item 3: previous 1, selected 3.
TEST_F(ComboBoxRules, InsertingAndRemovingMoveTheIndices) {
  struct Case {
    const char* change;
    int at;
    int selected, previous;
    int told;  // selection listeners told
  };
  const Case cases[] = {
      {"insert", 0, 4, 2, 0},   {"insert", 1, 4, 2, 0}, {"insert", 2, 4, 1, 0},
      {"insert", 3, 4, 1, 0},   {"insert", 4, 3, 1, 0}, {"insert", 5, 3, 1, 0},
      {"remove", 0, 2, 0, 0},   {"remove", 1, 2, 1, 0}, {"remove", 2, 2, 1, 0},
      {"remove", 3, -1, -1, 1}, {"remove", 4, 3, 1, 0}, {"removeAt", 3, -1, -1, 0},
      {"removeAt", 0, 2, 0, 0}, {"delete", 2, 0, 2, 0}, {"delete", 3, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.change) + " at " + std::to_string(c.at));
    auto combo = thread::obtainOwned<ComboBox>();
    for (int i = 0; i < 5; ++i)
      combo->addItem(ComboBoxItem::make(u"x", i));
    combo->selectIndex(1, false);
    combo->selectIndex(3, false);
    test::Recorder listener;
    combo->addSelectionListener(&listener);
    ComboBoxItem* other = nullptr;
    const std::string change = c.change;
    if (change == "insert") {
      combo->insertItem(c.at, ComboBoxItem::make(u"new", 99));
    } else if (change == "remove") {
      other = combo->getItem(c.at);
      combo->removeItem(other);
      EXPECT_EQ(combo->getItemCount(), 4);
    } else if (change == "removeAt") {
      other = combo->getItem(c.at);
      combo->removeItemAt(c.at);
    } else {
      combo->deleteItemAt(c.at);
      EXPECT_EQ(combo->getItemCount(), 4);
    }
    EXPECT_EQ(combo->getSelectedIndex(), c.selected);
    EXPECT_EQ(combo->getPreviousIndex(), c.previous);
    EXPECT_EQ(static_cast<int>(listener.events.size()), c.told);
    if (other != nullptr) other->recycle();  // removed items come back to the caller
  }
}

// Deleting with the selection on another item first selects the first item
// quietly; deleting by value takes the first item with it.
TEST_F(ComboBoxRules, DeletingElsewhereSelectsTheFirstItemQuietly) {
  fill(4);
  box->addSelectionListener(&told);
  box->selectIndex(3, false);
  box->deleteItemAt(1);
  EXPECT_EQ(box->getItemCount(), 3);
  EXPECT_EQ(box->getSelectedIndex(), 0);
  EXPECT_EQ(box->getPreviousIndex(), 2);  // item 3 before the deletion
  EXPECT_TRUE(told.events.empty());

  box->deleteItemByValue(30);
  EXPECT_EQ(box->getItemCount(), 2);
  EXPECT_EQ(box->getItem(1)->getValue(), 20);
  box->deleteItemByValue(77);
  EXPECT_EQ(box->getItemCount(), 2);
}

TEST(ComboBoxItems, ClearAndLanguageChanges) {
  auto texts = test::titleLocalizer();  // 100: Tintery / Tintery-Werk
  ASSERT_NE(texts, nullptr);
  auto other = test::titleLocalizer();
  auto item = thread::own(ComboBoxItem::make(u"literal", 5));
  item->setListStyle(8);
  item->setBoxStyle(1);
  item->setFaceName(u"DejaVu Serif");
  item->clear();
  EXPECT_EQ(item->getTextId(), -1);
  EXPECT_EQ(item->getText(), u"");
  EXPECT_EQ(item->getValue(), 0);
  EXPECT_EQ(item->getListStyle(), 0);
  EXPECT_EQ(item->getBoxStyle(), 0);
  EXPECT_EQ(item->getFaceName(), u"");
  EXPECT_EQ(item->getLocalizer(), nullptr);

  item->setTextId(100);
  item->setLocalizer(texts.get());
  EXPECT_EQ(item->getText(), u"Tintery");
  texts->setLanguage(u"German");
  EXPECT_EQ(item->getText(), u"Tintery-Werk");
  // Events from anyone else change nothing.
  item->setText(u"kept");
  item->onEvent(other.get(), lang::Localizer::LANGUAGE_CHANGED);
  EXPECT_EQ(item->getText(), u"kept");
  item->onEvent(texts.get(), lang::Localizer::LANGUAGE_CHANGED);
  EXPECT_EQ(item->getText(), u"Tintery-Werk");
  item->clear();
}

TEST(DropListScrolling, TheListOpensAtTheOldTopOrWithTheSelectionInTheMiddle) {
  struct Case {
    int previousTop, selection, rows, count, expected;
  };
  const Case cases[] = {
      {0, 5, 10, 40, 0},    // within a page below the old top: kept
      {8, 5, 10, 40, 5},    // within a page above it: the selection
      {0, 25, 10, 40, 20},  // far: the selection in the middle
      {30, 2, 10, 40, 0},   // far, near the start: from 0
      {0, 39, 10, 40, 30},  // far, near the end: the last page
      {0, 12, 3, 40, 12},   // three rows: the selection on top
      {0, 35, 30, 40, 10},  // a long list: no further than the last page
      {4, -1, 10, 40, 4},   // nothing selected: the old top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combobox::scrolledTop(c.previousTop, c.selection, c.rows, c.count), c.expected)
        << c.previousTop << " " << c.selection << " " << c.rows << " " << c.count;
  }
}

// Measures text as 7 pixels a character (9 in bold, 10 in the face
// "Wide"), 14 high.
class FixedMeasure final : public IDrawContext {
 public:
  std::int32_t getWidth() const override { return 0; }
  std::int32_t getHeight() const override { return 0; }
  void fillRect(const native::Rect&, native::Color) override {}
  void drawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, native::Color) override {}
  void drawFrame(const native::Rect&, native::Color) override {}
  void fillPolygon(std::span<const Point>, native::Color) override {}
  void drawPolygon(std::span<const Point>, native::Color) override {}
  TextSize measureText(std::u16string_view text, const Font& font) override {
    const std::int32_t each = font.getFaceName() == u"Wide" ? 10 : (font.isBold() ? 9 : 7);
    return {static_cast<std::int32_t>(text.size()) * each, 14};
  }
  void drawText(std::u16string_view, std::int32_t, std::int32_t, const Font&) override {}
  void drawText(std::u16string_view, const native::Rect&, const Font&, std::int32_t) override {}
  void setClip(const native::Rect&) override {}
  void clearClip() override {}
  void translate(std::int32_t, std::int32_t) override {}
  void clipTo(const native::Rect&) override {}
  void save() override {}
  void restore() override {}
  void drawImage(image::IBufferedImage&, std::int32_t, std::int32_t) override {}
};

// The list is as wide as its widest text (bold for styled items) plus a
// "0", a scroll bar past 30 items and 10 pixels with headers, at least as
// wide as the box; its rows are 6 pixels lower than the box, at least a
// line high.
TEST(ComboBoxList, WidthAndRowHeightFollowTheItems) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::u16string, std::int32_t>> items;  // text, list style
    std::int32_t boxWidth;
    std::int32_t expected;
  };
  std::vector<std::pair<std::u16string, std::int32_t>> many(31, {u"a", 0});
  const Case cases[] = {
      {"plain", {{u"ab", 0}, {u"abcd", 0}}, 20, 4 * 7 + 7},
      {"no narrower than the box", {{u"ab", 0}}, 100, 100},
      {"a styled item measured bold", {{u"abcd", 2}}, 20, 4 * 9 + 7},
      {"headers add room", {{u"abcd", 0}, {u"abc", 8}}, 20, 4 * 7 + 7 + 10},
      {"separators have no text", {{u"ab", 0}, {u"abcdefgh", 16}}, 20, 2 * 7 + 7},
      {"a scroll bar past thirty items", many, 10, 7 + 7 + 17},
  };
  FixedMeasure dc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto combo = thread::obtainOwned<ComboBox>();
    for (const auto& [text, style] : c.items) {
      ComboBoxItem* item = ComboBoxItem::make(text, 0);
      item->setListStyle(style);
      combo->addItem(item);
    }
    combo->setSize(c.boxWidth, 30);
    EXPECT_EQ(combo->listWidth(dc), c.expected);
    EXPECT_EQ(combo->listRowHeight(dc), 24);
    combo->setSize(c.boxWidth, 12);
    EXPECT_EQ(combo->listRowHeight(dc), 14);
  }
}

// With the font preview on, each item is measured in the face it names.
TEST(ComboBoxList, ThePreviewMeasuresItemsInTheirOwnFaces) {
  FixedMeasure dc;
  auto combo = thread::obtainOwned<ComboBox>();
  ComboBoxItem* wide = ComboBoxItem::make(u"abcd", 0);
  wide->setFaceName(u"Wide");
  combo->addItem(wide);
  combo->addItem(ComboBoxItem::make(u"abcde", 1));
  combo->setSize(10, 30);
  EXPECT_EQ(combo->listWidth(dc), 5 * 7 + 7);
  combo->setItemFontPreview(true);
  EXPECT_TRUE(combo->isItemFontPreview());
  EXPECT_EQ(combo->listWidth(dc), 4 * 10 + 7);
}

}  // namespace
}  // namespace s::gui::win
