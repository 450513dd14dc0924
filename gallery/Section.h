#pragma once

#include <cstdint>
#include <string_view>

#include "gallery/Style.h"
#include "s/gui/IDrawContext.h"

namespace tintery::gallery {

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Where chosen parts of the picture were painted, so that a look at their
// pixels can tell whether they came out right.
struct Landmarks {
  // A point of the window's background that nothing else paints.
  s::gui::Point background;
  // The first title's rule: a one-pixel line from left to right - 1 at top.
  DrawRect firstRule;
  // The first glyph button's outer rectangle.
  DrawRect firstGlyphButton;
  // A list row on the alternate background, and the selected row.
  DrawRect alternateRow;
  DrawRect selectedRow;
};

// One titled part of the gallery. The gallery writes the title; the section
// paints its body.
class Section {
 public:
  virtual ~Section() = default;
  virtual std::u16string_view title() const = 0;
  // Paints the body with its top-left corner at `origin`, in at most `width`
  // pixels across (0: as wide as it needs), and returns the size it took.
  // Sizes depend only on the style, so painting into a scratch drawing
  // context measures the section.
  virtual Size paint(s::gui::IDrawContext& dc, const Style& style, s::gui::Point origin,
                     std::int32_t width, Landmarks& marks) = 0;
};

}  // namespace tintery::gallery
