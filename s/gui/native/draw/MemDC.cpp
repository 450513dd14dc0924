/*
 * Implements the off-screen drawing context on a cairo ARGB32 image surface. create() must succeed
 * before anything shows, and each drawing call returns early without a context. Origin, clips and
 * scale live in State and scale_, and applyState rebuilds the cairo matrix and clip from them
 * after every change, so save and restore only copy State. Text goes through createLayout and
 * textBox, with measured sizes kept in measured_ under a byte key. Pixels come in through
 * drawImage and go out through toImage and writePng, converted between straight and premultiplied
 * alpha on the way.
 */
#include "s/gui/native/draw/MemDC.h"

#include "s/gui/native/TextLanguage.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "s/gui/native/draw/TextLayout.h"
#include "s/gui/win/Font.h"
#include "s/image/IBufferedImage.h"
#include "s/image/png/EncodeSetting.h"
#include "s/image/win/BufferedImage.h"

namespace s::gui::win {

using native::Color;
using native::Rect;
using std::int32_t;
using std::uint8_t;

// Destroys the context before the surface it draws on, then resets size, scale, origin, clips and
// saved states. The constructor, the destructor and create all call it, so it must cope with
// nothing allocated.
void MemDC::clear() {
  if (cairo_ != nullptr) cairo_destroy(cairo_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  cairo_ = nullptr;
  surface_ = nullptr;
  width_ = height_ = 0;
  scale_ = 1.0;
  state_ = {};
  saved_.clear();
}

// Clears first, so a failed call leaves no surface behind rather than the old one. On success the
// context strokes one-pixel lines with square caps and round joins, which drawLine and the polygon
// strokes rely on.
bool MemDC::create(int32_t width, int32_t height) {
  clear();
  if (width <= 0 || height <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cairo = cairo_create(surface);
  if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return false;
  }
  // Shapes are drawn on whole pixels, never smoothed; text has its own
  // smoothing from the font.
  cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cairo, 1.0);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
  surface_ = surface;
  cairo_ = cairo;
  width_ = width;
  height_ = height;
  return true;
}

// Colours are 0x00BBGGRR: the low byte is red, so 0x0000FF gives pure red and 0xFF0000 pure blue.
// The source is always opaque, and bits above 23 are ignored.
void MemDC::setColor(Color color) {
  cairo_set_source_rgb(cairo_, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                       ((color >> 16) & 0xFF) / 255.0);
}

// A width or height of 0 or less draws nothing; with smoothing off, a rectangle on whole
// coordinates covers exactly its pixels.
void MemDC::fillRect(const Rect& rect, Color color) {
  if (cairo_ == nullptr || rect.width <= 0 || rect.height <= 0) return;
  setColor(color);
  cairo_rectangle(cairo_, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(cairo_);
}

// Slanted lines run through pixel centres; the square caps make each end
// pixel whole.
void MemDC::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Color color) {
  if (cairo_ == nullptr) return;
  // Both ends are included: (5,2) to (1,2) becomes the rectangle {1,2,5,1}, and (3,3) to (3,3) a
  // single pixel.
  if (x1 == x2 || y1 == y2) {
    // Straight lines (and single pixels, which a stroke would leave out) are
    // filled as one-pixel-wide rectangles.
    fillRect({std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1},
             color);
    return;
  }
  setColor(color);
  cairo_move_to(cairo_, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cairo_, x2 + 0.5, y2 + 0.5);
  cairo_stroke(cairo_);
}

// Four one-pixel strips inside the rectangle; right and bottom are the last pixels covered, so
// {0,0,4,3} gives right 3 and bottom 2. Corner pixels are painted twice, which changes nothing
// because the colour is opaque.
void MemDC::drawFrame(const Rect& rect, Color color) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const int32_t right = rect.x + rect.width - 1;
  const int32_t bottom = rect.y + rect.height - 1;
  fillRect({rect.x, rect.y, rect.width, 1}, color);
  fillRect({rect.x, bottom, rect.width, 1}, color);
  fillRect({rect.x, rect.y, 1, rect.height}, color);
  fillRect({right, rect.y, 1, rect.height}, color);
}

// Starts a fresh path; the first cairo_line_to, having no current point, acts as a move. The path
// is closed back to the first point, so callers list each vertex once.
void MemDC::tracePolygon(std::span<const Point> points) {
  cairo_new_path(cairo_);
  for (const Point& p : points)
    cairo_line_to(cairo_, p.x + 0.5, p.y + 0.5);
  cairo_close_path(cairo_);
}

void MemDC::fillPolygon(std::span<const Point> points, Color color) {
  if (cairo_ == nullptr || points.empty()) return;
  setColor(color);
  tracePolygon(points);
  // The fill is kept and stroked too, so the filled shape also takes in the outline pixels that
  // drawPolygon draws for the same points.
  cairo_fill_preserve(cairo_);
  cairo_stroke(cairo_);
}

void MemDC::drawPolygon(std::span<const Point> points, Color color) {
  if (cairo_ == nullptr || points.empty()) return;
  setColor(color);
  tracePolygon(points);
  cairo_stroke(cairo_);
}

namespace {

// Kept measurements per context; past this many the store starts afresh.
constexpr std::size_t MAX_MEASURED_TEXTS = 4096;

// Appends the value's bytes as they lie in memory, sizeof value of them, with no separator; the
// fixed sizes keep the fields apart.
template <class T>
void appendBytes(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything a text's measured size depends on besides the context.
std::string measureKey(std::u16string_view text, const win::FontValues& font, double scale) {
  // The key is scale, the five sizes, the six flags, the interface language ended by a zero byte,
  // the face name's UTF-16 bytes followed by its length, then the text. The length after the face
  // keeps face "ab" with text "c" apart from face "a" with text "bc", whose bytes would otherwise
  // run together.
  std::string key;
  key.reserve(text.size() * 2 + font.faceName.size() * 2 + 64);
  appendBytes(key, scale);
  for (const auto value :
       {font.height, font.width, font.escapement, font.orientation, font.weight}) {
    appendBytes(key, value);
  }
  for (const auto value : {font.italic, font.underline, font.strikeOut, font.quality,
                           font.pitchAndFamily, font.charSet}) {
    appendBytes(key, value);
  }
  key += native::textLanguage();
  key += '\0';
  key.append(reinterpret_cast<const char*>(font.faceName.data()), font.faceName.size() * 2);
  appendBytes(key, font.faceName.size());
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  return key;
}

}  // namespace

// Returns the stored size when text, font, language and scale match an earlier call; otherwise
// lays the text out on this context and keeps the size of its textBox. Without a surface the size
// is empty; empty text is laid out and stored like any other.
TextSize MemDC::measureText(std::u16string_view text, const Font& font) {
  if (cairo_ == nullptr) return {};
  std::string key = measureKey(text, font.getValues(), scale_);
  if (const auto found = measured_.find(key); found != measured_.end()) return found->second;
  PangoLayout* layout = native::draw::createLayout(cairo_, text, font.getValues());
  const PangoRectangle box = native::draw::textBox(layout);
  g_object_unref(layout);
  const TextSize size{box.width, box.height};
  // A full store is emptied whole rather than trimmed, then the new size goes in.
  if (measured_.size() >= MAX_MEASURED_TEXTS) measured_.clear();
  measured_.emplace(std::move(key), size);
  return size;
}

void MemDC::drawText(std::u16string_view text, int32_t x, int32_t y, const Font& font) {
  if (cairo_ == nullptr || text.empty()) return;
  PangoLayout* layout = native::draw::createLayout(cairo_, text, font.getValues());
  const PangoRectangle box = native::draw::textBox(layout);
  setColor(font.getTextColor());
  // Shifting by the box offset puts the box's top-left on (x, y): a box with y of -2, from ink
  // above the line, draws the layout at y + 2.
  cairo_move_to(cairo_, x - box.x, y - box.y);
  pango_cairo_show_layout(cairo_, layout);
  // Drops the current point left by cairo_move_to so it does not carry into later path calls.
  cairo_new_path(cairo_);
  g_object_unref(layout);
}

void MemDC::drawText(std::u16string_view text, const Rect& rect, const Font& font, int32_t align) {
  if (cairo_ == nullptr || text.empty() || rect.width <= 0 || rect.height <= 0) return;
  PangoLayout* layout = native::draw::createLayout(cairo_, text, font.getValues());
  // The pango alignment lines up the lines of multi-line text with one another; the position
  // inside rect is worked out below from the box.
  pango_layout_set_alignment(layout, (align & ALIGN_RIGHT) != 0    ? PANGO_ALIGN_RIGHT
                                     : (align & ALIGN_CENTER) != 0 ? PANGO_ALIGN_CENTER
                                                                   : PANGO_ALIGN_LEFT);
  const PangoRectangle box = native::draw::textBox(layout);
  const int32_t width = box.width;
  const int32_t height = box.height;
  int32_t x = rect.x;
  // Right wins over centre and bottom over middle when both are set; with neither, the text sits
  // at the left or top. Example: a 40-pixel text centred in a rect at x 10, width 100, starts at
  // 10 + 30 = 40. Text larger than the rect gets a negative offset and is cut by the clip.
  if ((align & ALIGN_RIGHT) != 0) {
    x = rect.x + rect.width - width;
  } else if ((align & ALIGN_CENTER) != 0) {
    x = rect.x + (rect.width - width) / 2;
  }
  int32_t y = rect.y;
  if ((align & ALIGN_BOTTOM) != 0) {
    y = rect.y + rect.height - height;
  } else if ((align & ALIGN_MIDDLE) != 0) {
    y = rect.y + (rect.height - height) / 2;
  }
  // The clip is added inside cairo_save and cairo_restore, so the clip applyState set is back
  // afterwards.
  cairo_save(cairo_);
  cairo_rectangle(cairo_, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(cairo_);
  setColor(font.getTextColor());
  cairo_move_to(cairo_, x - box.x, y - box.y);
  pango_cairo_show_layout(cairo_, layout);
  cairo_new_path(cairo_);
  cairo_restore(cairo_);
  g_object_unref(layout);
}

namespace {

// Rectangles are half-open. When they do not overlap, the result keeps the computed left and top
// with zero size, which clips everything. Example: {0,0,10,10} with {5,5,10,10} gives {5,5,5,5}.
Rect intersection(const Rect& a, const Rect& b) {
  const int32_t left = std::max(a.x, b.x);
  const int32_t top = std::max(a.y, b.y);
  const int32_t right = std::min(a.x + a.width, b.x + b.width);
  const int32_t bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

}  // namespace

// Rounds up, so a partial logical pixel still counts: a 201-pixel surface at scale 2 is 101 wide.
int32_t MemDC::getWidth() const {
  return static_cast<int32_t>(std::ceil(width_ / scale_));
}

int32_t MemDC::getHeight() const {
  return static_cast<int32_t>(std::ceil(height_ / scale_));
}

// A factor of 0 or less falls back to 1. Origin, clips and saved states are dropped, so nothing
// set at the old scale carries over.
void MemDC::setScale(double factor) {
  scale_ = factor > 0 ? factor : 1.0;
  state_ = {};
  saved_.clear();
  applyState();
}

// Rebuilt from scratch each time in this order: identity, scale, clip, origin. The clip comes
// before the translation, so clip rectangles are in untranslated logical pixels; that is why
// setClip and clipTo add the current origin when they store them. Both clips are cut to the
// logical area and to each other.
void MemDC::applyState() {
  if (cairo_ == nullptr) return;
  cairo_identity_matrix(cairo_);
  cairo_reset_clip(cairo_);
  cairo_scale(cairo_, scale_, scale_);
  if (state_.clipped || state_.userClipped) {
    Rect area{0, 0, getWidth(), getHeight()};
    if (state_.clipped) area = intersection(area, state_.clip);
    if (state_.userClipped) area = intersection(area, state_.userClip);
    cairo_rectangle(cairo_, area.x, area.y, area.width, area.height);
    cairo_clip(cairo_);
  }
  cairo_translate(cairo_, state_.dx, state_.dy);
}

// Replaces any earlier setClip area rather than narrowing it; negative sizes become 0 and clip
// everything. A clipTo area still applies on top.
void MemDC::setClip(const Rect& rect) {
  state_.userClipped = true;
  state_.userClip = {rect.x + state_.dx, rect.y + state_.dy, std::max(rect.width, 0),
                     std::max(rect.height, 0)};
  applyState();
}

// Removes only the setClip area; a clipTo area stays until restore or setScale.
void MemDC::clearClip() {
  state_.userClipped = false;
  applyState();
}

// Offsets add up: translate(5, 0) twice moves the origin 10 pixels right.
void MemDC::translate(int32_t dx, int32_t dy) {
  state_.dx += dx;
  state_.dy += dy;
  applyState();
}

// Each call can only narrow: the area, moved by the current origin, is intersected with the clip
// already in force.
void MemDC::clipTo(const Rect& rect) {
  const Rect area{rect.x + state_.dx, rect.y + state_.dy, std::max(rect.width, 0),
                  std::max(rect.height, 0)};
  state_.clip = state_.clipped ? intersection(state_.clip, area) : area;
  state_.clipped = true;
  applyState();
}

// Pushes only State; cairo's own save stack is not used, because applyState rebuilds the context
// from State.
void MemDC::save() {
  saved_.push_back(state_);
}

// A restore without a matching save does nothing.
void MemDC::restore() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  applyState();
}

// Our pixels keep their colours apart from alpha; the surface wants them
// multiplied by alpha, so each pixel is converted on the way in.
void MemDC::drawImage(image::IBufferedImage& image, int32_t x, int32_t y) {
  const int32_t width = image.getWidth();
  const int32_t height = image.getHeight();
  if (cairo_ == nullptr || width <= 0 || height <= 0) return;
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(source);
    return;
  }
  uint8_t* data = cairo_image_surface_get_data(source);
  const int stride = cairo_image_surface_get_stride(source);
  const bool alpha = image.hasAlpha();
  // Source rows are read as four bytes a pixel in blue, green, red, alpha order. Without alpha,
  // every pixel is opaque and colours pass unchanged. Rounding example: 200 at alpha 128 gives
  // (25600 + 127) / 255 = 100.
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* in = image.getRow(row);
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    for (int32_t column = 0; column < width; ++column, in += 4) {
      const std::uint32_t a = alpha ? in[3] : 255;
      const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      out[column] =
          (a << 24) | (premultiply(in[2]) << 16) | (premultiply(in[1]) << 8) | premultiply(in[0]);
    }
  }
  cairo_surface_mark_dirty(source);
  // Painted at (x, y) through the current scale, origin and clip, blended over what is already
  // there.
  cairo_set_source_surface(cairo_, source, x, y);
  cairo_paint(cairo_);
  // Setting another source drops the context's reference to the temporary surface before it is
  // destroyed.
  cairo_set_source_rgb(cairo_, 0, 0, 0);
  cairo_surface_destroy(source);
}

// Flushes so that drawing still pending in cairo is in memory before the bytes are read.
const uint8_t* MemDC::getPixels() {
  if (surface_ == nullptr) return nullptr;
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

int32_t MemDC::getStride() const {
  return surface_ != nullptr ? cairo_image_surface_get_stride(surface_) : 0;
}

// Copies in device pixels, width_ by height_, not logical ones. Output bytes are blue, green, red,
// alpha, the same order drawImage reads. The image is marked as having alpha only when some pixel
// is not fully opaque.
image::win::BufferedImage* MemDC::toImage() {
  const uint8_t* pixels = getPixels();
  if (pixels == nullptr) return nullptr;
  image::win::BufferedImage* image = image::win::BufferedImage::create(width_, height_);
  if (image == nullptr) return nullptr;
  const int32_t stride = getStride();
  bool transparent = false;
  for (int32_t row = 0; row < height_; ++row) {
    const auto* in =
        reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) * stride);
    uint8_t* out = image->getRow(row);
    for (int32_t column = 0; column < width_; ++column, out += 4) {
      const std::uint32_t pixel = in[column];
      const std::uint32_t a = pixel >> 24;
      // Colours are divided back by alpha with rounding and capped at 255, and fully transparent
      // pixels become 0. Example: 100 at alpha 128 gives (25500 + 64) / 128 = 199, so a round trip
      // through drawImage can lose a step.
      const auto straight = [a](std::uint32_t c) {
        return static_cast<uint8_t>(a == 0 ? 0
                                           : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
      };
      out[0] = straight(pixel & 0xFF);
      out[1] = straight((pixel >> 8) & 0xFF);
      out[2] = straight((pixel >> 16) & 0xFF);
      out[3] = static_cast<uint8_t>(a);
      transparent = transparent || a != 255;
    }
  }
  image->setHasAlpha(transparent);
  return image;
}

namespace {

// Shared by both writePng overloads. Copies the surface with toImage and hands it to the image's
// PNG writer with transparency kept and interlacing off. False when there is no surface, the copy
// fails or the writer fails.
template <class Target>
bool writeSurfacePng(MemDC& dc, Target&& target) {
  auto picture = thread::own(dc.toImage());
  if (picture == nullptr) return false;
  auto setting = thread::obtainOwned<image::png::EncodeSetting>();
  setting->keepTransparency = 1;
  setting->withInterlace = 0;
  return picture->writePng(target, *setting);
}

}  // namespace

bool MemDC::writePng(io::IOutputStream& stream) {
  return writeSurfacePng(*this, stream);
}

bool MemDC::writePng(std::u16string_view path) {
  return writeSurfacePng(*this, path);
}

// Walks the layout run by run. Pango yields a null run at each line end, which is skipped, and
// continue inside the do-while still advances the iterator. A run whose family has no name adds an
// empty string, so each run with a font adds one entry. Without a surface the list is empty.
std::vector<std::string> MemDC::fontFamiliesUsed(std::u16string_view text, const Font& font) {
  std::vector<std::string> families;
  if (cairo_ == nullptr) return families;
  PangoLayout* layout = native::draw::createLayout(cairo_, text, font.getValues());
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    if (run == nullptr || run->item->analysis.font == nullptr) continue;
    PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
    const char* family = pango_font_description_get_family(description);
    families.emplace_back(family != nullptr ? family : "");
    pango_font_description_free(description);
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  g_object_unref(layout);
  return families;
}

}  // namespace s::gui::win
