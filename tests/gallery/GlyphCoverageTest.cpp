#include "s/gui/native/draw/GlyphCoverage.h"

#include <gtest/gtest.h>

#include "gallery/LanguageNames.h"
#include "gallery/Style.h"
#include "s/gui/drawer/Skinner.h"
#include "s/str/Utf.h"

namespace {

using s::gui::win::countUnknownGlyphs;

TEST(GlyphCoverage, CountsTheCharactersNoFontHas) {
  auto font = s::thread::obtainOwned<s::gui::win::Font>();
  EXPECT_EQ(countUnknownGlyphs(u"", *font), 0);
  EXPECT_EQ(countUnknownGlyphs(u"Hue and saturation", *font), 0);
  // Scripts the dialog face lacks come from the fallback fonts.
  EXPECT_EQ(
      countUnknownGlyphs(u"\u65E5\u672C\u8A9E \uD55C\uAD6D\uC5B4 \u0639\u0631\u0628\u064A", *font),
      0);
  // Egyptian hieroglyphs: no installed font has them.
  EXPECT_EQ(countUnknownGlyphs(u"a\U00013000b\U00013001c", *font), 2);
  font->setBold(true);
  EXPECT_EQ(countUnknownGlyphs(u"\U00013000", *font), 1);
}

// The languages column writes every language's own name with real glyphs.
TEST(GlyphCoverage, EveryLanguageNameHasItsGlyphsInTheGalleryFont) {
  const auto names = tintery::gallery::languageTrueNames();
  ASSERT_EQ(names.size(), 34u);
  auto skinner = s::thread::own(s::gui::drawer::Skinner::createSkinner(u"ThinWindow"));
  skinner->selectTheme(u"White");
  tintery::gallery::Style style(*skinner->getCurrentTheme());
  for (const std::u16string& name : names)
    EXPECT_EQ(countUnknownGlyphs(name, style.font()), 0) << s::str::utf16ToUtf8(name);
}

}  // namespace
