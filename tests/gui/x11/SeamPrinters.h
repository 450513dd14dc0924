/*
 * Google Test printers for Rect and Monitor make failed comparisons readable, showing bounds as
 * {x, y, width x height} and monitors with their work area and primary flag.
 */
#pragma once

#include <ostream>

#include "s/gui/native/NativeWindow.h"

// Readable failures for the seam's plain structs.
namespace s::gui::native {

inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "{" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << "}";
}

inline void PrintTo(const Monitor& monitor, std::ostream* out) {
  *out << "monitor ";
  PrintTo(monitor.bounds, out);
  *out << " working in ";
  PrintTo(monitor.workArea, out);
  if (monitor.primary) *out << ", primary";
}

}  // namespace s::gui::native
