#pragma once

#include <algorithm>
#include <cstdint>

#include "s/gui/IDrawContext.h"
#include "s/gui/native/NativeWindow.h"

namespace s::gui::win {
class Font;
}

namespace s::gui::drawer {

using Color = native::Color;
using Font = ::s::gui::win::Font;

// The rectangle drawers are called with: left and top are its first pixel,
// right and bottom lie one past its last (the width is right - left).
struct DrawRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  DrawRect inset(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) const {
    return {left + l, top + t, right - r, bottom - b};
  }
  DrawRect inset(std::int32_t all) const { return inset(all, all, all, all); }
  DrawRect moved(std::int32_t dx, std::int32_t dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  // As the drawing context takes it; an inverted rectangle becomes empty.
  native::Rect toRect() const {
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }
  static DrawRect of(const native::Rect& rect) {
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  }

  bool operator==(const DrawRect&) const = default;
};

// Nested one-pixel frames along the inside of the rectangle.
inline void drawFrames(IDrawContext& dc, const DrawRect& rect, std::int32_t thickness,
                       Color color) {
  for (std::int32_t i = 0; i < thickness; ++i) {
    const DrawRect ring = rect.inset(i);
    if (ring.isEmpty()) return;
    dc.drawFrame(ring.toRect(), color);
  }
}

inline void fill(IDrawContext& dc, const DrawRect& rect, Color color) {
  if (!rect.isEmpty()) dc.fillRect(rect.toRect(), color);
}

}  // namespace s::gui::drawer
