#include <gtest/gtest.h>

#include "X11Fixture.h"

namespace s::gui::test {
namespace {

using native::MessageKind;

class DetachTest : public X11Test {};

// A box tree whose user-interface thread ends while its windows are open:
// each hook hears Detached before its window goes, children before their
// parents, and the boxes let go of their windows, keeping the tree. Nothing
// reaches the destroyed windows afterwards (the sanitizer build would
// report it).
TEST_F(DetachTest, EndingTheThreadDetachesTheBoxes) {
  auto outer = thread::obtainOwned<win::Box>();
  auto inner = thread::obtainOwned<win::Box>();
  auto leaf = thread::own(Leaf::make(10, 10, 10, 10));
  TestHook innerChildHook;
  // What the hooks saw of the boxes when told Detached (written on the
  // window's thread, read once it has ended).
  bool innerHeldWindow = false;
  bool outerHeldWindow = true;
  std::vector<XWindow> windows;
  onUi([&] {
    outer->setParent(root.get());
    outer->setBounds(10, 10, 200, 150);
    outer->add(inner.get());
    inner->setBounds(5, 5, 100, 80);
    inner->add(leaf.get());
    // A window of the layer's own inside the inner box: it goes first.
    inner->getNativeWindow()->createChild({1, 1, 20, 20}, true, &innerChildHook);
    innerChildHook.before = [&](native::NativeMessage& message) {
      if (message.kind == MessageKind::Detached) {
        innerHeldWindow = inner->getNativeWindow() != nullptr;
      }
      return false;
    };
    topHook.before = [&](native::NativeMessage& message) {
      if (message.kind == MessageKind::Detached) {
        outerHeldWindow = outer->getNativeWindow() != nullptr;
      }
      return false;
    };
    for (const IComponent* component :
         {static_cast<IComponent*>(outer.get()), static_cast<IComponent*>(inner.get()),
          static_cast<IComponent*>(leaf.get())}) {
      windows.push_back(xid(component->getNativeWindow()));
    }
  });
  ASSERT_TRUE(waitUntil([&] { return isViewable(windows.back()); }));

  ui.reset();

  EXPECT_EQ(innerChildHook.count(MessageKind::Detached), 1u);
  EXPECT_EQ(topHook.count(MessageKind::Detached), 1u);
  EXPECT_TRUE(innerHeldWindow);
  EXPECT_FALSE(outerHeldWindow);
  for (const IComponent* component :
       {static_cast<IComponent*>(outer.get()), static_cast<IComponent*>(inner.get()),
        static_cast<IComponent*>(leaf.get())}) {
    EXPECT_EQ(component->getNativeWindow(), nullptr);
  }
  EXPECT_EQ(inner->getParent(), outer.get());
  EXPECT_EQ(leaf->getParent(), inner.get());
  for (const XWindow window : windows)
    EXPECT_EQ(geometry(window).width, -1) << "window " << window << " is still there";

  // The boxes work on without windows: values are kept, nothing goes to the
  // layer.
  outer->setBounds(0, 0, 300, 200);
  outer->setAcceptUrls(true);
  inner->repaint();
  inner->remove(leaf.get());
  EXPECT_EQ(outer->getWidth(), 300);
  EXPECT_EQ(leaf->getParent(), nullptr);

  leaf.reset();
  inner.reset();
  outer.reset();
  root->nativeRoot = nullptr;
  root.reset();
}

}  // namespace
}  // namespace s::gui::test
