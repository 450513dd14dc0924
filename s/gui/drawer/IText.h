#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

// Colour slots of a text drawer.
enum TextColorSlot : std::int32_t {
  TEXT_NORMAL = 0,   // texts of enabled controls
  TEXT_CAPTION = 1,  // captions and titles
  TEXT_DIM = 2,      // texts of disabled controls
  TEXT_ON_FILL = 3,  // texts on a highlight fill (latched or pressed buttons, selections)
  TEXT_FIELD = 4,    // background of an editable field
  TEXT_FIELD2 = 5,   // background of a disabled or read-only field
  TEXT_LINE = 6,     // frame of a field
  TEXT_COLOR_SLOTS = 7,
};

// Passed instead of a slot: write in the font's own text colour.
constexpr std::int32_t TEXT_FONT_COLOR = -1;

// Measures and writes texts for the other drawers and for labels.
class IText : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IText";

  // The smallest and the preferred box of the text in the font.
  virtual void measure(IDrawContext& dc, std::u16string_view text, const Font& font,
                       TextSize& minimum, TextSize& preferred) = 0;
  // Writes the text placed in the rectangle by `align` (TextAlign bits) in the
  // colour of `colorSlot` (a TextColorSlot, or TEXT_FONT_COLOR).
  virtual void draw(IDrawContext& dc, const DrawRect& rect, std::u16string_view text,
                    const Font& font, std::int32_t align, std::int32_t colorSlot) = 0;
  // The same in an explicit colour.
  virtual void drawInColor(IDrawContext& dc, const DrawRect& rect, std::u16string_view text,
                           const Font& font, std::int32_t align, Color color) = 0;
  // The background and frame of a text field.
  virtual void drawField(IDrawContext& dc, const DrawRect& rect, bool editable) = 0;
};

}  // namespace s::gui::drawer
