/*
 * Computes the contrast ratio of two colours from their relative luminance. When a text colour
 * falls below READABLE_CONTRAST on its fill, it is swapped for black or white.
 */
#include "s/gui/drawer/skin/Contrast.h"

#include <algorithm>
#include <cmath>

namespace s::gui::drawer::skin {

namespace {

double channel(std::uint32_t value) {
  const double c = value / 255.0;
  // Undoes the sRGB curve: small values are linear, and the rest follow a 2.4 power.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of a 0x00BBGGRR colour.
double luminance(Color color) {
  return 0.2126 * channel(color & 0xFF) + 0.7152 * channel((color >> 8) & 0xFF) +
         0.0722 * channel((color >> 16) & 0xFF);
}

}  // namespace

double contrastRatio(Color a, Color b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // Black against white gives 1.05 / 0.05 = 21, the top of the range.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color readableOn(Color text, Color fill) {
  if (contrastRatio(text, fill) >= READABLE_CONTRAST) return text;
  constexpr Color BLACK = native::rgb(0, 0, 0);
  constexpr Color WHITE = native::rgb(255, 255, 255);
  // Ties go to black.
  return contrastRatio(BLACK, fill) >= contrastRatio(WHITE, fill) ? BLACK : WHITE;
}

}  // namespace s::gui::drawer::skin
