// A box paints its decorator over its background when the decorator is a
// border drawer.

#include <gtest/gtest.h>

#include "gui/draw/DrawFixture.h"
#include "s/gui/drawer/border/win/Thin.h"
#include "s/gui/native/NativeWindow.h"
#include "s/gui/native/draw/MemDC.h"
#include "s/gui/win/Box.h"
#include "s/thread/Pool.h"

namespace {

using s::gui::native::MessageKind;
using s::gui::native::NativeMessage;
using s::gui::native::rgb;
using tintery::test::colorAt;

TEST(BoxDecoration, ABorderDecoratorFramesTheBackground) {
  auto box = s::thread::obtainOwned<s::gui::win::Box>();
  box->setSize(12, 8);
  box->setBackgroundColor(250, 250, 250, false);
  auto* border = s::gui::drawer::border::win::Thin::obtain();
  border->setColor(0, rgb(40, 50, 60));
  box->setDecorator(border, true);  // the box recycles it

  s::gui::win::MemDC dc;
  tintery::test::prepare(dc, 20, 20, rgb(0, 0, 0));
  NativeMessage paint;
  paint.kind = MessageKind::Paint;
  paint.dc = &dc;
  EXPECT_TRUE(box->beforeDefault(paint));

  // The frame runs along the inside edges of the box's 12 x 8 area, the
  // background fills the rest, and nothing is painted outside.
  for (const auto& [x, y] : {std::pair{0, 0}, {11, 0}, {0, 7}, {11, 7}, {5, 0}, {0, 4}})
    EXPECT_EQ(colorAt(dc, x, y), rgb(40, 50, 60)) << x << "," << y;
  EXPECT_EQ(colorAt(dc, 1, 1), rgb(250, 250, 250));
  EXPECT_EQ(colorAt(dc, 10, 6), rgb(250, 250, 250));
  EXPECT_EQ(colorAt(dc, 12, 3), rgb(0, 0, 0));
  EXPECT_EQ(colorAt(dc, 3, 8), rgb(0, 0, 0));

  // Without a decorator only the background is painted.
  box->setDecorator(nullptr, false);
  dc.fillRect({0, 0, 20, 20}, rgb(0, 0, 0));
  box->beforeDefault(paint);
  EXPECT_EQ(colorAt(dc, 0, 0), rgb(250, 250, 250));
}

}  // namespace
