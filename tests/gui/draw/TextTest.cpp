/*
 * Tests text measuring and drawing on MemDC by looking at pixels. inkBox and inkCount scan the
 * area for pixels that differ from the background, and inside compares rectangles, so most tests
 * draw a text and check that its ink stays within what measureText reports for the same text and
 * font. Other tests cover the per-thread measuring context, the families chosen by script, shaping
 * by interface language, alignment within a rectangle, colour and smoothing taken from the font,
 * the style flags, and the order of mixed right-to-left and Latin text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gui/draw/DrawFixture.h"
#include "s/gui/Measuring.h"
#include "s/gui/native/draw/MeasuringContext.h"
#include "s/gui/native/TextLanguage.h"
#include "s/gui/native/draw/MemDC.h"
#include "s/gui/win/Font.h"

namespace {

using s::gui::ALIGN_BOTTOM;
using s::gui::ALIGN_CENTER;
using s::gui::ALIGN_LEFT;
using s::gui::ALIGN_MIDDLE;
using s::gui::ALIGN_RIGHT;
using s::gui::ALIGN_TOP;
using s::gui::TextSize;
using s::gui::native::Color;
using s::gui::native::Rect;
using s::gui::native::rgb;
using s::gui::win::Font;
using s::gui::win::MemDC;
using tintery::test::colorAt;
using tintery::test::prepare;

constexpr Color WHITE = rgb(255, 255, 255);

// The smallest rectangle holding every pixel that is not the background
// (width 0 when there is none).
Rect inkBox(MemDC& dc, Color background) {
  // Starts as an empty box, with left past the right edge and right at -1, so the first ink pixel
  // sets all four sides.
  int left = dc.getWidth(), top = dc.getHeight(), right = -1, bottom = -1;
  for (int y = 0; y < dc.getHeight(); ++y) {
    for (int x = 0; x < dc.getWidth(); ++x) {
      if (colorAt(dc, x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // Sides are inclusive pixel indices, so ink in columns 3 to 5 gives width 5 - 3 + 1 = 3.
  return {left, top, right - left + 1, bottom - top + 1};
}

// Shared edges count as inside, since the far edges compare with <=; a rectangle equal to outer
// passes.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

int inkCount(MemDC& dc, Color background) {
  int count = 0;
  // Each pixel that differs from the background adds 1.
  for (int y = 0; y < dc.getHeight(); ++y)
    for (int x = 0; x < dc.getWidth(); ++x)
      count += colorAt(dc, x, y) != background;
  return count;
}

TEST(MemDCText, MeasuredSizesFollowTheTextAndTheFont) {
  MemDC dc;
  ASSERT_TRUE(dc.create(10, 10));
  Font font;
  const TextSize one = dc.measureText(u"W", font);
  const TextSize two = dc.measureText(u"WW", font);
  const TextSize three = dc.measureText(u"WWW", font);
  EXPECT_GT(one.width, 0);
  EXPECT_GT(two.width, one.width);
  EXPECT_GT(three.width, two.width);
  // Height follows the line, not the number of letters.
  EXPECT_EQ(one.height, three.height);
  // A 13-pixel character height: a line a little taller than 13 pixels.
  EXPECT_GE(one.height, 13);
  EXPECT_LE(one.height, 18);
  // Two lines measure about twice one line's height, within a pixel.
  EXPECT_NEAR(dc.measureText(u"W\nW", font).height, 2 * one.height, 1);

  Font large;
  // A negative height sets the character height, so going from -13 to -26 roughly doubles both the
  // line height and the width.
  large.setHeight(-26);
  EXPECT_NEAR(dc.measureText(u"W", large).height, 2 * one.height, 2);
  EXPECT_NEAR(dc.measureText(u"WWW", large).width, 2 * three.width, 3);
  Font bold;
  bold.setBold(true);
  EXPECT_GT(dc.measureText(u"Hello, world", bold).width,
            dc.measureText(u"Hello, world", font).width);
  // A positive height is the whole line (cell) height.
  Font cell;
  cell.setHeight(30);
  EXPECT_NEAR(dc.measureText(u"W", cell).height, 30, 1);
}

// Portable code measures before any window exists: with the drawing
// library installed, each thread gets a context that measures as MemDC
// draws.
TEST(MemDCText, TheMeasuringContextMeasuresAsDrawingDoes) {
  // Installed first; after that, measuringContext gives the calling thread a context.
  s::gui::win::installMeasuringContext();
  s::gui::IDrawContext* measuring = s::gui::measuringContext();
  ASSERT_NE(measuring, nullptr);
  EXPECT_EQ(s::gui::measuringContext(), measuring) << "one per thread, kept";
  MemDC dc;
  ASSERT_TRUE(dc.create(10, 10));
  Font font;
  font.setHeight(-20);
  const TextSize drawn = dc.measureText(u"Saturation 25%", font);
  EXPECT_GT(drawn.width, 0);
  // The measuring context must give exactly the size MemDC reports, not an approximation.
  EXPECT_EQ(measuring->measureText(u"Saturation 25%", font), drawn);

  s::gui::IDrawContext* other = nullptr;
  TextSize there;
  // A second thread gets its own context, a different pointer that measures the same way. The
  // results go through the captures and are read only after join.
  std::thread worker([&] {
    other = s::gui::measuringContext();
    if (other != nullptr) there = other->measureText(u"Saturation 25%", font);
  });
  worker.join();
  EXPECT_NE(other, nullptr);
  EXPECT_NE(other, measuring);
  EXPECT_EQ(there, drawn);
}

TEST(MemDCText, EveryScriptLeavesInkInsideItsMeasuredBoxOnly) {
  struct Sample {
    const char* name;
    std::u16string text;
  } samples[] = {
      {"Latin", u"Kelto Tintery: Hue, Saturation"},
      {"Arabic", u"تحويل الألوان"},
      {"Chinese", u"色相饱和度亮度"},
      {"Korean", u"색상 채도 밝기"},
      {"Japanese", u"色相・彩度・明るさ"},
      {"Thai", u"ปรับสีภาพ"},
      {"Hebrew", u"גוון ורוויה"},
      {"Devanagari", u"रंग बदलें"},
      {"Emoji", u"🎨🖼"},
  };
  for (const Sample& sample : samples) {
    MemDC dc;
    prepare(dc, 320, 60, WHITE);
    Font font;
    const TextSize size = dc.measureText(sample.text, font);
    // The box starts at 20,15, so ink drawn left of or above the measured origin would fall
    // outside it.
    const Rect box = {20, 15, size.width, size.height};
    dc.drawText(sample.text, box.x, box.y, font);
    const Rect ink = inkBox(dc, WHITE);
    // These lower bounds make sure real glyphs were drawn. The ink must span over half the
    // measured width and a third of its height, and cover more than 40 pixels.
    EXPECT_GT(ink.width, size.width / 2) << sample.name;
    EXPECT_GT(ink.height, size.height / 3) << sample.name;
    EXPECT_GT(inkCount(dc, WHITE), 40) << sample.name;
    // The main check: no pixel of any script may fall outside the measured size, so measuring and
    // drawing must agree.
    EXPECT_TRUE(inside(ink, box)) << sample.name << ": ink " << ink.x << "," << ink.y << " "
                                  << ink.width << "x" << ink.height << ", box " << box.width << "x"
                                  << box.height;
  }
}

TEST(MemDCText, TheDialogFaceIsTheSystemSansSerifWithCjkFallback) {
  MemDC dc;
  ASSERT_TRUE(dc.create(10, 10));
  Font font;
  ASSERT_EQ(font.getFaceName(), u"MS Shell Dlg 2");
  using Families = std::vector<std::string>;
  // fontFamiliesUsed gives the families chosen for the text. The dialog face gets one family for
  // Latin and Arabic and another for Han and Hangul.
  EXPECT_EQ(dc.fontFamiliesUsed(u"Hue", font), Families{"DejaVu Sans"});
  EXPECT_EQ(dc.fontFamiliesUsed(u"تحويل", font), Families{"DejaVu Sans"});
  EXPECT_EQ(dc.fontFamiliesUsed(u"色相", font), Families{"WenQuanYi Micro Hei"});
  EXPECT_EQ(dc.fontFamiliesUsed(u"색상", font), Families{"WenQuanYi Micro Hei"});
  // Mixed text lists both families, Latin first.
  EXPECT_EQ(dc.fontFamiliesUsed(u"Hue 色相", font),
            (Families{"DejaVu Sans", "WenQuanYi Micro Hei"}));
  // Other faces go to the font lookup as they are.
  Font mono;
  mono.setFaceName(u"DejaVu Sans Mono");
  EXPECT_EQ(dc.fontFamiliesUsed(u"Hue", mono), Families{"DejaVu Sans Mono"});
  // In this face a narrow and a wide letter measure the same, while in the dialog face they do
  // not, which shows the asked-for face is really used.
  EXPECT_EQ(dc.measureText(u"iii", mono).width, dc.measureText(u"WWW", mono).width);
  EXPECT_LT(dc.measureText(u"iii", font).width, dc.measureText(u"WWW", font).width);
}

// The interface language picks the forms of characters shared between
// languages: 直 and 今 are drawn differently for Japanese and Chinese.
TEST(MemDCText, TextIsShapedInTheInterfaceLanguage) {
  // The language set here stays in effect for later drawing, so each draw sets it first and the
  // test resets it to an empty tag at the end.
  auto draw = [](const char* language) {
    s::gui::native::setTextLanguage(language);
    MemDC dc;
    prepare(dc, 80, 40, WHITE);
    Font font;
    font.setHeight(-24);
    dc.drawText(u"直今", 4, 4, font);
    std::vector<Color> pixels;
    for (int y = 0; y < dc.getHeight(); ++y)
      for (int x = 0; x < dc.getWidth(); ++x)
        pixels.push_back(colorAt(dc, x, y));
    return pixels;
  };
  const auto japanese = draw("ja");
  const auto chinese = draw("zh-Hans");
  // Drawing Japanese again after Chinese must give the same pixels, so the difference comes from
  // the language alone and not from drawing order.
  const auto japaneseAgain = draw("ja");
  s::gui::native::setTextLanguage("");
  EXPECT_NE(japanese, chinese);
  EXPECT_EQ(japanese, japaneseAgain);
  // Pack codes map to language tags, both lower- and upper-case codes are accepted here, and an
  // unknown code gives an empty tag.
  EXPECT_EQ(s::gui::native::languageTagOfPack(u"jpn"), "ja");
  EXPECT_EQ(s::gui::native::languageTagOfPack(u"ZHT"), "zh-Hant");
  EXPECT_EQ(s::gui::native::languageTagOfPack(u"xyz"), "");
}

TEST(MemDCText, TextsArePlacedInTheirRectangleByAlignmentAndCutAtItsEdges) {
  const Rect area = {30, 10, 200, 60};
  struct Case {
    const char* name;
    std::int32_t align;
  } cases[] = {
      {"left top", ALIGN_LEFT | ALIGN_TOP},
      {"centre middle", ALIGN_CENTER | ALIGN_MIDDLE},
      {"right bottom", ALIGN_RIGHT | ALIGN_BOTTOM},
  };
  Font font;
  font.setHeight(-20);
  for (const Case& c : cases) {
    MemDC dc;
    prepare(dc, 260, 80, WHITE);
    dc.drawText(u"Brightness", area, font, c.align);
    const TextSize size = dc.measureText(u"Brightness", font);
    const Rect ink = inkBox(dc, WHITE);
    ASSERT_GT(ink.width, 0) << c.name;
    EXPECT_TRUE(inside(ink, area)) << c.name;
    // The ink lies within the text's box where the alignment puts it.
    const int x = (c.align & ALIGN_RIGHT)    ? area.x + area.width - size.width
                  : (c.align & ALIGN_CENTER) ? area.x + (area.width - size.width) / 2
                                             : area.x;
    // Where the alignment puts the measured box: left and top use the area's origin. Centre and
    // middle give 30 + (200 - w) / 2 and 10 + (60 - h) / 2. Right and bottom put the box's far
    // edge on the area's far edge.
    const int y = (c.align & ALIGN_BOTTOM)   ? area.y + area.height - size.height
                  : (c.align & ALIGN_MIDDLE) ? area.y + (area.height - size.height) / 2
                                             : area.y;
    EXPECT_TRUE(inside(ink, {x, y, size.width, size.height})) << c.name;
    // The ink must also start within 3 pixels of the box's left edge and end within 3 of its right
    // edge, which pins the horizontal placement closely.
    EXPECT_LE(ink.x - x, 3) << c.name;
    EXPECT_LE(x + size.width - (ink.x + ink.width), 3) << c.name;
  }
  // A text larger than its rectangle is cut there.
  MemDC dc;
  prepare(dc, 260, 80, WHITE);
  // Smaller than the measured text, so drawing must cut the glyphs at this rectangle rather than
  // spill past it.
  const Rect small = {40, 20, 30, 8};
  dc.drawText(u"Brightness", small, font, ALIGN_LEFT | ALIGN_MIDDLE);
  const Rect ink = inkBox(dc, WHITE);
  EXPECT_GT(ink.width, 0);
  EXPECT_TRUE(inside(ink, small));
}

TEST(MemDCText, TextTakesTheFontsColourAndSmoothing) {
  Font font;
  font.setHeight(-40);
  font.setTextColor(rgb(180, 20, 60));
  MemDC smooth;
  prepare(smooth, 120, 60, WHITE);
  smooth.drawText(u"HI", 5, 5, font);
  std::set<Color> colours;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      colours.insert(colorAt(smooth, x, y));
  EXPECT_TRUE(colours.count(rgb(180, 20, 60)));  // the stems
  EXPECT_GT(colours.size(), 2u);                 // smoothed edges

  font.setQuality(3);  // no anti-aliasing
  MemDC sharp;
  prepare(sharp, 120, 60, WHITE);
  // The round letter O is added; the set must hold only the background and the text colour, with
  // no blended pixels.
  sharp.drawText(u"HIO", 5, 5, font);
  colours.clear();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      colours.insert(colorAt(sharp, x, y));
  EXPECT_EQ(colours, (std::set<Color>{WHITE, rgb(180, 20, 60)}));
}

TEST(MemDCText, StylesChangeTheInkAndStayInsideTheBox) {
  const std::u16string text = u"Saturation";
  // Each drawing must also stay inside its own measured box, so any widening from a style must
  // show in the measured size.
  const auto draw = [&text](const Font& font, MemDC& dc) {
    prepare(dc, 200, 50, WHITE);
    dc.drawText(text, 10, 10, font);
    const TextSize size = dc.measureText(text, font);
    EXPECT_TRUE(inside(inkBox(dc, WHITE), {10, 10, size.width, size.height}));
  };
  Font plainFont;
  plainFont.setHeight(-20);
  MemDC plain;
  draw(plainFont, plain);
  const int plainInk = inkCount(plain, WHITE);
  // A line under or through the word changes at least half its width.
  const int halfWidth = plain.measureText(text, plainFont).width / 2;
  struct Case {
    const char* name;
    // A pointer to one Font setter, so each case turns on exactly one style.
    void (Font::*set)(bool);
  } cases[] = {{"underline", &Font::setUnderline},
               {"strike-out", &Font::setStrikeOut},
               {"bold", &Font::setBold},
               {"italic", &Font::setItalic}};
  for (const Case& c : cases) {
    Font font;
    font.setHeight(-20);
    (font.*c.set)(true);
    MemDC styled;
    draw(font, styled);
    int differing = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 200; ++x)
        differing += colorAt(styled, x, y) != colorAt(plain, x, y);
    // More pixels than half the measured width must differ from the plain drawing.
    EXPECT_GT(differing, halfWidth) << c.name;
    // Italic is left out of the ink-count check; the other three must add ink.
    if (c.set != &Font::setItalic) {
      EXPECT_GT(inkCount(styled, WHITE), plainInk) << c.name;
    }
  }
}

}  // namespace

namespace {

// A right-to-left name followed by Latin text starts at the left like every
// other text of the window: the name comes first, "(Partial)" after it.
TEST(MemDCText, TextsRunLeftToRightWhateverTheirFirstLetter) {
  const Font font;
  const std::u16string name = u"\u0639\u0631\u0628\u064A";  // Arabic
  MemDC alone;
  MemDC followed;
  prepare(alone, 200, 30, WHITE);
  prepare(followed, 200, 30, WHITE);
  alone.drawText(name, 0, 0, font);
  followed.drawText(name + u" (Partial)", 0, 0, font);

  const int nameWidth = alone.measureText(name, font).width;
  ASSERT_GT(nameWidth, 0);
  ASSERT_GT(inkCount(alone, WHITE), 0);
  // Across the name's measured width the two drawings must match pixel for pixel, so the name
  // starts at x 0 in both and the Latin text is not placed before it.
  int differing = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < nameWidth; ++x)
      differing += colorAt(alone, x, y) != colorAt(followed, x, y);
  EXPECT_EQ(differing, 0);
  // The Latin words follow to the right of the name.
  EXPECT_GT(inkBox(followed, WHITE).width, nameWidth + 20);
}

}  // namespace
