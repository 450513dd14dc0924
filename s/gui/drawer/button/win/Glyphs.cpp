/*
 * Draws button glyphs by name: a table pairs each name with a function that draws on a 12 x 12
 * grid through Pen, which maps grid points onto the largest square centred in the content
 * rectangle. drawGlyph looks the name up, or, for a name with SWATCH_PREFIX, fills the content
 * with the colour parseSwatch reads from the name and frames it in black. glyphNames exposes the
 * table's names in table order, copied at compile time by makeNames.
 */
#include "s/gui/drawer/button/win/Glyphs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace s::gui::drawer::button::win {

namespace {

// Draws on the glyph grid: grid coordinates 0 to 12 span the square's first
// to last pixel, rounded to whole pixels, so lines stay one pixel wide at
// every size.
class Pen {
 public:
  // The square takes the shorter side: content 20 x 13 gives side 13, set (20 - 13) / 2 = 3 pixels
  // in from the left, with y0 at the top.
  Pen(IDrawContext& dc, const DrawRect& content, Color color) : dc_(dc), color_(color) {
    side_ = std::min(content.width(), content.height());
    x0_ = content.left + (content.width() - side_) / 2;
    y0_ = content.top + (content.height() - side_) / 2;
  }

  Point at(std::int32_t gx, std::int32_t gy) const {
    // Rounds g x (side - 1) / 12 to the nearest pixel: at side 13 grid g lands on pixel g; at side
    // 25 grid 6 lands on (6 x 24 + 6) / 12 = 12, the middle pixel.
    return {x0_ + (gx * (side_ - 1) + 6) / 12, y0_ + (gy * (side_ - 1) + 6) / 12};
  }
  void line(std::int32_t gx1, std::int32_t gy1, std::int32_t gx2, std::int32_t gy2) const {
    const Point a = at(gx1, gy1), b = at(gx2, gy2);
    dc_.drawLine(a.x, a.y, b.x, b.y, color_);
  }
  // A line two pixels wide: the line and its copy one pixel further along
  // (dx, dy), which keeps slanted strokes solid at every size.
  void line2(std::int32_t gx1, std::int32_t gy1, std::int32_t gx2, std::int32_t gy2,
             std::int32_t dx, std::int32_t dy) const {
    const Point a = at(gx1, gy1), b = at(gx2, gy2);
    dc_.drawLine(a.x, a.y, b.x, b.y, color_);
    dc_.drawLine(a.x + dx, a.y + dy, b.x + dx, b.y + dy, color_);
  }
  // Connected lines through the grid points (x, y pairs).
  void lines(std::initializer_list<std::int32_t> xy) const {
    const std::int32_t* p = xy.begin();
    // Each step joins the previous point to the current one, so 8 values give 3 segments; a
    // trailing odd value is ignored.
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2)
      line(p[i - 2], p[i - 1], p[i], p[i + 1]);
  }
  void polygon(std::initializer_list<std::int32_t> xy) const {
    // At most 8 points fit; further pairs and a trailing odd value are dropped.
    std::array<Point, 8> points{};
    std::size_t count = 0;
    for (const std::int32_t* p = xy.begin(); p + 1 < xy.end() && count < points.size(); p += 2)
      points[count++] = at(p[0], p[1]);
    dc_.fillPolygon(std::span<const Point>(points.data(), count), color_);
  }
  // The grid cells from (gx1, gy1) to (gx2, gy2), both corners included.
  void bar(std::int32_t gx1, std::int32_t gy1, std::int32_t gx2, std::int32_t gy2) const {
    const Point a = at(gx1, gy1), b = at(gx2, gy2);
    // The + 1 includes both corner pixels, so bar(5, 5, 7, 7) at side 13 fills a 3 x 3 block.
    dc_.fillRect({a.x, a.y, b.x - a.x + 1, b.y - a.y + 1}, color_);
  }
  void frame(std::int32_t gx1, std::int32_t gy1, std::int32_t gx2, std::int32_t gy2) const {
    const Point a = at(gx1, gy1), b = at(gx2, gy2);
    // The same corner-inclusive box as bar, with only its outline drawn.
    dc_.drawFrame({a.x, a.y, b.x - a.x + 1, b.y - a.y + 1}, color_);
  }

 private:
  IDrawContext& dc_;
  Color color_;
  std::int32_t side_ = 0;
  std::int32_t x0_ = 0;
  std::int32_t y0_ = 0;
};

void speakerBody(const Pen& p) {
  // Shared by #Speaker and #Mute, which add their own strokes to its right.
  p.polygon({1, 4, 4, 4, 7, 1, 7, 11, 4, 8, 1, 8});
}

struct Glyph {
  std::u16string_view name;
  void (*draw)(const Pen&);
};

// The shapes, on the 12 x 12 grid.
constexpr Glyph GLYPHS[] = {
    {u"#_", [](const Pen& p) { p.bar(2, 9, 10, 10); }},
    {u"#Transform",  // two overlapping windows
     [](const Pen& p) {
       p.frame(1, 4, 8, 11);
       p.lines({4, 4, 4, 1, 11, 1, 11, 8, 9, 8});
       p.line(4, 2, 11, 2);
     }},
    {u"#.", [](const Pen& p) { p.bar(5, 5, 7, 7); }},
    {u"#X",
     [](const Pen& p) {
       // Two diagonals, each doubled one pixel to the right so the crossing strokes stay solid at
       // small sizes.
       p.line2(2, 2, 10, 10, 1, 0);
       p.line2(10, 2, 2, 10, 1, 0);
     }},
    {u"#Play",
     [](const Pen& p) {
       p.polygon({3, 1, 10, 6, 3, 11});
     }},
    {u"#Pause",
     [](const Pen& p) {
       p.bar(3, 2, 5, 10);
       p.bar(7, 2, 9, 10);
     }},
    {u"#Stop", [](const Pen& p) { p.bar(2, 2, 10, 10); }},
    {u"#Speaker",
     [](const Pen& p) {
       speakerBody(p);
       p.line(9, 4, 9, 8);
       p.line(11, 2, 11, 10);
     }},
    {u"#Mute",
     [](const Pen& p) {
       speakerBody(p);
       p.line(9, 4, 12, 7);
       p.line(9, 7, 12, 4);
     }},
    {u"#Right",
     [](const Pen& p) {
       p.polygon({4, 2, 8, 6, 4, 10});
     }},
    {u"#RightRight",
     [](const Pen& p) {
       p.polygon({2, 2, 6, 6, 2, 10});
       p.polygon({6, 2, 10, 6, 6, 10});
     }},
    {u"#Left",
     [](const Pen& p) {
       p.polygon({8, 2, 4, 6, 8, 10});
     }},
    {u"#LeftLeft",
     [](const Pen& p) {
       p.polygon({10, 2, 6, 6, 10, 10});
       p.polygon({6, 2, 2, 6, 6, 10});
     }},
    {u"#Up",
     [](const Pen& p) {
       p.polygon({2, 8, 6, 4, 10, 8});
     }},
    {u"#ThumbLineV",  // grip of a vertical scroll bar's thumb
     [](const Pen& p) {
       p.line(3, 4, 9, 4);
       p.line(3, 6, 9, 6);
       p.line(3, 8, 9, 8);
     }},
    {u"#ThumbLineH",
     [](const Pen& p) {
       p.line(4, 3, 4, 9);
       p.line(6, 3, 6, 9);
       p.line(8, 3, 8, 9);
     }},
    {u"#Minus", [](const Pen& p) { p.line(2, 6, 10, 6); }},
    {u"#Plus",
     [](const Pen& p) {
       p.line(2, 6, 10, 6);
       p.line(6, 2, 6, 10);
     }},
    {u"#PlusMinus",
     [](const Pen& p) {
       p.line(3, 4, 9, 4);
       // A plus raised into the upper half, over a separate line at row 10.
       p.line(6, 1, 6, 7);
       p.line(3, 10, 9, 10);
     }},
    {u"#Check",
     [](const Pen& p) {
       // Doubled one pixel down; the two strokes meet at grid point (5, 9).
       p.line2(2, 6, 5, 9, 0, 1);
       p.line2(5, 9, 10, 4, 0, 1);
     }},
    {u"#Next",
     [](const Pen& p) {
       p.polygon({2, 2, 7, 6, 2, 10});
       p.bar(8, 2, 9, 10);
     }},
    {u"#Prev",
     [](const Pen& p) {
       p.polygon({10, 2, 5, 6, 10, 10});
       p.bar(3, 2, 4, 10);
     }},
    {u"#Resizer",  // size grip: three diagonal strokes in the bottom-right corner
     [](const Pen& p) {
       p.line(11, 3, 3, 11);
       p.line(11, 6, 6, 11);
       p.line(11, 9, 9, 11);
     }},
    {u"#TreeClosed",
     [](const Pen& p) {
       p.frame(2, 2, 10, 10);
       p.line(4, 6, 8, 6);
       p.line(6, 4, 6, 8);
     }},
    {u"#TreeOpen",
     [](const Pen& p) {
       p.frame(2, 2, 10, 10);
       p.line(4, 6, 8, 6);
     }},
    {u"#TurnRight",  // a bent arrow turning clockwise
     [](const Pen& p) {
       p.lines({3, 11, 3, 6, 5, 4, 8, 4});
       p.polygon({8, 1, 11, 4, 8, 7});
     }},
    {u"#TurnLeft",
     [](const Pen& p) {
       p.lines({9, 11, 9, 6, 7, 4, 4, 4});
       p.polygon({4, 1, 1, 4, 4, 7});
     }},
    {u"#OnTop",  // an arrow up against a bar
     [](const Pen& p) {
       p.line(1, 1, 11, 1);
       p.polygon({6, 3, 10, 7, 2, 7});
       p.bar(5, 7, 7, 11);
     }},
    {u"#FitWindow",  // the window closing in on its content
     [](const Pen& p) {
       p.frame(1, 1, 11, 11);
       p.bar(4, 4, 8, 8);
     }},
    {u"#FitToWindow",  // the content stretched to the window
     [](const Pen& p) {
       p.frame(1, 1, 11, 11);
       p.line(3, 3, 9, 9);
       p.polygon({3, 3, 6, 3, 3, 6});
       p.polygon({9, 9, 6, 9, 9, 6});
     }},
    {u"#Palm",  // an open hand: four fingers, the thumb and the palm
     [](const Pen& p) {
       p.line(3, 3, 3, 7);
       p.line(5, 1, 5, 7);
       p.line(7, 1, 7, 7);
       p.line(9, 2, 9, 7);
       p.line(1, 5, 2, 7);
       p.polygon({2, 7, 10, 7, 10, 9, 8, 11, 4, 11, 2, 9});
     }},
    {u"#KeepRatio",  // a frame with its diagonal
     [](const Pen& p) {
       p.frame(1, 3, 11, 9);
       p.line(1, 9, 11, 3);
     }},
};

// Copies only the names, so glyphNames can hand out a span without the draw functions.
constexpr std::array<std::u16string_view, std::size(GLYPHS)> makeNames() {
  std::array<std::u16string_view, std::size(GLYPHS)> names{};
  for (std::size_t i = 0; i < names.size(); ++i)
    names[i] = GLYPHS[i].name;
  return names;
}

constexpr auto GLYPH_NAMES = makeNames();

// -1 for any character that is not a hex digit; letters count in either case.
std::int32_t hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

bool parseSwatch(std::u16string_view name, Color& color) {
  // Every false return leaves color unchanged; the name needs the prefix and at least one digit
  // after it.
  if (!name.starts_with(SWATCH_PREFIX)) return false;
  const std::u16string_view digits = name.substr(SWATCH_PREFIX.size());
  if (digits.empty()) return false;
  // A single non-hex character rejects the whole name.
  for (char16_t c : digits)
    if (hexDigit(c) < 0) return false;
  // The last six digits; fewer stand for a smaller number.
  Color value = 0;
  // Digits 1234567 read as 0x234567; FF reads as 0xFF.
  for (char16_t c : digits.substr(digits.size() > 6 ? digits.size() - 6 : 0))
    value = value * 16 + static_cast<Color>(hexDigit(c));
  color = value;
  return true;
}

bool drawGlyph(IDrawContext& dc, std::u16string_view name, const DrawRect& content, Color color) {
  // A prefixed name is claimed even when its digits are bad or the content is empty, so it never
  // falls through to the table; in those cases nothing is drawn.
  if (name.starts_with(SWATCH_PREFIX)) {
    Color swatch = 0;
    if (!content.isEmpty() && parseSwatch(name, swatch)) {
      fill(dc, content, swatch);
      // The frame lies over the fill's outer pixels and is black whatever `color` is.
      dc.drawFrame(content.toRect(), native::rgb(0, 0, 0));
    }
    return true;
  }
  for (const Glyph& glyph : GLYPHS) {
    // Names match exactly, case included; the first entry with the name wins.
    if (glyph.name != name) continue;
    // A found glyph returns true even when empty content leaves nothing drawn; false means only
    // that the name is unknown.
    if (!content.isEmpty()) glyph.draw(Pen(dc, content, color));
    return true;
  }
  return false;
}

// The span views a static array, so it stays valid for the whole program run.
std::span<const std::u16string_view> glyphNames() {
  return GLYPH_NAMES;
}

}  // namespace s::gui::drawer::button::win
