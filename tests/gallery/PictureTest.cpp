#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/Gallery.h"
#include "gallery/LanguageNames.h"
#include "gallery/Screenshot.h"
#include "gui/draw/DrawFixture.h"
#include "gui/drawer/ThemeRows.h"
#include "s/gui/drawer/Skinner.h"
#include "s/str/Utf.h"

// The gallery painted off-screen in every "ThinWindow" theme: the window's
// colours as the theme table gives them, and lines one pixel wide.
namespace {

using s::gui::drawer::DrawRect;
using s::gui::drawer::Skinner;
using s::gui::native::Color;
using s::gui::native::rgb;
using s::gui::win::MemDC;
using tintery::gallery::Gallery;
using tintery::test::colorAt;
using tintery::test::ThinWindowRow;

Color colorOf(const tintery::test::Rgb& c) {
  return rgb(c.r, c.g, c.b);
}

// How many pixels of the whole area have the colour.
int countColor(MemDC& dc, Color color) {
  int count = 0;
  for (int y = 0; y < dc.getHeight(); ++y)
    for (int x = 0; x < dc.getWidth(); ++x)
      count += colorAt(dc, x, y) == color;
  return count;
}

// The gallery with one theme of the family current.
struct ThemedGallery {
  explicit ThemedGallery(std::u16string_view theme, std::vector<std::u16string> names =
                                                        tintery::gallery::languageTrueNames()) {
    skinner->selectTheme(theme);
    gallery = std::make_unique<Gallery>(*skinner->getCurrentTheme(), std::move(names));
  }
  s::thread::Owned<Skinner> skinner = s::thread::own(Skinner::createSkinner(u"ThinWindow"));
  std::unique_ptr<Gallery> gallery;
};

class GalleryPicture : public ::testing::TestWithParam<ThinWindowRow> {};

TEST_P(GalleryPicture, ColoursAsTheThemeTableSaysAndOnePixelLines) {
  const ThinWindowRow& theme = GetParam();
  ThemedGallery themed(theme.name);
  ASSERT_EQ(themed.skinner->getCurrentTheme()->getName(), std::u16string_view(theme.name));
  Gallery& gallery = *themed.gallery;
  auto dc = tintery::gallery::renderGallery(gallery);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(dc->getWidth(), gallery.size().width);
  ASSERT_EQ(dc->getHeight(), gallery.size().height);
  const Color background = colorOf(theme.colors[0]);
  const Color frame = colorOf(theme.colors[1]);
  const Color line = colorOf(theme.colors[3]);
  const auto& marks = gallery.landmarks();
  MemDC& picture = *dc;

  // The window: its background inside, its frame along the edge.
  EXPECT_EQ(colorAt(picture, marks.background.x, marks.background.y), background);
  EXPECT_EQ(colorAt(picture, 0, 0), frame);
  EXPECT_EQ(colorAt(picture, picture.getWidth() - 1, picture.getHeight() / 2), frame);
  EXPECT_EQ(colorAt(picture, picture.getWidth() / 2, picture.getHeight() - 1), frame);

  // A title's rule: a line in the line colour with background right above
  // and below it.
  const DrawRect rule = marks.firstRule;
  ASSERT_EQ(rule.height(), 1);
  ASSERT_GT(rule.width(), 100);
  for (int x : {rule.left, (rule.left + rule.right) / 2, rule.right - 1}) {
    EXPECT_EQ(colorAt(picture, x, rule.top), line) << x;
    EXPECT_EQ(colorAt(picture, x, rule.top - 1), background) << x;
    EXPECT_EQ(colorAt(picture, x, rule.top + 1), background) << x;
  }

  // A button's frame: one ring in the line colour, the background on both
  // sides of each edge.
  const DrawRect button = marks.firstGlyphButton;
  ASSERT_FALSE(button.isEmpty());
  const int midX = (button.left + button.right) / 2, midY = (button.top + button.bottom) / 2;
  struct Edge {
    int x, y, outX, outY, inX, inY;
  } edges[] = {
      {midX, button.top, midX, button.top - 1, midX, button.top + 1},
      {midX, button.bottom - 1, midX, button.bottom, midX, button.bottom - 2},
      {button.left, midY, button.left - 1, midY, button.left + 1, midY},
      {button.right - 1, midY, button.right, midY, button.right - 2, midY},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
    EXPECT_EQ(colorAt(picture, e.x, e.y), line);
    EXPECT_EQ(colorAt(picture, e.outX, e.outY), background);
    EXPECT_EQ(colorAt(picture, e.inX, e.inY), background);
  }

  // The list box: an odd row on the alternate background, the selection in
  // the highlight colour (right of their texts).
  const DrawRect alternate = marks.alternateRow, selected = marks.selectedRow;
  ASSERT_FALSE(alternate.isEmpty());
  ASSERT_FALSE(selected.isEmpty());
  EXPECT_EQ(colorAt(picture, alternate.right - 3, (alternate.top + alternate.bottom) / 2),
            colorOf(theme.colors[12]));
  EXPECT_EQ(colorAt(picture, selected.right - 3, (selected.top + selected.bottom) / 2),
            colorOf(theme.colors[8]));

  // Nothing is left unpainted.
  for (int y = 0; y < picture.getHeight(); y += 7)
    for (int x = 0; x < picture.getWidth(); x += 7)
      ASSERT_TRUE(tintery::test::opaqueAt(picture, x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(ThinWindowThemes, GalleryPicture,
                         ::testing::ValuesIn(tintery::test::THIN_WINDOW_ROWS),
                         [](const ::testing::TestParamInfo<ThinWindowRow>& info) {
                           std::string name;
                           for (char16_t c : std::u16string_view(info.param.name))
                             if (c != u' ') name += static_cast<char>(c);
                           return name;
                         });

// A name with a character that no font has stands out in red; the pack's
// own names do not.
TEST(GalleryLanguages, NamesWithMissingGlyphsAreMarked) {
  const Color marked = rgb(230, 0, 0);
  ThemedGallery pack(u"White");
  auto clean = tintery::gallery::renderGallery(*pack.gallery);
  ASSERT_NE(clean, nullptr);
  EXPECT_EQ(countColor(*clean, marked), 0);

  ThemedGallery missing(u"White", {u"English", u"Hieroglyph \U00013000"});
  auto flagged = tintery::gallery::renderGallery(*missing.gallery);
  ASSERT_NE(flagged, nullptr);
  EXPECT_GT(countColor(*flagged, marked), 50);
}

}  // namespace
