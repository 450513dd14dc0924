/*
 * Paints two gallery sections with the skin's button drawer. One is a labelled grid of every glyph
 * plus a colour swatch; the other flows text and glyph buttons in each look and frame style. Both
 * lay out from the given origin within the given width and return the size they used. The glyph
 * grid also records where its first button lands.
 */
#include "gallery/ButtonSections.h"

#include <algorithm>
#include <string>
#include <vector>

#include "s/gui/drawer/IButton.h"
#include "s/gui/drawer/button/win/Glyphs.h"

namespace tintery::gallery {

namespace {

using s::gui::IDrawContext;
using s::gui::Point;
using s::gui::drawer::ButtonLook;
using s::gui::drawer::LOOK_HOVER;
using s::gui::drawer::LOOK_NORMAL;
using s::gui::drawer::LOOK_PRESSED;

// Glyph buttons are 30 px squares. A grid cell is at least this wide, widened to the widest label,
// then padded.
constexpr std::int32_t GLYPH_BUTTON = 30;
constexpr std::int32_t LABEL_GAP = 3;
constexpr std::int32_t CELL_PADDING = 10;
constexpr std::int32_t ROW_GAP = 10;

// A swatch in orange (blue x 65536 + green x 256 + red = 0x00A5FF).
constexpr std::u16string_view SWATCH = u"#Color-0000a5ff";

// The glyph names, then a swatch shown under its prefix.
std::vector<std::u16string_view> glyphItems() {
  const auto names = s::gui::drawer::button::win::glyphNames();
  std::vector<std::u16string_view> items(names.begin(), names.end());
  items.push_back(SWATCH);
  return items;
}

std::u16string_view labelOf(std::u16string_view item) {
  // The swatch is painted from its full text but labelled with the prefix only, so the grid shows
  // the prefix instead of the colour code.
  return item == SWATCH ? s::gui::drawer::button::win::SWATCH_PREFIX : item;
}

// One look of the button drawer, with the frame style it needs.
struct Sample {
  std::u16string_view text;
  std::int32_t state = LOOK_NORMAL;
  bool latched = false;
  bool enabled = true;
  bool framed = true;
  bool flatOutline = false;
  std::int32_t frameStyle = 1;
};

// Initialisers follow the field order text, state, latched, enabled, framed, flatOutline,
// frameStyle. For example, "Flat" sets framed false, and "Style 2" sets frameStyle 2.
const Sample TEXT_SAMPLES[] = {
    {u"Normal"},
    {u"Hover", LOOK_HOVER},
    {u"Pressed", LOOK_PRESSED},
    {u"Latched", LOOK_NORMAL, true},
    {u"Latched hover", LOOK_HOVER, true},
    {u"Disabled", LOOK_NORMAL, false, false},
    {u"Flat", LOOK_NORMAL, false, true, false},
    {u"Flat outline", LOOK_NORMAL, false, true, false, true},
    {u"Flat latched", LOOK_NORMAL, true, true, false},
    {u"Style 0", LOOK_NORMAL, false, true, true, false, 0},
    {u"Style 0 latched", LOOK_NORMAL, true, true, true, false, 0},
    {u"Style 2", LOOK_NORMAL, false, true, true, false, 2},
    {u"Style 2 pressed", LOOK_PRESSED, false, true, true, false, 2},
};

// A glyph in the same looks, and a "#" text that names no glyph.
const Sample GLYPH_SAMPLES[] = {
    {u"#Play"},
    {u"#Play", LOOK_HOVER},
    {u"#Play", LOOK_PRESSED},
    {u"#Play", LOOK_NORMAL, true},
    {u"#Play", LOOK_NORMAL, false, false},
    {u"#Play", LOOK_NORMAL, false, true, false, true},
    {u"#Play", LOOK_NORMAL, false, true, true, false, 2},
};

// The frame style belongs to the skin's shared button drawer. It is set for this one paint and put
// back afterwards, so later painters see the old style.
void paintSample(IDrawContext& dc, const Style& style, const DrawRect& rect, const Sample& sample) {
  s::gui::drawer::IButton& button = *style.skin().getButton();
  const std::int32_t oldStyle = button.getFrameStyle();
  button.setFrameStyle(sample.frameStyle);
  ButtonLook look;
  look.state = sample.state;
  look.text = sample.text;
  look.framed = sample.framed;
  look.font = &style.font();
  look.enabled = sample.enabled;
  look.latched = sample.latched;
  look.flatOutline = sample.flatOutline;
  button.paint(dc, rect, look);
  button.setFrameStyle(oldStyle);
}

}  // namespace

Size GlyphSection::paint(IDrawContext& dc, const Style& style, Point origin, std::int32_t width,
                         Landmarks& marks) {
  const std::vector<std::u16string_view> items = glyphItems();
  std::int32_t cell = GLYPH_BUTTON;
  std::int32_t labelHeight = 0;
  for (std::u16string_view item : items) {
    const s::gui::TextSize label = dc.measureText(labelOf(item), style.smallFont());
    cell = std::max(cell, label.width);
    labelHeight = std::max(labelHeight, label.height);
  }
  // For example, labels up to 25 px keep the cell at 30, padding makes it 40, and a 200 px width
  // gives 5 columns.
  cell += CELL_PADDING;
  // There is at least one column even when the width is narrower than one cell, so the grid may
  // then be wider than asked.
  const std::int32_t columns = std::max(1, width / cell);
  const std::int32_t rowHeight = GLYPH_BUTTON + LABEL_GAP + labelHeight;
  // One look is reused for every item, and only its text changes between glyphs.
  ButtonLook look;
  look.font = &style.font();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::int32_t column = static_cast<std::int32_t>(i) % columns;
    const std::int32_t row = static_cast<std::int32_t>(i) / columns;
    const std::int32_t left = origin.x + column * cell;
    const std::int32_t top = origin.y + row * (rowHeight + ROW_GAP);
    const std::int32_t buttonLeft = left + (cell - GLYPH_BUTTON) / 2;
    const DrawRect button{buttonLeft, top, buttonLeft + GLYPH_BUTTON, top + GLYPH_BUTTON};
    look.text = items[i];
    style.skin().getButton()->paint(dc, button, look);
    // Only the first glyph button is recorded, whatever the column count.
    if (i == 0) marks.firstGlyphButton = button;
    const std::int32_t labelTop = top + GLYPH_BUTTON + LABEL_GAP;
    style.write(dc, {left, labelTop, left + cell, labelTop + labelHeight}, labelOf(items[i]),
                style.smallFont(), s::gui::ALIGN_CENTER | s::gui::ALIGN_TOP);
  }
  const auto count = static_cast<std::int32_t>(items.size());
  // Rows are rounded up; for example, 11 items in 5 columns give 3 rows. The height leaves out a
  // gap after the last row. The swatch guarantees at least one item, so rows is never zero.
  const std::int32_t rows = (count + columns - 1) / columns;
  // The width uses the smaller of count and columns, so a grid holding a single partial row
  // reports only the cells it filled.
  return {std::min(count, columns) * cell, rows * rowHeight + (rows - 1) * ROW_GAP};
}

Size ButtonSection::paint(IDrawContext& dc, const Style& style, Point origin, std::int32_t width,
                          Landmarks&) {
  constexpr std::int32_t HEIGHT = 24;
  constexpr std::int32_t GAP = 8;
  constexpr std::int32_t TEXT_PADDING = 20;
  std::int32_t x = origin.x;
  std::int32_t y = origin.y;
  std::int32_t widest = 0;
  // Left to right, onto a new row when the column is full.
  auto place = [&](std::int32_t buttonWidth) {
    // A wrap happens only once the row already holds a button. A button wider than the column
    // therefore sits alone on its row instead of wrapping forever.
    if (x > origin.x && x + buttonWidth > origin.x + width) {
      x = origin.x;
      y += HEIGHT + GAP;
    }
    const DrawRect rect{x, y, x + buttonWidth, y + HEIGHT};
    x += buttonWidth + GAP;
    // The widest right edge reached on any row becomes the reported width.
    widest = std::max(widest, rect.right - origin.x);
    return rect;
  };
  for (const Sample& sample : TEXT_SAMPLES) {
    const std::int32_t textWidth = dc.measureText(sample.text, style.font()).width;
    paintSample(dc, style, place(textWidth + TEXT_PADDING), sample);
  }
  // Glyph samples always start a fresh row, even if the text row had room left.
  x = origin.x;
  y += HEIGHT + GAP;
  for (const Sample& sample : GLYPH_SAMPLES)
    paintSample(dc, style, place(HEIGHT), sample);
  // A "#" text that names no glyph is sized like a text button, so the drawer's fallback rendering
  // of it fits.
  const Sample notAGlyph{u"#NoSuchGlyph"};
  paintSample(dc, style, place(dc.measureText(notAGlyph.text, style.font()).width + TEXT_PADDING),
              notAGlyph);
  // The height runs from the origin to the bottom of the last row placed.
  return {widest, y + HEIGHT - origin.y};
}

}  // namespace tintery::gallery
