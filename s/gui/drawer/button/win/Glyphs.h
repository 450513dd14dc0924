#pragma once

#include <span>
#include <string_view>

#include "s/gui/drawer/DrawRect.h"

namespace s::gui::drawer::button::win {

// The prefix of a colour swatch: "#Color-" followed by hexadecimal digits of
// blue x 65536 + green x 256 + red (a button's setColor writes eight); the
// last six digits are the colour.
inline constexpr std::u16string_view SWATCH_PREFIX = u"#Color-";

// Draws the glyph `name` ("#X", "#Play", ...) centred in `content` in
// `color`, drawn on a 12 x 12 grid scaled to the largest square that fits.
// A swatch fills `content` with its colour inside a black frame; a swatch
// whose digits are missing or not all hexadecimal paints nothing. Returns
// false when no glyph has that name (the caller then writes the text).
bool drawGlyph(IDrawContext& dc, std::u16string_view name, const DrawRect& content, Color color);

// The colour named by a swatch, or false when `name` is no well-formed swatch.
bool parseSwatch(std::u16string_view name, Color& color);

// Every glyph name except the swatch prefix, in the order of the list.
std::span<const std::u16string_view> glyphNames();

}  // namespace s::gui::drawer::button::win
