/*
 * Checks the component behaviour that boxes and leaves share, against a headless Screen: native
 * bounds calls, suspended layout, values kept before a window exists, hiding, insets, attaching
 * and recycling, relayout requests, pages, listeners, centring, background colours and enabling.
 * Native effects are read from the HeadlessWindow behind each component and from the calls
 * HeadlessDisplay counts. Where only one step's calls should count, clearCalls runs first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GuiFixtures.h"
#include "s/gui/events/EventCodes.h"
#include "s/gui/win/Spacer.h"

namespace s::gui {
namespace {

using native::Rect;
using native::headless::Op;
using test::Leaf;
using test::Recorder;
using test::Screen;

TEST(Component, SetBoundsIsOneNativeCall) {
  Screen screen;
  auto leaf = thread::own(Leaf::make(0, 0, 0, 0));
  leaf->setParent(screen.root.get());
  // Clearing first leaves the calls made while attaching out of the count.
  screen.display.clearCalls();
  leaf->setBounds(5, 6, 70, 80);
  EXPECT_EQ(screen.display.count(Op::SET_BOUNDS), 1);
  EXPECT_EQ(screen.headless(*leaf)->getBounds(), (Rect{5, 6, 70, 80}));
  // setX and setHeight each change one field and keep the rest, giving (9, 6, 70, 11).
  leaf->setX(9);
  leaf->setHeight(11);
  EXPECT_EQ(screen.headless(*leaf)->getBounds(), (Rect{9, 6, 70, 11}));
}

TEST(Component, SuspendedLayoutMovesOnlyOnResume) {
  Screen screen;
  auto leaf = thread::own(Leaf::make(0, 0, 0, 0));
  auto box = screen.box(100, 100);
  box->add(leaf.get());
  screen.display.clearCalls();

  box->suspendLayout();
  EXPECT_TRUE(leaf->isLayoutSuspended());
  leaf->setLocation(1, 2);
  leaf->setSize(30, 40);
  // The last of the three calls sets both position and size.
  leaf->setBounds(3, 4, 50, 60);
  leaf->setOffset(7, 7);
  box->setSize(90, 90);
  // While layout is suspended, neither the leaf's moves nor the box's resize reach the native
  // side.
  EXPECT_EQ(screen.display.count(Op::SET_BOUNDS), 0);
  // The values are stored at once.
  EXPECT_EQ(leaf->getX(), 3);
  EXPECT_EQ(leaf->getWidth(), 50);

  // Resuming sends one SET_BOUNDS per component however many changes waited: the leaf's location
  // (3, 4) plus its offset (7, 7) gives (10, 11).
  box->resumeLayout();
  EXPECT_FALSE(leaf->isLayoutSuspended());
  EXPECT_EQ(screen.display.count(Op::SET_BOUNDS, leaf->getNativeWindow()), 1);
  EXPECT_EQ(screen.display.count(Op::SET_BOUNDS, box->getNativeWindow()), 1);
  EXPECT_EQ(screen.headless(*leaf)->getBounds(), (Rect{10, 11, 50, 60}));
  // Nothing was pending the second time.
  box->resumeLayout();
  EXPECT_EQ(screen.display.count(Op::SET_BOUNDS), 2);
}

TEST(Component, WithoutNativeWindowValuesAreKept) {
  Screen screen;
  auto leaf = thread::own(Leaf::make(0, 0, 0, 0));
  // Without a window, the screen position is location plus offset: 1 + 10 = 11 and 2 + 20 = 22.
  leaf->setBounds(1, 2, 3, 4);
  leaf->setOffset(10, 20);
  leaf->setEnabled(false);
  leaf->repaint();
  // Shown, though not realised yet: it takes part in layouts.
  EXPECT_TRUE(leaf->isVisible());
  EXPECT_FALSE(leaf->isEnabled());
  EXPECT_EQ(leaf->getScreenX(), 11);
  EXPECT_EQ(leaf->getScreenY(), 22);
  // With no native window there is no screen area to hit, even at the component's own screen
  // position.
  EXPECT_FALSE(leaf->containsScreenPoint(11, 22));

  // Attaching creates the window with everything that was set.
  leaf->setParent(screen.root.get());
  auto* window = screen.headless(*leaf);
  ASSERT_NE(window, nullptr);
  // The native rectangle already includes the offset: x = 1 + 10 and y = 2 + 20.
  EXPECT_EQ(window->getBounds(), (Rect{11, 22, 3, 4}));
  EXPECT_FALSE(window->isEnabled());
  EXPECT_EQ(window->parent(), screen.root->nativeRoot);
  EXPECT_EQ(leaf->getWindow(), screen.root.get());
  // Screen position: root at (50, 60) plus the leaf's native position.
  EXPECT_EQ(leaf->getScreenX(), 61);
  // The screen top-left is (61, 82); the point at x + width, y + height, (64, 86), counts as
  // inside, while x + width + 1 does not.
  EXPECT_TRUE(leaf->containsScreenPoint(61 + 3, 82 + 4));
  EXPECT_FALSE(leaf->containsScreenPoint(61 + 4, 82));
}

TEST(Component, HiddenComponentIsParkedUntilShown) {
  Screen screen;
  auto page = thread::own(Leaf::make(10, 10, 40, 30));
  auto pile = screen.box(100, 80);
  pile->usePileLayout();
  pile->add(page.get());
  // The pile layout moves the page to the box's top edge.
  EXPECT_EQ(page->getY(), 0);

  page->setVisible(false, true);
  EXPECT_FALSE(page->isVisible());
  EXPECT_FALSE(screen.headless(*page)->isShown());
  // Hiding parks the page at HIDDEN_X, HIDDEN_Y, and a layout while it is hidden leaves it there.
  EXPECT_EQ(page->getX(), win::HIDDEN_X);
  EXPECT_EQ(page->getY(), win::HIDDEN_Y);
  pile->doLayout();
  EXPECT_EQ(page->getX(), win::HIDDEN_X);

  page->setVisible(true, false);
  // Shown again, the page is placed back at (0, 0) by the next layout, and its native window is
  // shown.
  pile->doLayout();
  EXPECT_TRUE(screen.headless(*page)->isShown());
  EXPECT_EQ(page->getX(), 0);
  EXPECT_EQ(page->getY(), 0);
}

TEST(Component, FrozenVisibilityIgnoresShowAndHide) {
  Screen screen;
  auto box = screen.box(10, 10);
  box->freezeVisibility(true);
  box->setVisible(false, true);
  // A frozen component stays visible through a hide; once thawed, the same call hides it.
  EXPECT_TRUE(box->isVisible());
  box->freezeVisibility(false);
  box->setVisible(false, true);
  EXPECT_FALSE(box->isVisible());
}

TEST(Component, InsetsBecomeChildOffsets) {
  Screen screen;
  auto first = thread::own(Leaf::make(10, 10, 10, 10));
  auto second = thread::own(Leaf::make(10, 10, 10, 10));
  auto box = screen.box(100, 100);
  box->add(first.get());
  // The left and top insets become the offset of the child already in the box and of the one added
  // after.
  box->setInsets(4, 6, 1, 1);
  box->add(second.get());
  for (const Leaf* leaf : {first.get(), second.get()}) {
    EXPECT_EQ(leaf->getOffsetX(), 4);
    EXPECT_EQ(leaf->getOffsetY(), 6);
  }
  // Back to (0, 0): offsets stay as they were.
  box->setInsets(0, 0, 0, 0);
  // Resetting the insets does not undo offsets already given.
  EXPECT_EQ(first->getOffsetX(), 4);
  EXPECT_EQ(second->getOffsetY(), 6);
  first->addOffset(1, 1);
  // The offset grows from (4, 6) to (5, 7), so the native x is the location plus 5.
  EXPECT_EQ(screen.headless(*first)->getBounds().x, first->getX() + 5);

  // A box built before it has a window places its children inside its insets
  // too.
  auto inner = thread::own(Leaf::make(10, 10, 10, 10));
  auto unattached = thread::obtainOwned<win::Box>();
  unattached->setInsets(3, 3, 0, 0);
  unattached->add(inner.get());
  unattached->setParent(screen.root.get());
  // The unattached box's inset of 3 is applied once the windows are created, since native x is
  // location plus 3.
  EXPECT_EQ(screen.headless(*inner)->getBounds().x, inner->getX() + 3);
}

TEST(Component, AttachDetachAndRecycle) {
  Screen screen;
  auto leaf = thread::own(Leaf::make(10, 10, 10, 10));
  auto inner = thread::obtainOwned<win::Box>();
  auto outer = thread::obtainOwned<win::Box>();
  outer->add(inner.get());
  inner->add(leaf.get());
  // Built before any window exists: parents are known, windows are not.
  EXPECT_EQ(leaf->getParent(), inner.get());
  EXPECT_EQ(leaf->getNativeWindow(), nullptr);

  // Attaching the outer box creates windows for the whole subtree, each under its parent's window.
  outer->setParent(screen.root.get());
  ASSERT_NE(leaf->getNativeWindow(), nullptr);
  EXPECT_EQ(screen.headless(*leaf)->parent(), inner->getNativeWindow());
  EXPECT_EQ(screen.headless(*inner)->parent(), outer->getNativeWindow());
  EXPECT_EQ(leaf->getWindow(), screen.root.get());

  // Adding to a box with a window creates the child's window through it.
  auto late = thread::own(Leaf::make(5, 5, 5, 5));
  inner->add(late.get());
  EXPECT_EQ(screen.headless(*late)->parent(), inner->getNativeWindow());

  // Removing a child clears its parent and its native window, leaving leaf as inner's only child.
  inner->remove(late.get());
  EXPECT_EQ(late->getParent(), nullptr);
  EXPECT_EQ(late->getNativeWindow(), nullptr);
  EXPECT_EQ(inner->getChildCount(), 1);

  // Detaching the outer box takes every window below it; the tree stays.
  auto* leafWindow = screen.headless(*leaf);
  outer->setParent(nullptr);
  // The leaf keeps inner as its parent after its window is destroyed, and attaching outer again
  // creates a new window.
  EXPECT_TRUE(leafWindow->isDestroyed());
  EXPECT_EQ(leaf->getNativeWindow(), nullptr);
  EXPECT_EQ(leaf->getParent(), inner.get());
  outer->setParent(screen.root.get());
  EXPECT_NE(leaf->getNativeWindow(), nullptr);

  // Recycling a box lets its children go, and it leaves its own parent.
  inner.release()->recycle();
  // After inner is released from its handle and recycled, leaf has no parent or window and outer
  // has no children.
  EXPECT_EQ(leaf->getParent(), nullptr);
  EXPECT_EQ(leaf->getNativeWindow(), nullptr);
  EXPECT_EQ(outer->getChildCount(), 0);
}

TEST(Component, AddingAndShowingAskTheParentToLayOut) {
  Screen screen;
  auto leaf = thread::own(Leaf::make(10, 10, 10, 10));
  auto other = thread::own(Leaf::make(1, 1, 1, 1));
  auto box = screen.box(100, 100);
  // Counting starts from zero after the box has been attached.
  screen.root->relayouts = 0;
  box->add(leaf.get());
  // One add into a default box makes one request to the window.
  EXPECT_EQ(screen.root->relayouts, 1);
  box->useFlowLayout();
  box->add(other.get());
  EXPECT_EQ(screen.root->relayouts, 3);  // twice for a flow box
  box->remove(other.get());
  screen.root->relayouts = 0;
  // setWidthPercent with true counts two requests here; setFixedHeight with false adds none.
  box->setWidthPercent(50, true);
  EXPECT_EQ(screen.root->relayouts, 2);
  box->setFixedHeight(20, false);
  EXPECT_EQ(screen.root->relayouts, 2);
  box->setVisible(true, true);
  EXPECT_EQ(screen.root->relayouts, 4);  // a box asks twice
  leaf->setParent(screen.root.get());
  leaf->setVisible(true, true);
  // Hung directly on the window, leaf asks once when shown; it is then put back into the box.
  EXPECT_EQ(screen.root->relayouts, 5);
  leaf->setParent(box.get());
}

TEST(Component, ShowOnlyAndShowPage) {
  Screen screen;
  std::vector<thread::Owned<Leaf>> pages;
  for (int i = 0; i < 3; ++i)
    pages.push_back(thread::own(Leaf::make(10, 10, 10, 10)));
  auto box = screen.box(100, 100);
  box->usePileLayout();
  for (auto& page : pages)
    box->add(page.get());

  // showOnly(1) shows page 1 and hides the others.
  box->showOnly(1);
  EXPECT_FALSE(pages[0]->isVisible());
  EXPECT_TRUE(pages[1]->isVisible());
  EXPECT_FALSE(pages[2]->isVisible());

  // showPage(2) also moves each hidden page to offset (0, 3000) and gives the shown page a
  // vertical offset of 0.
  box->showPage(2);
  EXPECT_TRUE(pages[2]->isVisible());
  EXPECT_EQ(pages[2]->getOffsetY(), 0);
  for (int i : {0, 1}) {
    EXPECT_FALSE(pages[i]->isVisible());
    EXPECT_EQ(pages[i]->getOffsetX(), 0);
    EXPECT_EQ(pages[i]->getOffsetY(), 3000);
  }
  // An index past the end hides every page.
  box->showOnly(7);
  for (auto& page : pages)
    EXPECT_FALSE(page->isVisible());
}

TEST(Component, MoveAndLayoutListeners) {
  Screen screen;
  Recorder moves, layouts;
  auto box = screen.box(10, 10);
  box->addMoveListener(&moves);
  box->addLayoutListener(&layouts);
  box->setLocation(1, 1);
  box->setSize(5, 5);
  box->setBounds(1, 1, 2, 2);
  box->setOffset(3, 3);
  // Four position and size calls give three MOVED events, each with the box as source.
  ASSERT_EQ(moves.events.size(), 3u);
  EXPECT_EQ(moves.events[0].source, box.get());
  EXPECT_EQ(moves.events[0].code, events::MOVED);
  // One doLayout gives one LAID_OUT.
  box->doLayout();
  ASSERT_EQ(layouts.events.size(), 1u);
  EXPECT_EQ(layouts.events[0].code, events::LAID_OUT);
}

TEST(Component, CenteringInParent) {
  Screen screen;
  auto leaf = thread::own(Leaf::make(0, 0, 0, 0));
  auto box = screen.box(100, 50);
  // The insets are 0 on the left and 20 on the right, so the client width is 100 − 20 = 80.
  box->setHorizontalInsets(0, 20);  // client 80 × 50
  box->add(leaf.get());
  leaf->setSize(30, 60);
  leaf->centerInParent();
  // x = (80 − 30) / 2 = 25, while at 60 tall the leaf is higher than the 50 client, so y is 0
  // rather than negative.
  EXPECT_EQ(leaf->getX(), 25);
  EXPECT_EQ(leaf->getY(), 0);  // not smaller than the parent
  leaf->setSize(81, 11);
  leaf->centerVertically();
  EXPECT_EQ(leaf->getX(), 25);
  // (50 − 11) / 2 = 19.5 gives 19, and centring vertically leaves x at 25.
  EXPECT_EQ(leaf->getY(), 19);
  leaf->centerHorizontally();
  // At 81 the leaf is wider than the client's 80, so x is 0.
  EXPECT_EQ(leaf->getX(), 0);
}

TEST(Component, BackgroundColours) {
  Screen screen;
  auto box = screen.box(10, 10);
  native::SystemSettings saved = native::systemSettings();
  native::SystemSettings changed = saved;
  changed.buttonFace = native::rgb(1, 2, 3);
  changed.inactiveCaptionText = native::rgb(0, 100, 254);
  // The default and pale backgrounds come from system settings, which are changed here and
  // restored after the loop.
  native::setSystemSettings(changed);
  struct Row {
    void (IComponent::*set)(bool);
    native::Color expected;
  };
  for (const Row& r :
       std::vector<Row>{{&IComponent::setBackgroundWhite, 0xFFFFFF},
                        {&IComponent::setBackgroundBlack, 0x000000},
                        {&IComponent::setBackgroundDefault, 0x030201},
                        {&IComponent::setBackgroundPale, native::rgb(128, 178, 255)}}) {
    // Each row starts opaque so that the check shows the setter leaves the box opaque.
    box->setTransparent(false);
    (box.get()->*r.set)(false);
    // 0x030201 is buttonFace's rgb(1, 2, 3) with red in the low byte. The pale value matches
    // inactiveCaptionText with each channel moved halfway to 255 and rounded up, for example (100
    // + 255) / 2 = 177.5 → 178.
    EXPECT_EQ(box->getBackgroundColor(), r.expected);
    EXPECT_FALSE(box->isTransparent());
  }
  native::setSystemSettings(saved);

  screen.display.clearCalls();
  // Turning transparent causes one repaint.
  box->setTransparent(true);
  EXPECT_TRUE(box->isTransparent());
  EXPECT_EQ(screen.display.count(Op::REPAINT, box->getNativeWindow()), 1);
  box->setBackgroundColor(9, 8, 7, false);
  EXPECT_FALSE(box->isTransparent());
  EXPECT_EQ(box->getBackgroundColor(), native::rgb(9, 8, 7));
  // setBackgroundColor with false makes the box opaque again without another repaint.
  EXPECT_EQ(screen.display.count(Op::REPAINT, box->getNativeWindow()), 1);
}

TEST(Component, EnablingReachesTheNativeWindow) {
  Screen screen;
  auto box = screen.box(10, 10);
  box->setEnabled(false);
  // Disabling reaches the headless window as well as the component's own state.
  EXPECT_FALSE(screen.headless(*box)->isEnabled());
  EXPECT_FALSE(box->isEnabled());
  box->setEnabled(true);
  EXPECT_TRUE(box->isEnabled());
}

TEST(Component, ARecycledComponentLeavesItsBox) {
  // The pool hands a recycled spacer out again; the first box must not
  // still list it when it goes into the second.
  Screen screen;
  auto first = screen.box(100, 100);
  auto second = screen.box(100, 100);
  win::Spacer* spacer = win::Spacer::obtain();
  first->add(spacer);
  ASSERT_EQ(first->getChildCount(), 1);
  spacer->recycle();
  EXPECT_EQ(first->getChildCount(), 0);

  // The pool may hand back the same spacer, which must arrive with no trace of the first box.
  win::Spacer* again = win::Spacer::obtain();
  second->add(again);
  EXPECT_EQ(first->getChildCount(), 0);
  EXPECT_EQ(second->getChildCount(), 1);
  EXPECT_EQ(again->getParent(), second.get());
  // Recycling again empties the second box.
  again->recycle();
  EXPECT_EQ(second->getChildCount(), 0);
}

}  // namespace
}  // namespace s::gui
