/*
 * Paints each language name on its own row in the controls' font, frames in red any name with
 * characters that lack glyphs, adds a count note beside it, and returns the size it used.
 */
#include "gallery/LanguageSection.h"

#include <algorithm>
#include <string>

#include "s/gui/native/draw/GlyphCoverage.h"
#include "s/str/Utf.h"

namespace tintery::gallery {

namespace {

constexpr std::int32_t ROW_GAP = 4;
constexpr std::int32_t NOTE_GAP = 8;
constexpr Color MISSING = s::gui::native::rgb(230, 0, 0);

}  // namespace

Size LanguageSection::paint(s::gui::IDrawContext& dc, const Style& style, s::gui::Point origin,
                            std::int32_t width, Landmarks&) {
  // names_ is set only by the constructor, so this recount happens on the first paint and is
  // skipped after that.
  if (unknown_.size() != names_.size()) {
    unknown_.clear();
    for (const std::u16string& name : names_)
      unknown_.push_back(s::gui::win::countUnknownGlyphs(name, style.font()));
  }
  std::int32_t y = origin.y;
  std::int32_t widest = width;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const s::gui::TextSize size = dc.measureText(names_[i], style.font());
    const DrawRect row{origin.x, y, origin.x + size.width, y + size.height};
    style.write(dc, row, names_[i], style.font(), s::gui::ALIGN_LEFT | s::gui::ALIGN_TOP);
    std::int32_t right = row.right;
    if (unknown_[i] > 0) {
      // The frame sits 2 pixels outside the row on every side.
      dc.drawFrame(row.inset(-2).toRect(), MISSING);
      const std::u16string note =
          u"\u2190 " + s::str::utf8ToUtf16(std::to_string(unknown_[i])) + u" missing";
      const s::gui::TextSize noteSize = dc.measureText(note, style.smallFont());
      const std::int32_t left = row.right + NOTE_GAP;
      s::gui::drawer::IText& text = *style.skin().getText();
      text.drawInColor(dc, {left, y, left + noteSize.width, row.bottom}, note, style.smallFont(),
                       s::gui::ALIGN_LEFT | s::gui::ALIGN_MIDDLE, MISSING);
      right = left + noteSize.width;
    }
    // The reported width is never less than the width passed in.
    widest = std::max(widest, right - origin.x);
    y = row.bottom + ROW_GAP;
  }
  // With no names, the height is 0 rather than −ROW_GAP.
  return {widest, names_.empty() ? 0 : y - ROW_GAP - origin.y};
}

}  // namespace tintery::gallery
