#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GuiFixtures.h"
#include "s/gui/win/Spacer.h"

namespace s::gui {
namespace {

using test::Leaf;
using test::Screen;

TEST(Sizing, ResizeWithinKeepsBetweenMinimumAndPreferred) {
  struct Row {
    std::int32_t minWidth, preferredWidth, offered, expected;
  };
  for (const Row& r : std::vector<Row>{{50, 200, 500, 200},
                                       {300, 200, 500, 300},
                                       {50, 200, 120, 120},
                                       {50, 200, 10, 50},
                                       {0, 0, 40, 0}}) {
    auto leaf = thread::own(Leaf::make(r.minWidth, 7, r.preferredWidth, 9));
    leaf->resizeWithin(r.offered, 0);
    EXPECT_EQ(leaf->getWidth(), r.expected) << r.minWidth << " " << r.preferredWidth;
    EXPECT_EQ(leaf->getHeight(), 7);
  }
}

// The box's outer sizes from the minimum and preferred client sizes that its
// layout computed, with insets, fixed sizes, percents, the floor and collapse.
TEST(Sizing, BoxSizesFollowTheirRules) {
  Screen screen;
  auto leaf = thread::own(Leaf::make(40, 20, 90, 30));
  auto box = screen.box(100, 100);
  box->add(leaf.get());
  box->setInsets(3, 4, 5, 6);
  box->doLayout();
  EXPECT_EQ(box->getMinWidth(), 48);
  EXPECT_EQ(box->getMinHeight(), 30);
  EXPECT_EQ(box->getPreferredWidth(), 98);
  EXPECT_EQ(box->getPreferredHeight(), 40);
  // Client sizes are the outer ones without the insets.
  EXPECT_EQ(box->getMinClientWidth(), 40);
  EXPECT_EQ(box->getMinClientHeight(), 20);
  EXPECT_EQ(box->getPreferredClientWidth(), 90);
  EXPECT_EQ(box->getPreferredClientHeight(), 30);
  EXPECT_EQ(box->getClientWidth(), 92);
  EXPECT_EQ(box->getClientHeight(), 90);

  box->setMinWidthFloor(70);
  EXPECT_EQ(box->getMinWidth(), 70);
  EXPECT_EQ(box->getMinClientWidth(), 62);
  box->setMinWidthFloor(10);
  EXPECT_EQ(box->getMinWidth(), 48);

  // A fixed width answers for both, whatever the children need.
  box->setFixedWidth(120, true);
  EXPECT_EQ(box->getMinWidth(), 120);
  EXPECT_EQ(box->getPreferredWidth(), 120);
  EXPECT_EQ(box->getPreferredClientWidth(), 112);
  box->setFixedWidth(30, true);
  EXPECT_EQ(box->getMinWidth(), 30);
  EXPECT_EQ(box->getPreferredWidth(), 30);

  box->setCollapsedWidth(true);
  box->setCollapsedHeight(true);
  EXPECT_EQ(box->getMinWidth(), 0);
  EXPECT_EQ(box->getMinHeight(), 0);
  EXPECT_EQ(box->getMinClientWidth(), 0);
  EXPECT_EQ(box->getMinClientHeight(), 0);
}

TEST(Sizing, PercentOfParentRoundsHalfAwayFromZero) {
  Screen screen;
  auto parent = screen.box(301, 99);
  auto child = thread::obtainOwned<win::Box>();
  parent->add(child.get());
  child->setWidthPercent(50, false);
  child->setHeightPercent(50, false);
  EXPECT_EQ(child->getPreferredWidth(), 151);  // 150.5
  EXPECT_EQ(child->getPreferredHeight(), 50);  // 49.5
  child->setHorizontalInsets(2, 3);
  EXPECT_EQ(child->getPreferredClientWidth(), 146);  // 150.5 − 5
  // A percent replaces a fixed size and the other way round.
  child->setFixedWidth(80, false);
  EXPECT_EQ(child->getPreferredWidth(), 80);
  child->fillParent();
  EXPECT_EQ(child->getPreferredWidth(), 301);
  EXPECT_EQ(child->getPreferredHeight(), 99);
}

TEST(Sizing, ClientSizeNeverNegative) {
  Screen screen;
  auto box = screen.box(10, 10);
  box->setInsets(8, 8, 8, 8);
  EXPECT_EQ(box->getClientWidth(), 0);
  EXPECT_EQ(box->getClientHeight(), 0);
  box->setClientWidth(30);
  EXPECT_EQ(box->getWidth(), 46);
  box->setClientHeight(-40);
  EXPECT_EQ(box->getHeight(), 0);
}

TEST(Sizing, SpacerSizes) {
  Screen screen;
  auto row = screen.box(200, 80);
  auto spacer = thread::obtainOwned<win::Spacer>();
  spacer->setMinSize(10, 12);
  spacer->setPreferredSize(30, 5);
  EXPECT_EQ(spacer->getMinWidth(), 10);
  EXPECT_EQ(spacer->getPreferredWidth(), 30);
  EXPECT_EQ(spacer->getPreferredHeight(), 12);  // never below the minimum

  row->add(spacer.get());
  spacer->setWidthPercent(33);
  EXPECT_EQ(spacer->getPreferredWidth(), 66);  // 200 × 33 / 100, truncated
  EXPECT_EQ(spacer->getPreferredClientWidth(), 66);
  spacer->setFixedWidth(25);
  EXPECT_EQ(spacer->getMinWidth(), 25);
  EXPECT_EQ(spacer->getPreferredWidth(), 25);

  // Turning it vertical moves the fixed size to the other axis; turning it
  // vertical again changes nothing.
  spacer->setVertical();
  spacer->setVertical();
  EXPECT_EQ(spacer->getMinHeight(), 25);
  // A vertical spacer in a row takes no width.
  EXPECT_EQ(spacer->getMinWidth(), 0);
  EXPECT_EQ(spacer->getPreferredWidth(), 0);
  EXPECT_EQ(spacer->getMinClientWidth(), 0);
  row->useColumnLayout();
  EXPECT_EQ(spacer->getMinWidth(), 10);
  spacer->setHorizontal();
  EXPECT_EQ(spacer->getMinWidth(), 25);
  // A horizontal spacer in a column takes no height.
  EXPECT_EQ(spacer->getMinHeight(), 0);
  EXPECT_EQ(spacer->getPreferredHeight(), 0);

  // Size hints set the spacer's size and its minimum and preferred width.
  row->useRowLayout();
  spacer->setWidthPercent(-1);
  spacer->setWidth(44);
  EXPECT_EQ(spacer->getWidth(), 44);
  EXPECT_EQ(spacer->getMinWidth(), 44);
  EXPECT_EQ(spacer->getPreferredWidth(), 44);
}

// A spacer of fixed width keeps two buttons apart in a row.
TEST(Sizing, SpacerInARow) {
  Screen screen;
  auto left = thread::own(Leaf::make(20, 10, 20, 10));
  auto right = thread::own(Leaf::make(20, 10, 20, 10));
  auto gap = thread::obtainOwned<win::Spacer>();
  auto row = screen.box(200, 10);
  gap->setFixedWidth(15);
  row->add(left.get());
  row->add(gap.get());
  row->add(right.get());
  row->doLayout();
  EXPECT_EQ(right->getX(), 35);
  EXPECT_EQ(row->getMinClientWidth(), 55);
}

}  // namespace
// A tree computes its sizes before it has any native window, and keeps
// them once it is realised: a window can be sized before it is shown.
TEST(Sizing, TreesLayOutBeforeTheyAreRealised) {
  Screen screen;
  auto column = thread::obtainOwned<win::Box>();
  auto wide = thread::obtainOwned<win::Box>();
  auto tall = thread::obtainOwned<win::Box>();
  column->useColumnLayout();
  column->setVerticalGap(4);
  column->setInsets(2, 3, 2, 3);
  wide->setFixedWidth(120, false);
  wide->setFixedHeight(20, false);
  tall->setFixedWidth(40, false);
  tall->setFixedHeight(50, false);
  column->add(wide.get());
  column->add(tall.get());
  EXPECT_EQ(column->getNativeWindow(), nullptr);
  EXPECT_EQ(column->getPreferredWidth(), 2 + 120 + 2);
  EXPECT_EQ(column->getPreferredHeight(), 3 + 20 + 4 + 50 + 3);

  column->setParent(screen.root.get());
  ASSERT_NE(column->getNativeWindow(), nullptr);
  column->doLayout();
  EXPECT_EQ(column->getPreferredWidth(), 2 + 120 + 2);
  EXPECT_EQ(column->getPreferredHeight(), 3 + 20 + 4 + 50 + 3);
  column->remove(wide.get());
  column->remove(tall.get());
}

}  // namespace s::gui
