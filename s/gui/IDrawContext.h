#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "s/gui/native/NativeWindow.h"

namespace s::image {
class IBufferedImage;
}
namespace s::gui::win {
class Font;
}

namespace s::gui {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct TextSize {
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool operator==(const TextSize&) const = default;
};

// Placement of a text in a rectangle: one horizontal and one vertical value,
// or-ed together.
enum TextAlign : std::int32_t {
  ALIGN_LEFT = 0,
  ALIGN_CENTER = 1,
  ALIGN_RIGHT = 2,
  ALIGN_TOP = 0,
  ALIGN_MIDDLE = 4,
  ALIGN_BOTTOM = 8,
};

// What skins' drawers paint with. Coordinates are whole pixels with the
// origin at the top-left corner; pixel (x, y) is the square from (x, y) to
// (x + 1, y + 1). Colours are 0x00BBGGRR and opaque. Everything drawn is cut
// to the clip rectangle, when one is set, and to the drawing area.
//
// A context can be moved and narrowed for one painter at a time: translate
// moves the origin, clipTo narrows the area that can be drawn, and save /
// restore bracket such changes. A painter inside clipTo cannot draw outside
// it, not even through setClip, which only narrows further.
class IDrawContext {
 public:
  virtual ~IDrawContext() = default;

  // The size of the whole drawing surface, whatever the origin and clip.
  virtual std::int32_t getWidth() const = 0;
  virtual std::int32_t getHeight() const = 0;

  // Fills exactly the pixels of the rectangle.
  virtual void fillRect(const native::Rect& rect, native::Color color) = 0;

  // A one-pixel line from pixel (x1, y1) to pixel (x2, y2), both included and
  // without smoothing: a horizontal line touches exactly one row.
  virtual void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        native::Color color) = 0;
  // A one-pixel frame along the inside edges of the rectangle.
  virtual void drawFrame(const native::Rect& rect, native::Color color) = 0;
  // Polygons through the given pixels, closed from the last point back to
  // the first. A filled polygon covers its inside and its edge pixels; an
  // outlined one only its edges (one-pixel lines as drawLine).
  virtual void fillPolygon(std::span<const Point> points, native::Color color) = 0;
  virtual void drawPolygon(std::span<const Point> points, native::Color color) = 0;

  // The box a text takes in a font: advance width and line height, summed
  // over its lines.
  virtual TextSize measureText(std::u16string_view text, const win::Font& font) = 0;
  // Writes a text in the font's text colour with its box's top-left corner
  // at (x, y).
  virtual void drawText(std::u16string_view text, std::int32_t x, std::int32_t y,
                        const win::Font& font) = 0;
  // Writes a text placed in a rectangle by `align` (TextAlign bits); what
  // does not fit is cut at the rectangle's edges.
  virtual void drawText(std::u16string_view text, const native::Rect& rect, const win::Font& font,
                        std::int32_t align) = 0;

  // Limits all further drawing to the rectangle (replacing an earlier
  // setClip), or lifts that limit; the area of clipTo stays in force.
  virtual void setClip(const native::Rect& rect) = 0;
  virtual void clearClip() = 0;

  // Moves the origin by (dx, dy): what is drawn at (0, 0) afterwards lands
  // where (dx, dy) was.
  virtual void translate(std::int32_t dx, std::int32_t dy) = 0;
  // Narrows the area that can be drawn to the rectangle (current
  // coordinates); only restore widens it again.
  virtual void clipTo(const native::Rect& rect) = 0;
  // Keeps the origin and the clip areas, and puts back the last ones kept.
  virtual void save() = 0;
  virtual void restore() = 0;

  // Lays the picture's pixels over the area with their top-left corner at
  // (x, y), blended by their alpha when the picture has one; a picture
  // without alpha is drawn opaque.
  virtual void drawImage(image::IBufferedImage& image, std::int32_t x, std::int32_t y) = 0;
};

}  // namespace s::gui
