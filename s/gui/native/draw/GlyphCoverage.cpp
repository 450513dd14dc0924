#include "s/gui/native/draw/GlyphCoverage.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include "s/gui/native/draw/TextLayout.h"
#include "s/gui/win/Font.h"

namespace s::gui::win {

std::int32_t countUnknownGlyphs(std::u16string_view text, const Font& font) {
  if (text.empty()) return 0;
  // The layout needs a cairo context for its font options; a one-pixel
  // surface is enough, nothing is drawn.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cairo = cairo_create(surface);
  std::int32_t unknown = 0;
  if (cairo_status(cairo) == CAIRO_STATUS_SUCCESS) {
    PangoLayout* layout = native::draw::createLayout(cairo, text, font.getValues());
    unknown = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
  }
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
  return unknown;
}

}  // namespace s::gui::win
