/*
 * Checks the Enabler, Disabler, Editabler and UnEditabler listeners with one template. Events from
 * the source must set the state on each target, and events from other senders or from null must
 * not. A listener obtained after a recycle must have no source and no targets. A second test reads
 * the fixture display's recorded calls to check that targets change in the order they were added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GuiFixtures.h"
#include "s/gui/events/StateListeners.h"

namespace s::gui {
namespace {

using test::Leaf;
using test::Screen;

// Each listener sets its state on every target when its own source raises an
// event, and ignores every other source.
template <class Listener>
void checkListener(bool (IComponent::*state)() const, bool expected) {
  Screen screen;
  auto source = thread::own(Leaf::make(0, 0, 0, 0));
  auto stranger = thread::own(Leaf::make(0, 0, 0, 0));
  std::vector<thread::Owned<Leaf>> targets;
  auto listener = thread::obtainOwned<Listener>();
  listener->setSource(source.get());
  for (int i = 0; i < 3; ++i) {
    targets.push_back(thread::own(Leaf::make(0, 0, 0, 0)));
    targets.back()->setParent(screen.root.get());
    // Targets start in the opposite state so the change shows. Both flags are set because the
    // template does not know which one the listener drives.
    targets.back()->setEnabled(!expected);
    targets.back()->setEditable(!expected);
    listener->addTarget(targets.back().get());
  }
  listener->onEvent(stranger.get(), 1);
  listener->onEvent(nullptr, 1);
  for (auto& target : targets)
    EXPECT_EQ(((*target).*state)(), !expected);
  listener->onEvent(source.get(), 5);
  for (auto& target : targets)
    EXPECT_EQ(((*target).*state)(), expected);

  // Recycled, it forgets its source and targets.
  Listener* recycled = listener.release();
  recycled->recycle();
  auto fresh = thread::obtainOwned<Listener>();
  EXPECT_EQ(fresh->getSource(), nullptr);
  EXPECT_EQ(fresh->getTargetCount(), 0);
}

TEST(StateListeners, EnablerDisablerEditablerUnEditabler) {
  checkListener<events::Enabler>(&IComponent::isEnabled, true);
  checkListener<events::Disabler>(&IComponent::isEnabled, false);
  checkListener<events::Editabler>(&IComponent::isEditable, true);
  checkListener<events::UnEditabler>(&IComponent::isEditable, false);
}

TEST(StateListeners, TargetsFollowInOrder) {
  Screen screen;
  auto source = thread::own(Leaf::make(0, 0, 0, 0));
  auto a = thread::own(Leaf::make(0, 0, 0, 0));
  auto b = thread::own(Leaf::make(0, 0, 0, 0));
  a->setParent(screen.root.get());
  b->setParent(screen.root.get());
  auto disabler = thread::obtainOwned<events::Disabler>();
  disabler->setSource(source.get());
  disabler->addTarget(b.get());
  disabler->addTarget(a.get());
  // Clearing here leaves only the calls made by onEvent, one per target.
  screen.display.clearCalls();
  disabler->onEvent(source.get(), 0);
  const auto& calls = screen.display.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].window, screen.headless(*b)->id());
  // b was added first, so its window is changed first.
  EXPECT_EQ(calls[1].window, screen.headless(*a)->id());
  EXPECT_FALSE(calls[0].flag);
  EXPECT_TRUE(base::isA(disabler.get(), events::Disabler::CLASS_TAG));
}

}  // namespace
}  // namespace s::gui
