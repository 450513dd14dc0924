/*
 * Maps each native cursor shape to a cursor-font glyph and caches the created X cursor by the
 * shape's enum value, so each shape is made once until free().
 */
#include "s/gui/native/x11/Cursors.h"

#include <X11/cursorfont.h>

namespace s::gui::native::x11 {

namespace {

unsigned int glyph(native::Cursor shape) {
  switch (shape) {
    case native::Cursor::Arrow:
      return XC_left_ptr;
    case native::Cursor::Hand:
      return XC_hand2;
    case native::Cursor::Text:
      return XC_xterm;
    case native::Cursor::SizeWE:
      return XC_sb_h_double_arrow;
    case native::Cursor::SizeNS:
      return XC_sb_v_double_arrow;
    case native::Cursor::SizeNWSE:
      return XC_bottom_right_corner;
    case native::Cursor::SizeNESW:
      return XC_bottom_left_corner;
    case native::Cursor::Move:
      return XC_fleur;
  }
  // Reached only for values outside the listed enumerators.
  return XC_left_ptr;
}

}  // namespace

::Cursor Cursors::get(Display* display, native::Cursor shape) {
  const auto index = static_cast<std::size_t>(shape);
  // An enum value past the eight slots gets None rather than indexing out of range.
  if (index >= cursors_.size()) return None;
  // None marks an empty slot.
  if (cursors_[index] == None) cursors_[index] = XCreateFontCursor(display, glyph(shape));
  return cursors_[index];
}

void Cursors::free(Display* display) {
  for (::Cursor& cursor : cursors_) {
    if (cursor != None) XFreeCursor(display, cursor);
    // Reset so that a later get() creates a fresh cursor instead of returning a freed one.
    cursor = None;
  }
}

}  // namespace s::gui::native::x11
