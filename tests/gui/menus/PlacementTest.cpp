// Where pop-ups go on the screen, and how the keys move over rows: the
// plain rules the menus and the combo box's list share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "s/gui/win/popup/ListNavigation.h"
#include "s/gui/win/popup/PopupPlacement.h"

namespace s::gui::win::popup {
namespace {

using native::Monitor;
using native::Rect;

// Two monitors side by side; the left one has a 30-pixel panel at its
// bottom.
const std::vector<Monitor> SCREENS = {
    {{0, 0, 800, 600}, {0, 0, 800, 570}, true},
    {{800, 0, 1024, 768}, {800, 0, 1024, 768}, false},
};

TEST(PopupPlacement, AtAPointFlipsWhereThereIsNoRoomAndStaysInTheWorkArea) {
  struct Case {
    const char* name;
    int x, y;
    bool above;
    Rect expected;
  };
  const Case cases[] = {
      {"room everywhere", 100, 100, false, {100, 100, 120, 200}},
      {"above the point", 100, 300, true, {100, 100, 120, 200}},
      {"no room below the panel: above", 100, 500, false, {100, 300, 120, 200}},
      {"no room above: below", 100, 150, true, {100, 150, 120, 200}},
      {"no room right on the left monitor: left", 750, 100, false, {630, 100, 120, 200}},
      {"right monitor's own edge", 1800, 700, false, {1680, 500, 120, 200}},
      {"off every monitor: the nearest one's area", 3000, -50, false, {1704, 0, 120, 200}},
      {"neither side fits: clamped", 100, 20, true, {100, 20, 120, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(placeAtPoint(c.x, c.y, 120, 200, c.above, SCREENS), c.expected);
  }
}

TEST(PopupPlacement, SubMenusGoLeftOfTheirParentWithoutRoomOnTheRight) {
  EXPECT_EQ(placeBeside({100, 100, 150, 300}, 140, 120, 100, SCREENS), (Rect{250, 140, 120, 100}));
  EXPECT_EQ(placeBeside({600, 100, 150, 300}, 140, 120, 100, SCREENS), (Rect{480, 140, 120, 100}));
  // Low on the screen the sub-menu moves up into the work area.
  EXPECT_EQ(placeBeside({100, 300, 150, 260}, 520, 120, 100, SCREENS), (Rect{250, 470, 120, 100}));
}

TEST(PopupPlacement, ListsDropBelowTheirBoxOrAboveWithoutRoom) {
  EXPECT_EQ(placeBelow({50, 100, 140, 22}, 160, 200, SCREENS), (Rect{50, 122, 160, 200}));
  EXPECT_EQ(placeBelow({50, 500, 140, 22}, 160, 200, SCREENS), (Rect{50, 300, 160, 200}));
  // Near the right edge it keeps on the screen.
  EXPECT_EQ(placeBelow({700, 100, 90, 22}, 160, 200, SCREENS), (Rect{640, 122, 160, 200}));
}

TEST(ListNavigation, StepsSkipRowsThatCannotBeChosenAndWrap) {
  // Rows: 0 ok, 1 no, 2 ok, 3 no.
  const std::vector<bool> ok = {true, false, true, false};
  const Selectable selectable = [&](std::int32_t i) { return ok[static_cast<std::size_t>(i)]; };
  struct Case {
    std::int32_t from, step, expected;
  };
  const Case cases[] = {{-1, 1, 0}, {-1, -1, 2}, {0, 1, 2}, {2, 1, 0}, {0, -1, 2}, {2, -1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(stepSelectable(4, c.from, c.step, selectable), c.expected)
        << "from " << c.from << " step " << c.step;
  }
  EXPECT_EQ(firstSelectable(4, selectable), 0);
  EXPECT_EQ(lastSelectable(4, selectable), 2);
  EXPECT_EQ(stepSelectable(4, 0, 1, [](std::int32_t) { return false; }), -1);
  EXPECT_EQ(stepSelectable(0, -1, 1, selectable), -1);
}

TEST(ListNavigation, LettersGoToTheNextRowStartingWithThemIgnoringCase) {
  const std::vector<std::u16string> rows = {u"Apple", u"&Banana", u"apricot", u"Cherry",
                                            u"avocado"};
  const std::vector<bool> ok = {true, true, true, true, false};
  const Selectable selectable = [&](std::int32_t i) { return ok[static_cast<std::size_t>(i)]; };
  const RowText text = [&](std::int32_t i) -> std::u16string_view {
    return rows[static_cast<std::size_t>(i)];
  };
  EXPECT_EQ(nextStartingWith(5, -1, u'a', selectable, text), 0);
  EXPECT_EQ(nextStartingWith(5, 0, u'A', selectable, text), 2);
  // The disabled "avocado" is passed over, and the search wraps.
  EXPECT_EQ(nextStartingWith(5, 2, u'a', selectable, text), 0);
  EXPECT_EQ(nextStartingWith(5, 0, u'b', selectable, text), 1);
  EXPECT_EQ(nextStartingWith(5, 0, u'z', selectable, text), -1);
}

}  // namespace
}  // namespace s::gui::win::popup
