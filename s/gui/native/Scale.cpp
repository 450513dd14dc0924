/*
 * Converts coordinates between logical and device pixels by one clamped factor, and derives that
 * factor from the desktop's window-scale and font-dpi strings. Rectangles are converted edge by
 * edge, with width and height taken as differences of converted edges, and the three rectangle
 * conversions differ only in how device edges are rounded back.
 */
#include "s/gui/native/Scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace s::gui::native {

namespace {

// A number that fills the whole text, or 0.
double number(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Trailing text such as "2x", text with no number, and inf or nan all give 0, which fromDesktop
  // treats as unset.
  if (end == text || *end != '\0' || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

// A non-finite factor becomes 1; others are clamped, so 0.5 becomes 1 and 6 becomes 4.
Scale::Scale(double factor)
    : factor_(std::isfinite(factor) ? std::clamp(factor, MIN_FACTOR, MAX_FACTOR) : 1.0) {}

Scale Scale::fromDesktop(const char* windowScale, const char* fontDpi) {
  const double whole = number(windowScale);
  // Only an integer of 1 or more counts, so "1.5" or "0" fall through to the dpi.
  if (whole >= 1 && whole == std::floor(whole)) return Scale(whole);
  const double dpi = number(fontDpi);
  // Up to 96 dpi gives factor 1; 144 dpi gives 144 / 96 * 4 = 6, so 1.5, and 120 dpi gives 1.25.
  if (dpi <= BASE_DPI) return Scale();
  // Quarter steps keep one-pixel lines on whole device pixels at 2x and
  // close to them between.
  return Scale(std::round(dpi / BASE_DPI * 4) / 4);
}

std::int32_t Scale::toDevice(std::int32_t logical) const {
  return static_cast<std::int32_t>(std::lround(logical * factor_));
}

std::int32_t Scale::toLogical(std::int32_t device) const {
  // Floor rather than truncation: at factor 2, device -1 gives logical -1, not 0.
  return static_cast<std::int32_t>(std::floor(device / factor_));
}

Rect Scale::toDevice(const Rect& logical) const {
  const std::int32_t left = toDevice(logical.x);
  const std::int32_t top = toDevice(logical.y);
  // At 1.5, x 1 and width 1 give edges 2 and 3, so width 1; a neighbour at x 2 starts at device 3,
  // with no gap or overlap.
  return {left, top, toDevice(logical.x + logical.width) - left,
          toDevice(logical.y + logical.height) - top};
}

Rect Scale::toLogicalCovering(const Rect& device) const {
  const std::int32_t left = toLogical(device.x);
  const std::int32_t top = toLogical(device.y);
  const auto up = [&](std::int32_t value) {
    return static_cast<std::int32_t>(std::ceil(value / factor_));
  };
  return {left, top, up(device.x + device.width) - left, up(device.y + device.height) - top};
}

Rect Scale::toLogicalNearest(const Rect& device) const {
  const auto nearest = [&](std::int32_t value) {
    return static_cast<std::int32_t>(std::lround(value / factor_));
  };
  const std::int32_t left = nearest(device.x);
  const std::int32_t top = nearest(device.y);
  return {left, top, nearest(device.x + device.width) - left,
          nearest(device.y + device.height) - top};
}

}  // namespace s::gui::native
