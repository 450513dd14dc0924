#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "GuiFixtures.h"
#include "s/gui/layout/LayoutManagers.h"

namespace s::gui {
namespace {

using native::Rect;
using native::headless::Op;
using test::Leaf;
using test::Screen;

struct Child {
  std::int32_t minWidth, minHeight, preferredWidth, preferredHeight;
  bool hidden = false;
};

struct Case {
  std::string name;
  std::int32_t kind;
  std::int32_t clientWidth, clientHeight;
  std::int32_t horizontalAlign, verticalAlign, horizontalGap, verticalGap;
  std::vector<Child> children;
  std::vector<Rect> expected;  // child bounds in the box's client area
  layout::LayoutSizes sizes;   // minimum and preferred client size
};

// Test names and messages show a case by its name.
void PrintTo(const Case& value, std::ostream* out) {
  *out << value.name;
}

// A box of the case's layout kind and client size, attached to a window,
// holding the case's children.
struct Laid {
  Laid(Screen& screen, const Case& c) {
    for (const Child& child : c.children) {
      leaves.push_back(thread::own(Leaf::make(child.minWidth, child.minHeight, child.preferredWidth,
                                              child.preferredHeight)));
    }
    box = screen.box(c.clientWidth, c.clientHeight);
    switch (c.kind) {
      case IBox::COLUMN:
        box->useColumnLayout();
        break;
      case IBox::FLOW:
        box->useFlowLayout();
        break;
      case IBox::PILE:
        box->usePileLayout();
        break;
      default:
        box->useRowLayout();
        break;
    }
    if (c.horizontalAlign == 1) box->alignCenter();
    if (c.horizontalAlign == 2) box->alignRight();
    if (c.verticalAlign == 1) box->alignMiddle();
    if (c.verticalAlign == 2) box->alignBottom();
    box->setHorizontalGap(c.horizontalGap);
    box->setVerticalGap(c.verticalGap);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      box->add(leaves[i].get());
      if (c.children[i].hidden) leaves[i]->setVisible(false, false);
    }
    box->doLayout();
  }
  Rect bounds(std::size_t i) const {
    const Leaf& leaf = *leaves[i];
    return {leaf.getX(), leaf.getY(), leaf.getWidth(), leaf.getHeight()};
  }

  std::vector<thread::Owned<Leaf>> leaves;
  thread::Owned<win::Box> box;
};

const Rect HIDDEN{win::HIDDEN_X, win::HIDDEN_Y, 0, 0};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // Column: a gap follows a child only when it has height; none at the end.
      {"ColumnGapSkipsEmptyChild",
       IBox::COLUMN,
       100,
       55,
       0,
       0,
       0,
       5,
       {{10, 20, 10, 20}, {10, 0, 10, 0}, {10, 30, 10, 30}},
       {{0, 0, 10, 20}, {0, 25, 10, 0}, {0, 25, 10, 30}},
       {10, 55, 10, 55}},
      {"ColumnEndsWithoutGapAfterEmptyLast",
       IBox::COLUMN,
       100,
       20,
       0,
       0,
       0,
       5,
       {{10, 20, 10, 20}, {10, 0, 10, 0}},
       {{0, 0, 10, 20}, {0, 25, 10, 0}},
       {10, 20, 10, 20}},
      // Extra height 20 over a preferred surplus of 40: each grows by half.
      {"ColumnGrowsProportionally",
       IBox::COLUMN,
       50,
       40,
       0,
       0,
       0,
       0,
       {{10, 10, 10, 30}, {10, 10, 10, 30}},
       {{0, 0, 10, 20}, {0, 20, 10, 20}},
       {10, 20, 10, 60}},
      // 13 extra over 30: each grows trunc(10 × 13/30) = 4; the last pixel goes
      // to the first child.
      {"ColumnHandsOutTruncationRemainder",
       IBox::COLUMN,
       50,
       43,
       0,
       0,
       0,
       0,
       {{10, 10, 10, 20}, {10, 10, 10, 20}, {10, 10, 10, 20}},
       {{0, 0, 10, 15}, {0, 15, 10, 14}, {0, 29, 10, 14}},
       {10, 30, 10, 60}},
      // Room for every preferred height: the rest is alignment space.
      {"ColumnPreferredThenCentredBottomAligned",
       IBox::COLUMN,
       100,
       100,
       1,
       2,
       0,
       0,
       {{10, 10, 30, 20}, {60, 10, 60, 20}},
       {{35, 60, 30, 20}, {20, 80, 60, 20}},
       {60, 20, 60, 40}},
      {"ColumnMiddle",
       IBox::COLUMN,
       100,
       100,
       2,
       1,
       0,
       0,
       {{10, 10, 30, 20}, {10, 10, 30, 20}},
       {{70, 30, 30, 20}, {70, 50, 30, 20}},
       {10, 20, 30, 40}},
      // Narrower than its widest child: the column takes the child's minimum.
      {"ColumnNarrowerThanMinimum",
       IBox::COLUMN,
       20,
       10,
       0,
       0,
       0,
       0,
       {{50, 10, 80, 10}},
       {{0, 0, 50, 10}},
       {50, 10, 80, 10}},
      // An empty child that grows brings a gap with it, so the growth can
      // never use up the extra height; handing out stops when nothing grows.
      {"ColumnStopsWhenNothingCanGrow",
       IBox::COLUMN,
       10,
       20,
       0,
       0,
       0,
       10,
       {{10, 10, 10, 10}, {10, 0, 10, 5}},
       {{0, 0, 10, 10}, {0, 20, 10, 5}},
       {10, 10, 10, 25}},
      {"RowStopsWhenNothingCanGrow",
       IBox::ROW,
       20,
       10,
       0,
       0,
       10,
       0,
       {{10, 10, 10, 10}, {0, 10, 5, 10}},
       {{0, 0, 10, 10}, {20, 0, 5, 10}},
       {10, 10, 25, 10}},
      {"ColumnZeroSizeChildren",
       IBox::COLUMN,
       30,
       30,
       0,
       0,
       0,
       4,
       {{0, 0, 0, 0}, {0, 0, 0, 0}},
       {{0, 0, 0, 0}, {0, 0, 0, 0}},
       {0, 0, 0, 0}},

      // Row: minimum widths when nothing grows; rows fill the height within
      // the children's limits.
      {"RowMinimumWidthsWithoutExtra",
       IBox::ROW,
       35,
       50,
       0,
       0,
       5,
       0,
       {{10, 5, 40, 40}, {20, 5, 40, 40}},
       {{0, 0, 10, 40}, {15, 0, 20, 40}},
       {35, 5, 85, 40}},
      // 40 extra over a surplus of 60: trunc(30 × 2/3) = 20 each.
      {"RowGrowsProportionally",
       IBox::ROW,
       80,
       10,
       0,
       0,
       0,
       0,
       {{10, 10, 40, 10}, {30, 10, 60, 10}},
       {{0, 0, 30, 10}, {30, 0, 50, 10}},
       {40, 10, 100, 10}},
      {"RowRemainderToFirst",
       IBox::ROW,
       43,
       10,
       0,
       0,
       0,
       0,
       {{10, 10, 20, 10}, {10, 10, 20, 10}, {10, 10, 20, 10}},
       {{0, 0, 15, 10}, {15, 0, 14, 10}, {29, 0, 14, 10}},
       {30, 10, 60, 10}},
      {"RowPreferredRightAlignedMiddle",
       IBox::ROW,
       100,
       30,
       2,
       1,
       10,
       0,
       {{10, 10, 20, 10}, {10, 10, 30, 20}},
       {{40, 10, 20, 10}, {70, 5, 30, 20}},
       {30, 10, 60, 20}},
      {"RowGapSkipsEmptyChild",
       IBox::ROW,
       60,
       10,
       0,
       2,
       5,
       0,
       {{20, 4, 20, 4}, {0, 0, 0, 0}, {30, 10, 30, 10}},
       {{0, 6, 20, 4}, {25, 10, 0, 0}, {25, 0, 30, 10}},
       {55, 10, 55, 10}},

      // Flow: 60, 30 and 30 with gap 5 in 100 make rows {60, 30} and {30}.
      {"FlowWraps",
       IBox::FLOW,
       100,
       40,
       0,
       0,
       5,
       3,
       {{60, 10, 60, 10}, {30, 10, 30, 10}, {30, 10, 30, 10}},
       {{0, 0, 60, 10}, {65, 0, 30, 10}, {0, 13, 30, 10}},
       {60, 23, 130, 23}},
      // Right alignment ends every row at the right edge.
      {"FlowRightAligned",
       IBox::FLOW,
       100,
       40,
       2,
       0,
       5,
       3,
       {{60, 10, 60, 10}, {30, 10, 30, 10}, {30, 10, 30, 10}},
       {{5, 0, 60, 10}, {70, 0, 30, 10}, {70, 13, 30, 10}},
       {60, 23, 130, 23}},
      // A hidden child takes no gap; with its width it still takes room.
      {"FlowHiddenChildTakesNoGap",
       IBox::FLOW,
       100,
       10,
       0,
       0,
       5,
       0,
       {{20, 10, 20, 10}, {20, 10, 20, 10, true}, {20, 10, 20, 10}},
       {{0, 0, 20, 10}, {20, 0, 20, 10}, {45, 0, 20, 10}},
       {20, 10, 65, 10}},
      // 30 extra over a surplus of 40: each row grows by trunc(20 × 0.75).
      {"FlowGrowsRows",
       IBox::FLOW,
       50,
       50,
       0,
       1,
       0,
       0,
       {{50, 10, 50, 30}, {50, 10, 50, 30}},
       {{0, 0, 50, 25}, {0, 25, 50, 25}},
       {50, 20, 100, 60}},
      // Growth stops at the preferred height; the rest is alignment space.
      {"FlowGrowsRowsThenAligns",
       IBox::FLOW,
       50,
       70,
       0,
       1,
       0,
       0,
       {{50, 10, 50, 30}, {50, 10, 50, 30}},
       {{0, 5, 50, 30}, {0, 35, 50, 30}},
       {50, 20, 100, 60}},

      // Pile: bottom alignment puts bottoms on the bottom edge; x follows the
      // horizontal alignment; hidden children are left where they are.
      {"PileBottomCentre",
       IBox::PILE,
       100,
       80,
       1,
       2,
       0,
       0,
       {{10, 10, 40, 30}, {20, 50, 20, 90}, {70, 70, 70, 70, true}},
       {{30, 50, 40, 30}, {40, 0, 20, 80}, HIDDEN},
       {20, 50, 40, 90}},
      {"PileTopLeftNarrow",
       IBox::PILE,
       10,
       10,
       0,
       0,
       0,
       0,
       {{30, 20, 50, 40}},
       {{0, 0, 30, 20}},
       {30, 20, 50, 40}},
  };
  return all;
}

class LayoutTable : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutTable, PlacesChildrenAndReportsSizes) {
  const Case& c = GetParam();
  Screen screen;
  Laid laid(screen, c);
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    Rect bounds = laid.bounds(i);
    // A parked child keeps whatever size it had; only its place matters.
    if (c.expected[i] == HIDDEN) bounds.width = bounds.height = 0;
    EXPECT_EQ(bounds, c.expected[i]) << "child " << i;
  }
  EXPECT_EQ(laid.box->getMinClientWidth(), c.sizes.minWidth);
  EXPECT_EQ(laid.box->getMinClientHeight(), c.sizes.minHeight);
  EXPECT_EQ(laid.box->getPreferredClientWidth(), c.sizes.preferredWidth);
  EXPECT_EQ(laid.box->getPreferredClientHeight(), c.sizes.preferredHeight);
}

INSTANTIATE_TEST_SUITE_P(Box, LayoutTable, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Layout, AlignmentOffset) {
  struct Row {
    std::int32_t free, alignment, expected;
  };
  for (const Row& r : std::vector<Row>{
           {10, 0, 0}, {11, 1, 5}, {11, 2, 11}, {0, 1, 0}, {-4, 2, 0}, {1, 1, 0}, {7, 9, 0}}) {
    EXPECT_EQ(layout::alignmentOffset(r.free, r.alignment), r.expected)
        << r.free << " " << r.alignment;
  }
}

// Each child's native window moves once per layout pass, however often the
// layout changes its bounds.
TEST(Layout, MovesEachNativeWindowOncePerPass) {
  Screen screen;
  Case c{"",
         IBox::COLUMN,
         50,
         43,
         0,
         0,
         0,
         0,
         {{10, 10, 10, 20}, {10, 10, 10, 20}, {10, 10, 10, 20}},
         {},
         {}};
  Laid laid(screen, c);
  laid.box->setSize(60, 80);
  screen.display.clearCalls();
  laid.box->doLayout();
  for (const auto& leaf : laid.leaves) {
    EXPECT_EQ(screen.display.count(Op::SET_BOUNDS, leaf->getNativeWindow()), 1);
    EXPECT_EQ(screen.display.count(Op::REPAINT, leaf->getNativeWindow()), 1);
    const Rect placed = screen.headless(*leaf)->getBounds();
    EXPECT_EQ(placed, (Rect{leaf->getX(), leaf->getY(), leaf->getWidth(), leaf->getHeight()}));
  }
}

// Nested boxes: the inner box is sized by the outer layout and lays out its
// own children in the space it was given.
TEST(Layout, NestedBoxesLayOutTheirChildren) {
  Screen screen;
  auto a = thread::own(Leaf::make(20, 10, 40, 10));
  auto b = thread::own(Leaf::make(20, 10, 40, 10));
  auto side = thread::own(Leaf::make(30, 30, 30, 30));
  auto inner = thread::obtainOwned<win::Box>();
  auto outer = screen.box(100, 50);
  inner->useRowLayout();
  inner->setInsets(2, 3, 2, 3);
  inner->add(a.get());
  inner->add(b.get());
  outer->useRowLayout();
  outer->add(side.get());
  outer->add(inner.get());
  outer->doLayout();

  // The inner box needs 2 + 20 + 20 + 2 = 44 and prefers 84 wide, 16 high.
  EXPECT_EQ(inner->getMinWidth(), 44);
  EXPECT_EQ(inner->getPreferredWidth(), 84);
  EXPECT_EQ(inner->getX(), 30);
  EXPECT_EQ(inner->getWidth(), 70);
  EXPECT_EQ(inner->getHeight(), 16);
  // 70 − 4 = 66 client: 26 extra over 40 surplus, trunc(20 × 0.65) = 13 each.
  EXPECT_EQ(a->getWidth(), 33);
  EXPECT_EQ(b->getX(), 33);
  EXPECT_EQ(b->getWidth(), 33);
  // Children sit inside the insets through their offset.
  EXPECT_EQ(screen.headless(*b)->getBounds(), (Rect{35, 3, 33, 10}));
}

class CountingManager final : public thread::PooledObject<CountingManager, ILayoutManager> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_test_CountingManager";
  CountingManager() { clear(); }
  void clear() override { calls = 0; }
  void layout(IComponent*) override { ++calls; }
  std::int32_t calls;
};

TEST(Layout, LayoutManagersRunTheBuiltInAlgorithmsWithoutSizes) {
  Screen screen;
  auto one = thread::own(Leaf::make(60, 10, 60, 10));
  auto two = thread::own(Leaf::make(60, 10, 60, 20));
  auto box = screen.box(100, 100);
  box->add(one.get());
  box->add(two.get());
  box->setHorizontalGap(7);
  box->setVerticalGap(7);
  box->alignRight();

  // The shared default manager is a FlowH.
  EXPECT_TRUE(base::isA(box->getLayoutManager(), layout::FlowH::CLASS_TAG));
  EXPECT_EQ(box->getLayoutManager(), thread::obtainOwned<win::Box>()->getLayoutManager());

  auto vertical = thread::obtainOwned<layout::Vertical>();
  box->setLayoutManager(vertical.get());
  box->doLayout();
  // Column without gaps or alignment; both reach their preferred height.
  EXPECT_EQ(one->getX(), 0);
  EXPECT_EQ(one->getY(), 0);
  EXPECT_EQ(two->getY(), 10);
  EXPECT_EQ(two->getHeight(), 20);
  // No size output: the box reports only its insets.
  EXPECT_EQ(box->getMinClientWidth(), 0);
  EXPECT_EQ(box->getPreferredClientHeight(), 0);

  auto flow = thread::obtainOwned<layout::FlowH>();
  box->setLayoutManager(flow.get());
  box->doLayout();
  EXPECT_EQ(two->getY(), 10);
  EXPECT_EQ(two->getX(), 0);

  auto pile = thread::obtainOwned<layout::Pile>();
  box->setLayoutManager(pile.get());
  box->doLayout();
  EXPECT_EQ(two->getY(), 0);
  EXPECT_EQ(two->getX(), 0);

  auto counting = thread::obtainOwned<CountingManager>();
  box->setLayoutManager(counting.get());
  box->doLayout();
  EXPECT_EQ(counting->calls, 1);
  box->setLayoutManager(nullptr);
}

// A layout may run inside itself once (a listener asking again), never more.
TEST(Layout, ReentersOnceAtMost) {
  struct Again final : events::IEventListener {
    void onEvent(base::IObject*, std::int32_t) override {
      ++calls;
      box->doLayout();
    }
    win::Box* box = nullptr;
    int calls = 0;
  };
  Screen screen;
  auto leaf = thread::own(Leaf::make(10, 10, 10, 10));
  auto box = screen.box(50, 50);
  box->add(leaf.get());
  Again again;
  again.box = box.get();
  box->addLayoutListener(&again);
  box->doLayout();
  EXPECT_EQ(again.calls, 2);
  again.calls = 0;
  box->doLayout();
  EXPECT_EQ(again.calls, 2);
}

}  // namespace
}  // namespace s::gui
