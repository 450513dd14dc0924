/*
 * Tests the thin button drawer by painting looks into a W x H memory area filled with BACK and
 * checking which pixels carry each colour. SetUp gives every colour slot of the button and of both
 * its text drawers its own colour, so a pixel's colour tells which slot painted it, and the crisp
 * font keeps text pixels to exact colours too. Each test builds a ButtonLook with the chainable
 * Look helper, paints it through the fixture's paint, and compares the result with pixel sets from
 * rings or with colour counts. Because paint refills the area every time, each check sees only the
 * latest paint.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/drawer/DrawerFixture.h"
#include "s/gui/drawer/button/win/Glyphs.h"
#include "s/gui/drawer/button/win/Thin.h"
#include "s/str/Utf.h"

namespace {

using namespace s::gui::drawer;
using s::gui::drawer::button::win::BUTTON_DISABLED_LINE;
using s::gui::drawer::button::win::BUTTON_FILL;
using s::gui::drawer::button::win::BUTTON_HOVER;
using s::gui::drawer::button::win::BUTTON_LATCHED_LINE;
using s::gui::drawer::button::win::BUTTON_LINE;
using s::gui::native::Color;
using s::gui::native::rgb;
using s::gui::win::MemDC;
using tintery::test::colorAt;
using tintery::test::countColor;
using tintery::test::inkBounds;
using ThinButton = s::gui::drawer::button::win::Thin;
using Pixels = std::set<std::pair<int, int>>;

// All nine colours differ, so countColor and pixelsOf can tie each pixel to exactly one slot; BACK
// is the colour of a freshly prepared area.
constexpr Color BACK = rgb(250, 250, 250);
constexpr Color LINE = rgb(200, 0, 0);
constexpr Color DISABLED = rgb(150, 150, 150);
constexpr Color LATCHED = rgb(0, 0, 200);
constexpr Color FILL = rgb(240, 220, 0);
constexpr Color HOVER = rgb(0, 200, 0);
constexpr Color TEXT = rgb(10, 20, 30);
constexpr Color DIM = rgb(120, 130, 140);
// Text colour for filled looks (latched, or pressed in a style that fills), set in the
// TEXT_ON_FILL slot of both text drawers.
constexpr Color ON_FILL = rgb(90, 0, 90);
// The painting area is 40 x 30 = 1200 pixels; ALL covers it whole, so rings with the default
// rectangle traces the area's own edges.
constexpr int W = 40, H = 30;
constexpr DrawRect ALL{0, 0, W, H};

// A button look built up step by step.
struct Look : ButtonLook {
  // Every setter returns *this so looks chain, as in Look().at(LOOK_PRESSED).with(u"#X").latch();
  // fields that are not set keep ButtonLook's defaults.
  Look& at(int lookState) {
    state = lookState;
    return *this;
  }
  Look& with(std::u16string_view buttonText) {
    text = buttonText;
    return *this;
  }
  Look& in(const s::gui::win::Font* buttonFont) {
    font = buttonFont;
    return *this;
  }
  // Clears framed; the flat test shows such a look gets an outline only when it is latched or
  // flatOutline is set.
  Look& flat() {
    framed = false;
    return *this;
  }
  Look& disabled() {
    enabled = false;
    return *this;
  }
  // Called without an argument it latches; latch(false) lets the table-driven tests pass the flag
  // through.
  Look& latch(bool on = true) {
    latched = on;
    return *this;
  }
  Look& outlined() {
    flatOutline = true;
    return *this;
  }
};

// The button and font are owned per test and released when it ends; SetUp must run before paint so
// every slot has its test colour.
class ButtonDrawer : public ::testing::Test {
 protected:
  void SetUp() override {
    button->setColor(BUTTON_LINE, LINE);
    button->setColor(BUTTON_DISABLED_LINE, DISABLED);
    button->setColor(BUTTON_LATCHED_LINE, LATCHED);
    button->setColor(BUTTON_FILL, FILL);
    button->setColor(BUTTON_HOVER, HOVER);
    // Both text drawers get the same colours, so the tests need not know which of them a look
    // writes with.
    for (IText* text : {button->getTextDrawer(), button->getSecondTextDrawer()}) {
      text->setColor(TEXT_NORMAL, TEXT);
      text->setColor(TEXT_DIM, DIM);
      text->setColor(TEXT_ON_FILL, ON_FILL);
    }
  }

  // Paints the look into a fresh area of the background colour.
  void paint(ButtonLook look, DrawRect rect = ALL) {
    // Refills the whole area with BACK before each paint, so no pixel of an earlier paint survives
    // into the checks.
    tintery::test::prepare(dc, W, H, BACK);
    // A look without a font takes the fixture's crisp font; the glyph sheet test paints directly
    // and so passes the font itself.
    if (look.font == nullptr) look.font = font.get();
    button->paint(dc, rect, look);
  }

  // Collects the coordinates of every pixel of exactly this colour, so whole shapes can be
  // compared as sets.
  Pixels pixelsOf(Color color) {
    Pixels found;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (colorAt(dc, x, y) == color) found.insert({x, y});
    return found;
  }

  s::thread::Owned<ThinButton> button = s::thread::obtainOwned<ThinButton>();
  s::thread::Owned<s::gui::win::Font> font = tintery::test::crispFont(rgb(255, 0, 255));
  MemDC dc;
};

// The pixels of `rings` nested one-pixel frames along the inside of the area.
Pixels rings(int count, DrawRect r = ALL) {
  // Ring i is the border of r shrunk by i on each side. For ALL, rings(1) is 2 x 40 + 2 x 28 = 136
  // pixels, and rings(2) adds 2 x 38 + 2 x 26 = 128 more inside it; a count of 0 gives an empty
  // set.
  Pixels pixels;
  for (int i = 0; i < count; ++i)
    for (int y = r.top + i; y < r.bottom - i; ++y)
      for (int x = r.left + i; x < r.right - i; ++x)
        if (y == r.top + i || y == r.bottom - 1 - i || x == r.left + i || x == r.right - 1 - i)
          pixels.insert({x, y});
  return pixels;
}

TEST_F(ButtonDrawer, NothingIsPaintedIntoAnEmptyRectangle) {
  paint(Look().at(LOOK_PRESSED).with(u"#X").latch(), {10, 10, 10, 25});
  // This rectangle's bottom (5) lies above its top (10); painting into it must leave the fresh
  // area untouched.
  paint(Look().with(u"OK"), {10, 10, 30, 5});
  // 1200 BACK pixels out of 1200 means nothing was painted.
  EXPECT_EQ(countColor(dc, ALL, BACK), W * H);
}

// Frame style n draws n rings in the line colour, or in LATCHED when latched, and latched looks
// are also filled.
TEST_F(ButtonDrawer, FrameStylesGiveNoOneOrTwoPixelOutlines) {
  struct Case {
    int style;
    bool latched;
    Color outline;
    int outlineRings;
    bool filled;
  };
  for (const Case& c : {Case{0, false, LINE, 0, false}, Case{0, true, LATCHED, 0, true},
                        Case{1, false, LINE, 1, false}, Case{1, true, LATCHED, 1, true},
                        Case{2, false, LINE, 2, false}, Case{2, true, LATCHED, 2, true}}) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " latched " << c.latched);
    button->setFrameStyle(c.style);
    paint(Look().latch(c.latched));
    // The outline's pixel set must equal the rings exactly, so a stray pixel in the outline colour
    // fails the case.
    EXPECT_EQ(pixelsOf(c.outline), rings(c.outlineRings));
    // Latched buttons are filled inside their outermost ring, under the outline.
    EXPECT_EQ(colorAt(dc, W / 2, H / 2), c.filled ? FILL : BACK);
    EXPECT_EQ(colorAt(dc, 0, 0), c.outlineRings > 0 ? c.outline : BACK);
    if (c.filled) {
      // The fill covers the area inside the outermost ring except the further rings. For style 2:
      // 38 x 28 = 1064, minus rings(1, ALL.inset(1)) = 2 x 38 + 2 x 26 = 128, gives 936. Style 0
      // subtracts no ring and expects all 1064 pixels filled.
      EXPECT_EQ(pixelsOf(FILL).size(),
                (W - 2) * (H - 2) - rings(std::max(0, c.outlineRings - 1), ALL.inset(1)).size());
    }
  }
  // Style 7 is out of range; after it the button reports 1, not the 2 it was last given.
  button->setFrameStyle(7);
  EXPECT_EQ(button->getFrameStyle(), 1);
}

TEST_F(ButtonDrawer, OutlineFollowsTheLookStateAndTheLatchedLookSwapsHoverAndPressed) {
  // raised adds a second line along the bottom and right just inside the outer ring; sunken adds
  // it along the top and left.
  Pixels normal = rings(1);
  Pixels raised = normal, sunken = normal;
  for (int x = 1; x < W - 1; ++x)
    raised.insert({x, H - 2}), sunken.insert({x, 1});
  for (int y = 1; y < H - 1; ++y)
    raised.insert({W - 2, y}), sunken.insert({1, y});

  paint(Look().at(LOOK_NORMAL));
  EXPECT_EQ(pixelsOf(LINE), normal);
  // Hovered: raised outline with no fill in the centre.
  paint(Look().at(LOOK_HOVER));
  EXPECT_EQ(pixelsOf(LINE), raised);
  EXPECT_EQ(colorAt(dc, W / 2, H / 2), BACK);
  paint(Look().at(LOOK_PRESSED));
  EXPECT_EQ(pixelsOf(LINE), sunken);
  EXPECT_EQ(colorAt(dc, W / 2, H / 2), FILL);  // pressed buttons show the fill

  // A latched look swaps the two: hovered shows sunken and pressed shows raised, both in LATCHED.
  paint(Look().at(LOOK_HOVER).latch());
  EXPECT_EQ(pixelsOf(LATCHED), sunken);
  paint(Look().at(LOOK_PRESSED).latch());
  EXPECT_EQ(pixelsOf(LATCHED), raised);

  // With hover fill on, a hovered unlatched look is filled in HOVER.
  button->setHoverFill(true);
  paint(Look().at(LOOK_HOVER));
  EXPECT_EQ(colorAt(dc, W / 2, H / 2), HOVER);
}

TEST_F(ButtonDrawer, DisabledButtonsUseTheDisabledLineColour) {
  // Disabled wins over latched: the corner takes DISABLED and no pixel takes LATCHED.
  paint(Look().with(u"#Stop").disabled().latch());
  EXPECT_EQ(pixelsOf(DISABLED).count({0, 0}), 1u);
  EXPECT_EQ(colorAt(dc, W / 2, H / 2), DISABLED);  // the glyph too
  EXPECT_TRUE(pixelsOf(LATCHED).empty());
  // With the disabled outline switched off, a disabled look has no DISABLED pixel at all.
  button->setOutlineDisabled(false);
  paint(Look().disabled());
  EXPECT_TRUE(pixelsOf(DISABLED).empty());
}

TEST_F(ButtonDrawer, FlatButtonsAreOutlinedOnlyWhenLatchedOrAskedTo) {
  // Flat and hovered without latch or flatOutline: all 1200 pixels stay BACK.
  paint(Look().at(LOOK_HOVER).flat());
  EXPECT_EQ(countColor(dc, ALL, BACK), W * H);

  // The flat outline leaves out the corners.
  paint(Look().at(LOOK_PRESSED).flat().outlined());
  Pixels flat = rings(1);
  for (auto corner : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}})
    flat.erase(corner);
  EXPECT_EQ(pixelsOf(LINE), flat);
  // A flat pressed look gets the outline but no fill.
  EXPECT_TRUE(pixelsOf(FILL).empty());

  // Latched: filled over the whole rectangle with the outline around it...
  paint(Look().flat().latch());
  // Flat and latched: one full ring in LATCHED, with the fill beginning just inside at (1,1).
  EXPECT_EQ(pixelsOf(LATCHED), rings(1));
  EXPECT_EQ(colorAt(dc, 1, 1), FILL);
  // ...from one pixel lower with the flat-outline switch on.
  paint(Look().flat().latch().outlined());
  // The ring is that of {0, 1, W, H}, so row 0, for example (5,0), stays BACK.
  EXPECT_EQ(pixelsOf(LATCHED), rings(1, {0, 1, W, H}));
  EXPECT_EQ(colorAt(dc, 5, 0), BACK);
}

TEST_F(ButtonDrawer, PressOffsetMovesTheContent) {
  const DrawRect r{10, 20, 50, 60};
  for (int state : {LOOK_NORMAL, LOOK_HOVER, LOOK_PRESSED})
    EXPECT_EQ(button->getContentRect(r, state), (DrawRect{12, 22, 48, 58}));
  button->setPressOffset(true);
  EXPECT_EQ(button->getContentRect(r, LOOK_NORMAL), (DrawRect{12, 22, 48, 58}));
  // With press offset on, hover moves the content one pixel up and left and pressed one down and
  // right; normal stays put.
  EXPECT_EQ(button->getContentRect(r, LOOK_HOVER), (DrawRect{11, 21, 47, 57}));
  EXPECT_EQ(button->getContentRect(r, LOOK_PRESSED), (DrawRect{13, 23, 49, 59}));

  // A glyph follows: the pressed glyph lies two pixels right of and below the
  // hovered one.
  button->setFrameStyle(0);
  paint(Look().at(LOOK_HOVER).with(u"#Stop"));
  const DrawRect hovered = inkBounds(dc, BACK);
  paint(Look().at(LOOK_PRESSED).with(u"#Stop"));
  const DrawRect pressed = inkBounds(dc, BACK);
  ASSERT_FALSE(hovered.isEmpty());
  // Hover at minus one and pressed at plus one differ by 2 in each direction.
  EXPECT_EQ(pressed, hovered.moved(2, 2));
}

TEST_F(ButtonDrawer, TextsAreWrittenInTheTextDrawersColours) {
  button->setFrameStyle(0);
  paint(Look().with(u"OK"));
  EXPECT_GT(countColor(dc, ALL, TEXT), 10);
  // With style 0 and the crisp font every pixel is either TEXT or BACK.
  EXPECT_EQ(countColor(dc, ALL, TEXT) + countColor(dc, ALL, BACK), W * H);
  // Disabled text takes TEXT_DIM instead, and no TEXT pixel remains.
  paint(Look().with(u"OK").disabled());
  EXPECT_GT(countColor(dc, ALL, DIM), 10);
  EXPECT_EQ(countColor(dc, ALL, TEXT), 0);
  // Latched text takes TEXT_ON_FILL.
  paint(Look().with(u"OK").latch());
  EXPECT_GT(countColor(dc, ALL, ON_FILL), 10);
  EXPECT_EQ(countColor(dc, ALL, TEXT), 0);
  // Glyphs on the fill too, so that a fill in the line colour cannot hide them.
  paint(Look().with(u"#Stop").latch());
  EXPECT_EQ(colorAt(dc, W / 2, H / 2), ON_FILL);
  paint(Look().with(u"#Stop").at(LOOK_PRESSED));  // style 0: pressed buttons are not filled
  EXPECT_EQ(colorAt(dc, W / 2, H / 2), LINE);
  // Style 1 fills pressed looks, so the same glyph now takes ON_FILL.
  button->setFrameStyle(1);
  paint(Look().with(u"#Stop").at(LOOK_PRESSED));
  EXPECT_EQ(colorAt(dc, W / 2, H / 2), ON_FILL);
}

TEST_F(ButtonDrawer, CloseGlyphIsDrawnInTheLineColourAndUnknownNamesShowTheirText) {
  // Style 0 keeps the outline out, so LINE pixels here belong to the glyph only.
  button->setFrameStyle(0);
  paint(Look().with(u"#X"));
  const DrawRect content = button->getContentRect(ALL, LOOK_NORMAL);
  // Both diagonals of the square centred in the content cross in its middle.
  const int side = std::min(content.width(), content.height());
  const int x0 = content.left + (content.width() - side) / 2,
            y0 = content.top + (content.height() - side) / 2;
  EXPECT_EQ(colorAt(dc, x0 + side / 2, y0 + side / 2), LINE);
  // Points one sixth in from the top-left and top-right corners lie on the two diagonals.
  EXPECT_EQ(colorAt(dc, x0 + side / 6, y0 + side / 6), LINE);
  EXPECT_EQ(colorAt(dc, x0 + side - 1 - side / 6, y0 + side / 6), LINE);
  // The top middle of the square falls between the arms of the X, so it must stay BACK.
  EXPECT_EQ(colorAt(dc, x0 + side / 2, y0 + side / 6), BACK);
  EXPECT_EQ(countColor(dc, ALL, TEXT), 0);
  const Pixels close = pixelsOf(LINE);

  // An unknown name after # is written as text: TEXT pixels and no LINE.
  paint(Look().with(u"#Xylophone"));
  EXPECT_EQ(countColor(dc, ALL, LINE), 0);
  EXPECT_GT(countColor(dc, ALL, TEXT), 10);
  paint(Look().with(u"#x"));  // names are case-sensitive
  EXPECT_EQ(countColor(dc, ALL, LINE), 0);
  EXPECT_GT(countColor(dc, ALL, TEXT), 0);
  // The close shape is only checked to be non-empty.
  EXPECT_FALSE(close.empty());
}

TEST_F(ButtonDrawer, EveryGlyphHasItsOwnShapeInsideTheContent) {
  // glyphNames must list exactly these names in this order.
  const std::vector<std::u16string_view> expected = {
      u"#_",         u"#Transform", u"#.",          u"#X",          u"#Play",       u"#Pause",
      u"#Stop",      u"#Speaker",   u"#Mute",       u"#Right",      u"#RightRight", u"#Left",
      u"#LeftLeft",  u"#Up",        u"#ThumbLineV", u"#ThumbLineH", u"#Minus",      u"#Plus",
      u"#PlusMinus", u"#Check",     u"#Next",       u"#Prev",       u"#Resizer",    u"#TreeClosed",
      u"#TreeOpen",  u"#TurnRight", u"#TurnLeft",   u"#OnTop",      u"#FitWindow",  u"#FitToWindow",
      u"#Palm",      u"#KeepRatio"};
  const auto names = button::win::glyphNames();
  EXPECT_EQ(std::vector<std::u16string_view>(names.begin(), names.end()), expected);

  // Style 0 again, so LINE pixels are the glyph alone.
  button->setFrameStyle(0);
  const DrawRect content = button->getContentRect(ALL, LOOK_NORMAL);
  std::set<Pixels> shapes;
  for (std::u16string_view name : expected) {
    SCOPED_TRACE(s::str::utf16ToUtf8(name));
    paint(Look().with(name));
    const Pixels ink = pixelsOf(LINE);
    EXPECT_FALSE(ink.empty());
    // Every pixel is LINE or BACK: glyphs use one colour without smoothing.
    EXPECT_EQ(ink.size() + countColor(dc, ALL, BACK), static_cast<size_t>(W * H));
    const DrawRect bounds = inkBounds(dc, BACK);
    // The glyph's ink bounds must lie within the content rectangle.
    EXPECT_GE(bounds.left, content.left);
    EXPECT_GE(bounds.top, content.top);
    EXPECT_LE(bounds.right, content.right);
    EXPECT_LE(bounds.bottom, content.bottom);
    shapes.insert(ink);
  }
  // The set holds one entry per distinct shape, so no two glyphs may share a pixel set.
  EXPECT_EQ(shapes.size(), expected.size());
}

TEST_F(ButtonDrawer, ColourSwatchesShowTheirColourInABlackFrame) {
  button->setFrameStyle(0);
  const DrawRect content = button->getContentRect(ALL, LOOK_NORMAL);
  // As a button's setColor(0x99, 0x66, 0x33) names it: blue, green, red.
  paint(Look().with(u"#Color-00336699"));
  // The content's corner pixels are black and form the swatch's frame.
  EXPECT_EQ(colorAt(dc, content.left, content.top), rgb(0, 0, 0));
  EXPECT_EQ(colorAt(dc, content.right - 1, content.bottom - 1), rgb(0, 0, 0));
  // Every pixel inside the one-pixel frame takes the swatch colour.
  EXPECT_EQ(countColor(dc, content.inset(1), rgb(0x99, 0x66, 0x33)),
            content.inset(1).width() * content.inset(1).height());
  // Nothing is painted just outside the content.
  EXPECT_EQ(colorAt(dc, content.left - 1, content.top), BACK);

  Color parsed = 0;
  // parseSwatch keeps the last six hex digits, upper or lower case.
  EXPECT_TRUE(button::win::parseSwatch(u"#Color-ff00FF80", parsed));
  EXPECT_EQ(parsed, 0x00FF80u);  // the last six digits
  // Fewer than six digits are accepted too.
  EXPECT_TRUE(button::win::parseSwatch(u"#Color-7f", parsed));
  EXPECT_EQ(parsed, 0x7Fu);
  // Rejected: no digits, a non-hex digit, a leading space, and a different prefix.
  for (std::u16string_view bad :
       {u"#Color-", u"#Color-12xz56", u"#Color- 123456", u"#Colour-123456"})
    EXPECT_FALSE(button::win::parseSwatch(bad, parsed));

  // Digits that are not all hexadecimal paint nothing at all.
  for (std::u16string_view bad : {u"#Color-12xz56", u"#Color-"}) {
    paint(Look().with(bad));
    EXPECT_EQ(countColor(dc, ALL, BACK), W * H);
  }
}

// With TINTERY_DRAWER_SHOTS naming a folder, writes every glyph at a few
// sizes and looks into glyphs.png there, for looking at them.
TEST_F(ButtonDrawer, GlyphSheetForLookingAt) {
  // The test is skipped unless the variable is set, so normal runs write no file.
  const char* folder = std::getenv("TINTERY_DRAWER_SHOTS");
  if (folder == nullptr) GTEST_SKIP() << "TINTERY_DRAWER_SHOTS not set";
  std::vector<std::u16string_view> names(button::win::glyphNames().begin(),
                                         button::win::glyphNames().end());
  names.push_back(u"#Color-000080ff");
  // One row per size; each glyph gets a square of size + 4 at (2,2) of its 48-pixel cell.
  const int sizes[] = {13, 17, 25, 41};
  constexpr int CELL = 48;
  MemDC sheet;
  // One column per name and five rows: four rows of glyph sizes and a row of button looks.
  ASSERT_TRUE(sheet.create(static_cast<int>(names.size()) * CELL, 5 * CELL));
  sheet.fillRect({0, 0, sheet.getWidth(), sheet.getHeight()}, BACK);
  for (int row = 0; row < 4; ++row) {
    for (size_t i = 0; i < names.size(); ++i) {
      const int x = static_cast<int>(i) * CELL + 2, y = row * CELL + 2, side = sizes[row] + 4;
      button->paint(sheet, {x, y, x + side, y + side}, Look().with(names[i]).in(font.get()));
    }
  }
  const Look looks[] = {Look().with(u"OK"),
                        Look().at(LOOK_HOVER).with(u"OK"),
                        Look().at(LOOK_PRESSED).with(u"OK"),
                        Look().with(u"On").latch(),
                        Look().with(u"Off").disabled(),
                        Look().with(u"Flat").flat().outlined()};
  int x = 2;
  for (const Look& look : looks) {
    // Copied because looks is const and in() changes the look it is called on.
    Look inFont = look;
    button->paint(sheet, {x, 4 * CELL + 4, x + 60, 4 * CELL + 28}, inFont.in(font.get()));
    x += 66;
  }
  const auto path = std::filesystem::path(folder) / "glyphs.png";
  // The old sheet is removed first, so a failed write cannot leave an earlier file in place.
  std::filesystem::remove(path);
  EXPECT_TRUE(sheet.writePng(s::str::utf8ToUtf16(path.string())));
}

}  // namespace
