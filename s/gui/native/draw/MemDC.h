#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "s/gui/IDrawContext.h"
#include "s/thread/Pool.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace s::image::win {
class BufferedImage;
}
namespace s::io {
class IOutputStream;
}

namespace s::gui::win {

// Off-screen drawing area: a cairo image surface of a given size with its
// drawing state. The native layer copies its pixels to a window in one step;
// tests and screenshots read them back as a straight-alpha BufferedImage or a
// PNG file. Recycling destroys it at once.
class MemDC final : public thread::PooledObject<MemDC>, public IDrawContext {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_MemDC";
  static constexpr std::int32_t POOL_CAPACITY = 0;

  MemDC() { clear(); }
  ~MemDC() override { clear(); }
  MemDC(const MemDC&) = delete;
  MemDC& operator=(const MemDC&) = delete;

  // Releases the surface.
  void clear() override;
  // A new surface of width x height, every pixel transparent black (the old
  // one is released). False, and no surface, when a side is not positive or
  // the surface cannot be had.
  bool create(std::int32_t width, std::int32_t height);
  bool isCreated() const { return cairo_ != nullptr; }

  // The area in logical pixels (the surface's size over the scale).
  std::int32_t getWidth() const override;
  std::int32_t getHeight() const override;
  // Draws everything `factor` times larger: callers work in logical pixels
  // on a surface of device pixels (2 at 192 dpi). Clears origin and clips.
  void setScale(double factor);
  double getScale() const { return scale_; }
  void fillRect(const native::Rect& rect, native::Color color) override;
  void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                native::Color color) override;
  void drawFrame(const native::Rect& rect, native::Color color) override;
  void fillPolygon(std::span<const Point> points, native::Color color) override;
  void drawPolygon(std::span<const Point> points, native::Color color) override;
  TextSize measureText(std::u16string_view text, const Font& font) override;
  void drawText(std::u16string_view text, std::int32_t x, std::int32_t y,
                const Font& font) override;
  void drawText(std::u16string_view text, const native::Rect& rect, const Font& font,
                std::int32_t align) override;
  void setClip(const native::Rect& rect) override;
  void clearClip() override;
  void translate(std::int32_t dx, std::int32_t dy) override;
  void clipTo(const native::Rect& rect) override;
  void save() override;
  void restore() override;
  void drawImage(image::IBufferedImage& image, std::int32_t x, std::int32_t y) override;

  // The surface's pixels, rows top-down `getStride()` bytes apart, 4 bytes a
  // pixel in blue, green, red, alpha order with the colours premultiplied by
  // alpha (the surface's own format). Null without a surface.
  const std::uint8_t* getPixels();
  std::int32_t getStride() const;
  // A copy of the pixels in the program's format (straight alpha), or null
  // without a surface; the caller recycles it.
  image::win::BufferedImage* toImage();
  // The pixels as a PNG file with alpha, through the program's PNG writer.
  bool writePng(io::IOutputStream& stream);
  // To a new file (an existing one is never replaced).
  bool writePng(std::u16string_view path);

  // The font families the text is shown in, one per run in visual order, as
  // the font lookup chose them.
  std::vector<std::string> fontFamiliesUsed(std::u16string_view text, const Font& font);

 private:
  void setColor(native::Color color);
  void tracePolygon(std::span<const Point> points);
  void strokePixelPath();

  // Origin and clip areas in surface pixels; kept by save().
  struct State {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    bool clipped = false;  // `clip` narrows the surface
    native::Rect clip;
    bool userClipped = false;  // `userClip` (from setClip) narrows further
    native::Rect userClip;
  };
  // Puts the state into the cairo context.
  void applyState();

  // Sizes of texts measured in this context, by text, font, language and
  // scale: layouts measure the same texts again and again, and shaping is
  // the dearest part of it.
  std::unordered_map<std::string, TextSize> measured_;

  State state_;
  double scale_ = 1.0;
  std::vector<State> saved_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace s::gui::win
