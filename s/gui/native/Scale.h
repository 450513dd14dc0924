#pragma once

#include <cstdint>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native {

// The factor between the toolkit's logical pixels (what components, layouts,
// skins and hit tests work in) and the screen's device pixels: 1 at 96 dpi,
// 2 at 192 dpi. The native layer converts at its edge, so that everything
// above it is drawn at the screen's resolution without knowing it.
class Scale {
 public:
  static constexpr double MIN_FACTOR = 1.0;
  static constexpr double MAX_FACTOR = 4.0;
  // The resolution the logical pixels are made for.
  static constexpr double BASE_DPI = 96.0;

  Scale() = default;
  // Limited to MIN_FACTOR..MAX_FACTOR.
  explicit Scale(double factor);

  // The factor the desktop asks for: an integer window scale (GDK_SCALE)
  // when one is set, else the font resolution (Xft.dpi) over 96 in quarter
  // steps; 1 when neither says more. Either text may be null.
  static Scale fromDesktop(const char* windowScale, const char* fontDpi);

  double factor() const { return factor_; }
  bool isIdentity() const { return factor_ == 1.0; }

  // A length or coordinate.
  std::int32_t toDevice(std::int32_t logical) const;
  // Rounds towards minus infinity: the logical pixel a device pixel lies in.
  std::int32_t toLogical(std::int32_t device) const;
  // Rectangles by their edges, so that neighbours stay neighbours.
  Rect toDevice(const Rect& logical) const;
  // The logical rectangle covering every device pixel of the rectangle.
  Rect toLogicalCovering(const Rect& device) const;
  // The nearest logical rectangle (a window the window manager placed, a
  // monitor): for a rectangle made by toDevice, the one it was made from.
  Rect toLogicalNearest(const Rect& device) const;

 private:
  double factor_ = 1.0;
};

}  // namespace s::gui::native
