#pragma once

#include "gallery/Section.h"

namespace tintery::gallery {

// Every glyph of the button drawer as a button, its name under it, in a grid
// as wide as the column.
class GlyphSection final : public Section {
 public:
  std::u16string_view title() const override { return u"Glyphs"; }
  Size paint(s::gui::IDrawContext& dc, const Style& style, s::gui::Point origin, std::int32_t width,
             Landmarks& marks) override;
};

// The button drawer's looks: states, latched, disabled, flat, frame styles.
class ButtonSection final : public Section {
 public:
  std::u16string_view title() const override { return u"Buttons"; }
  Size paint(s::gui::IDrawContext& dc, const Style& style, s::gui::Point origin, std::int32_t width,
             Landmarks& marks) override;
};

}  // namespace tintery::gallery
