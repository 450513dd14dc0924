#include "s/gui/native/draw/AppIcon.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "s/gui/native/IconPictures.h"

namespace s::gui::native::draw {

namespace {

// The design on a unit square; every length below is a fraction of the side.
//
// The tile: a rounded square with a margin around it, as icon themes expect.
constexpr double TILE_MARGIN = 1.0 / 16.0;
constexpr double TILE_RADIUS = 3.0 / 16.0;
// The swatches: three discs around a centre a little below the middle, one
// at the top and two below it, overlapping in the centre.
constexpr double SWATCH_CENTRE_X = 0.5;
constexpr double SWATCH_CENTRE_Y = 0.53;
constexpr double SWATCH_OFFSET = 0.14;
constexpr double SWATCH_RADIUS = 0.225;

struct Rgb {
  double red;
  double green;
  double blue;
};

constexpr Rgb rgbOf(std::uint32_t value) {
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

// The tile's fill, from its top edge to its bottom edge, and its rim.
constexpr Rgb TILE_TOP = rgbOf(0x3A4259);
constexpr Rgb TILE_BOTTOM = rgbOf(0x1E2331);
constexpr double RIM_ALPHA = 0.16;

// One colour at three hues 120 degrees apart (saturation 0.7, value 0.97):
// the colour variants the program makes, side by side.
constexpr std::array<Rgb, 3> SWATCH_COLOURS = {
    rgbOf(0xF7844A),  // hue 20, orange
    rgbOf(0x4AF784),  // hue 140, mint
    rgbOf(0x844AF7),  // hue 260, violet
};
// Angles of the swatch centres around the common centre, in degrees
// (0 = right, growing clockwise on screen).
constexpr std::array<double, 3> SWATCH_ANGLES = {270.0, 30.0, 150.0};

// Light adding up where swatches overlap ("screen": 1 - (1 - a)(1 - b)).
Rgb screen(const Rgb& a, const Rgb& b) {
  return {1 - (1 - a.red) * (1 - b.red), 1 - (1 - a.green) * (1 - b.green),
          1 - (1 - a.blue) * (1 - b.blue)};
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDeleter {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Cairo = std::unique_ptr<cairo_t, CairoDeleter>;

void roundedRect(cairo_t* cr, double x, double y, double side, double radius) {
  const double pi = std::acos(-1.0);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + side - radius, y + radius, radius, -pi / 2, 0);
  cairo_arc(cr, x + side - radius, y + side - radius, radius, 0, pi / 2);
  cairo_arc(cr, x + radius, y + side - radius, radius, pi / 2, pi);
  cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// The tile, its edges on whole pixels so that they stay sharp at small sizes.
void paintTile(cairo_t* cr, int size) {
  const double margin = std::max(1.0, std::round(size * TILE_MARGIN));
  const double side = size - 2 * margin;
  if (side <= 0) return;  // too small for a tile
  const double radius = side * TILE_RADIUS / (1 - 2 * TILE_MARGIN);
  roundedRect(cr, margin, margin, side, radius);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, margin, 0, margin + side);
  cairo_pattern_add_color_stop_rgb(fill, 0, TILE_TOP.red, TILE_TOP.green, TILE_TOP.blue);
  cairo_pattern_add_color_stop_rgb(fill, 1, TILE_BOTTOM.red, TILE_BOTTOM.green, TILE_BOTTOM.blue);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  // A faint light rim one pixel wide inside the edge sets the tile off from
  // dark backgrounds.
  roundedRect(cr, margin + 0.5, margin + 0.5, side - 1, std::max(0.0, radius - 0.5));
  cairo_set_source_rgba(cr, 1, 1, 1, RIM_ALPHA);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void swatchPath(cairo_t* cr, int size, std::size_t index) {
  const double pi = std::acos(-1.0);
  const double angle = SWATCH_ANGLES[index] * pi / 180;
  const double x = (SWATCH_CENTRE_X + SWATCH_OFFSET * std::cos(angle)) * size;
  const double y = (SWATCH_CENTRE_Y + SWATCH_OFFSET * std::sin(angle)) * size;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, SWATCH_RADIUS * size, 0, 2 * pi);
}

void fillWith(cairo_t* cr, const Rgb& colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
  cairo_fill(cr);
}

// Each swatch in its colour, then each overlap of two and the overlap of all
// three in their added-up light, each painted over what lies beneath, clipped
// to the swatches it lies in.
void paintSwatches(cairo_t* cr, int size) {
  for (std::size_t i = 0; i < SWATCH_COLOURS.size(); ++i) {
    swatchPath(cr, size, i);
    fillWith(cr, SWATCH_COLOURS[i]);
  }
  for (std::size_t i = 0; i < SWATCH_COLOURS.size(); ++i) {
    const std::size_t j = (i + 1) % SWATCH_COLOURS.size();
    cairo_save(cr);
    swatchPath(cr, size, i);
    cairo_clip(cr);
    swatchPath(cr, size, j);
    fillWith(cr, screen(SWATCH_COLOURS[i], SWATCH_COLOURS[j]));
    cairo_restore(cr);
  }
  cairo_save(cr);
  swatchPath(cr, size, 0);
  cairo_clip(cr);
  swatchPath(cr, size, 1);
  cairo_clip(cr);
  swatchPath(cr, size, 2);
  fillWith(cr, screen(screen(SWATCH_COLOURS[0], SWATCH_COLOURS[1]), SWATCH_COLOURS[2]));
  cairo_restore(cr);
}

bool usableSize(int size) {
  return size >= 1 && size <= MAX_ICON_SIDE;
}

// The icon painted onto a new transparent surface; null when cairo fails.
Surface paintIcon(int size) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  Cairo cr(cairo_create(surface.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  paintTile(cr.get(), size);
  paintSwatches(cr.get(), size);
  cairo_surface_flush(surface.get());
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

// cairo keeps native-endian 0xAARRGGBB words with the colours multiplied by
// alpha; icon pictures want them divided back out.
std::uint32_t unpremultiplied(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  if (alpha == 0) return 0;
  if (alpha == 255) return pixel;
  auto channel = [&](int shift) {
    const std::uint32_t value = (pixel >> shift) & 0xFF;
    return std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

IconPicture pictureOf(cairo_surface_t* surface, int size) {
  IconPicture picture;
  picture.width = size;
  picture.height = size;
  picture.argb.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < size; ++x)
      picture.argb.push_back(unpremultiplied(row[x]));
  }
  return picture;
}

}  // namespace

std::vector<IconPicture> appIconPictures(std::initializer_list<int> sizes) {
  std::vector<IconPicture> pictures;
  for (const int size : sizes) {
    if (!usableSize(size)) continue;
    const Surface surface = paintIcon(size);
    if (surface != nullptr) pictures.push_back(pictureOf(surface.get(), size));
  }
  return pictures;
}

bool writeAppIconPng(int size, const std::string& path) {
  if (!usableSize(size)) return false;
  const Surface surface = paintIcon(size);
  return surface != nullptr &&
         cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace s::gui::native::draw
