#pragma once

#include <string>
#include <vector>

#include "gallery/Section.h"

namespace tintery::gallery {

// The languages' own names in one column, in the controls' font. A name
// with characters that no font has a glyph for is framed in red with the
// number of such characters beside it, so that missing glyphs stand out
// rather than hiding as empty boxes.
class LanguageSection final : public Section {
 public:
  explicit LanguageSection(std::vector<std::u16string> names) : names_(std::move(names)) {}
  std::u16string_view title() const override { return u"Languages"; }
  Size paint(s::gui::IDrawContext& dc, const Style& style, s::gui::Point origin, std::int32_t width,
             Landmarks& marks) override;

 private:
  std::vector<std::u16string> names_;
  // Unknown glyphs per name, counted on first paint.
  std::vector<std::int32_t> unknown_;
};

}  // namespace tintery::gallery
