#pragma once

#include <cstdint>
#include <string_view>

namespace s::gui::win {

class Font;

// How many characters of `text` no installed font has a glyph for, when the
// text is laid out in `font` as the drawing context lays it out (the font
// lookup falls back to other families first). 0 means every character is
// drawn with a real glyph; the others would show as empty boxes.
std::int32_t countUnknownGlyphs(std::u16string_view text, const Font& font);

}  // namespace s::gui::win
