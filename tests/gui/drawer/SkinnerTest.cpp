/*
 * Tests Skinner, which holds a named family of skin themes, and the skins it hands out. A family
 * is created by name: a known name registers its themes in a fixed order, and any other name
 * yields an empty family. Themes are found by whole name without regard to case. Selecting a theme
 * that cannot be found falls back to the first one, and listeners hear an event only when the
 * current theme actually changes. The last tests cover ownership: registering copies the name and
 * ignores null or duplicate skins, clear() recycles themes and forgets listeners, and a skin's
 * setters recycle the drawers they replace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "s/gui/drawer/ISkin.h"
#include "s/gui/drawer/Skinner.h"
#include "s/gui/drawer/skin/Skins.h"
#include "s/gui/events/IEventListener.h"

namespace {

using s::gui::drawer::ISkin;
using s::gui::drawer::Skinner;
using s::thread::own;
using s::thread::Owned;

struct Recorder : s::gui::events::IEventListener {
  // Each event's source and code are stored side by side, so tests can check both the count and
  // the content.
  void onEvent(s::base::IObject* source, std::int32_t code) override {
    sources.push_back(source);
    codes.push_back(code);
  }
  std::vector<s::base::IObject*> sources;
  std::vector<std::int32_t> codes;
};

// Names are collected in index order, which is the order the family registered them.
std::vector<std::u16string> namesOf(const Skinner& skinner) {
  std::vector<std::u16string> names;
  for (int i = 0; i < skinner.getThemeCount(); ++i)
    names.emplace_back(skinner.getThemeName(i));
  return names;
}

TEST(Skinner, FamiliesRegisterTheirThemesInOrder) {
  Owned<Skinner> window = own(Skinner::createSkinner(u"ThinWindow"));
  EXPECT_EQ(window->getFamilyName(), u"ThinWindow");
  EXPECT_EQ(namesOf(*window),
            (std::vector<std::u16string>{u"White", u"Ivory", u"Black", u"Black II", u"Black Black",
                                         u"Black Black II", u"Classic LG", u"Beige", u"Sky Blue",
                                         u"Pink", u"Salmon Red", u"Yellow", u"Green", u"Orange",
                                         u"Khaki", u"Indigo"}));
  for (int i = 0; i < window->getThemeCount(); ++i) {
    // Every theme in the family is a ThinWindow skin whose own name matches the name the skinner
    // lists for it.
    EXPECT_TRUE(s::base::isA(window->getTheme(i), s::gui::drawer::skin::ThinWindow::CLASS_TAG));
    EXPECT_EQ(window->getTheme(i)->getName(), window->getThemeName(i));
  }
  // Creating a family selects no theme.
  EXPECT_EQ(window->getCurrentTheme(), nullptr);

  Owned<Skinner> thin = own(Skinner::createSkinner(u"Thin"));
  EXPECT_EQ(namesOf(*thin),
            (std::vector<std::u16string>{u"White", u"Light Gray", u"Black", u"Ivory", u"Sky Blue",
                                         u"Pink", u"Green", u"Green2", u"Yellow", u"Orange",
                                         u"Khaki", u"Indigo", u"Salmon Red"}));
  EXPECT_TRUE(s::base::isA(thin->getTheme(0), s::gui::drawer::skin::Thin::CLASS_TAG));

  // Family names are matched with case, so this lowercase name gives an empty family that still
  // keeps the name it was given.
  Owned<Skinner> other = own(Skinner::createSkinner(u"thinwindow"));
  EXPECT_EQ(other->getThemeCount(), 0);
  EXPECT_EQ(other->getFamilyName(), u"thinwindow");
  other->selectTheme(u"White");  // nothing to select
  EXPECT_EQ(other->getCurrentTheme(), nullptr);
  // Out-of-range indexes, such as 0 in an empty family or -1, give an empty name or null rather
  // than failing.
  EXPECT_EQ(other->getThemeName(0), u"");
  EXPECT_EQ(other->getTheme(-1), nullptr);
}

TEST(Skinner, FindsThemesWithoutRegardToCaseAndWholeNamesOnly) {
  Owned<Skinner> skinner = own(Skinner::createSkinner(u"ThinWindow"));
  // Matching is on the whole name, so "black black" finds index 4 and not the prefix "Black" at
  // index 2. Extra or missing characters find nothing.
  EXPECT_EQ(skinner->findTheme(u"black black"), 4);  // "Black Black", not "Black"
  EXPECT_EQ(skinner->getThemeName(skinner->findTheme(u"black black")), u"Black Black");
  EXPECT_EQ(skinner->findTheme(u"BLACK"), 2);
  EXPECT_EQ(skinner->findTheme(u"black black ii"), 5);
  EXPECT_EQ(skinner->findTheme(u"Classic LG"), 6);
  EXPECT_EQ(skinner->findTheme(u"Black "), -1);
  EXPECT_EQ(skinner->findTheme(u"Blac"), -1);
  EXPECT_EQ(skinner->findTheme(u""), -1);
}

TEST(Skinner, SelectingTellsListenersOnlyWhenTheCurrentThemeChanges) {
  Owned<Skinner> skinner = own(Skinner::createSkinner(u"ThinWindow"));
  Recorder first, second;
  skinner->addListener(&first);
  skinner->addListener(&second);
  skinner->addListener(&first);  // once only

  skinner->selectTheme(u"no such theme");
  ASSERT_NE(skinner->getCurrentTheme(), nullptr);
  // An unknown name selects the first theme, "White". This is the first change, so each listener
  // hears code 0 from the skinner, and first hears it only once although it was added twice.
  EXPECT_EQ(skinner->getCurrentTheme()->getName(), u"White");
  EXPECT_EQ(first.codes, std::vector<std::int32_t>{0});
  EXPECT_EQ(first.sources, std::vector<s::base::IObject*>{skinner.get()});
  EXPECT_EQ(second.codes.size(), 1u);

  skinner->selectTheme(u"still no such theme");  // White again: no change, no event
  skinner->selectTheme(u"WHITE");
  EXPECT_EQ(first.codes.size(), 1u);

  skinner->selectTheme(u"pink");
  // "Pink" sits at index 9, and the lookup ignores case.
  EXPECT_EQ(skinner->getCurrentTheme(), skinner->getTheme(9));
  EXPECT_EQ(first.codes.size(), 2u);
  skinner->selectTheme(u"Pink");
  EXPECT_EQ(first.codes.size(), 2u);

  skinner->removeListener(&second);
  skinner->selectTheme(u"unknown");  // back to White: a change
  EXPECT_EQ(skinner->getCurrentTheme()->getName(), u"White");
  EXPECT_EQ(first.codes.size(), 3u);
  // second stopped hearing events once removed, so it keeps the 2 it had received.
  EXPECT_EQ(second.codes.size(), 2u);
}

TEST(Skinner, RegistersCopiesOfNamesAndClearsToTheBasicFamily) {
  Owned<Skinner> skinner = own(Skinner::createSkinner(u"Custom"));
  auto* skin = s::gui::drawer::skin::Thin::obtain();
  skin->setName(u"Mine");
  skinner->registerTheme(skin);
  skinner->registerTheme(nullptr);  // ignored
  skinner->registerTheme(skin);     // already there: not added (nor recycled) twice
  skin->setName(u"Renamed");
  EXPECT_EQ(skinner->getThemeCount(), 1);
  // The skinner keeps the name the skin had when it was registered, so renaming the skin
  // afterwards changes neither the listing nor the search.
  EXPECT_EQ(skinner->getThemeName(0), u"Mine");
  EXPECT_EQ(skinner->findTheme(u"mine"), 0);

  Recorder listener;
  skinner->addListener(&listener);
  skinner->selectTheme(u"Mine");
  EXPECT_EQ(listener.codes.size(), 1u);
  skinner->clear();  // recycles the skin (the sanitizer build checks nothing leaks)
  EXPECT_EQ(skinner->getFamilyName(), u"Basic");
  EXPECT_EQ(skinner->getThemeCount(), 0);
  EXPECT_EQ(skinner->getCurrentTheme(), nullptr);
  skinner->registerTheme(s::gui::drawer::skin::Thin::obtain());
  skinner->selectTheme(u"");
  // After clear(), a new theme can be registered and selected without any event reaching the old
  // listener.
  EXPECT_EQ(listener.codes.size(), 1u);  // listeners were forgotten
}

TEST(Skins, SettersReplaceAndRecycleTheDrawersTheyOwn) {
  Owned<Skinner> skinner = own(Skinner::createSkinner(u"ThinWindow"));
  ISkin* skin = skinner->getTheme(0);
  ASSERT_NE(skin, nullptr);
  // A list of void pointers lets drawers of different types be checked in one loop.
  for (auto* drawer : std::initializer_list<void*>{
           skin->getWindow(), skin->getButton(), skin->getText(), skin->getScrollBar(),
           skin->getCheckBox(), skin->getRadioButton(), skin->getSlider(), skin->getCounter(),
           skin->getListHeader(), skin->getListBox(), skin->getStatusBar(), skin->getMenu(),
           skin->getGroupBox(), skin->getCombo(), skin->getTabBox()})
    EXPECT_NE(drawer, nullptr);
  auto* button = skin->getButton();
  // Setting the drawer a skin already holds keeps it. Setting null recycles the old drawer and
  // leaves the slot empty.
  skin->setButton(button);  // the same drawer: kept
  EXPECT_EQ(skin->getButton(), button);
  skin->setButton(nullptr);  // recycled
  EXPECT_EQ(skin->getButton(), nullptr);
  // clear() empties the skin's name and all its drawer slots.
  skin->clear();
  EXPECT_EQ(skin->getName(), u"");
  EXPECT_EQ(skin->getMenu(), nullptr);
}

}  // namespace
