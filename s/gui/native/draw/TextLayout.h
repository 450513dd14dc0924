#pragma once

#include <pango/pangocairo.h>

#include <string_view>

#include "s/gui/win/FontSetting.h"

namespace s::gui::native::draw {

// The family the dialog face "MS Shell Dlg 2" is shown in: the system's
// sans-serif, as fontconfig resolves it.
constexpr const char* DIALOG_FACE = "MS Shell Dlg 2";
constexpr const char* DIALOG_FAMILY = "sans-serif";

// The pango font description for a font's values: face (the dialog face
// mapped to DIALOG_FAMILY), absolute pixel size from the height, weight and
// slant. The caller frees it.
PangoFontDescription* describeFont(PangoContext* context, const win::FontValues& font);

// A layout of the text in the font, for drawing on `cairo`: underline and
// strike-out as attributes, smoothing by the font's quality, no hinting so
// that sizes do not depend on the surface. The caller unrefs it.
PangoLayout* createLayout(cairo_t* cairo, std::u16string_view text, const win::FontValues& font);

// The box of a laid-out text in whole pixels, relative to the layout's
// origin: its logical extents (advance widths, line heights) grown to hold
// every pixel of ink, since marks of some scripts reach above the line.
PangoRectangle textBox(PangoLayout* layout);

}  // namespace s::gui::native::draw
