/*
 * Sorts a point of a window into an edge, corner, caption or client area. It maps an edge area to
 * a resize direction and a cursor, and computes the rectangle that a drag from that area proposes.
 * resized and keepMinimumSize both change only the sides chosen by the side helpers, so the
 * opposite side stays fixed.
 */
#include "s/gui/win/FrameHit.h"

namespace s::gui::win {

FrameArea frameAreaAt(const FrameQuery& q) {
  // Edges and corners exist only on skinned, resizable windows; any other window goes straight to
  // the caption or client test.
  if (q.skinned && q.resizable) {
    const bool left = q.x < FRAME_EDGE;
    const bool right = q.x >= q.width - FRAME_EDGE;
    const bool top = q.y < FRAME_EDGE;
    const bool bottom = q.y >= q.height - FRAME_EDGE;
    const bool nearLeft = q.x < FRAME_CORNER;
    const bool nearRight = q.x >= q.width - FRAME_CORNER;
    const bool nearTop = q.y < FRAME_CORNER;
    const bool nearBottom = q.y >= q.height - FRAME_CORNER;
    // A corner is the 5-pixel band within 30 pixels of it: in a 200×100 window, (2, 20) is
    // TOP_LEFT even though y is past the top band. Top-left is checked first, so in a window
    // narrower than 60 pixels it wins where the corner stretches overlap.
    if ((left && nearTop) || (top && nearLeft)) return FrameArea::TOP_LEFT;
    if ((right && nearTop) || (top && nearRight)) return FrameArea::TOP_RIGHT;
    if ((left && nearBottom) || (bottom && nearLeft)) return FrameArea::BOTTOM_LEFT;
    if ((right && nearBottom) || (bottom && nearRight)) return FrameArea::BOTTOM_RIGHT;
    if (left) return FrameArea::LEFT;
    if (right) return FrameArea::RIGHT;
    if (top) return FrameArea::TOP;
    if (bottom) return FrameArea::BOTTOM;
  }
  // With easy drag, every point left over moves the window, except while the right button is held.
  if (q.easyDrag && !q.rightButtonHeld) return FrameArea::CAPTION;
  return FrameArea::CLIENT;
}

std::int32_t resizeDirection(FrameArea area) {
  switch (area) {
    case FrameArea::TOP_LEFT:
      return 0;
    case FrameArea::TOP:
      return 1;
    case FrameArea::TOP_RIGHT:
      return 2;
    case FrameArea::RIGHT:
      return 3;
    case FrameArea::BOTTOM_RIGHT:
      return 4;
    case FrameArea::BOTTOM:
      return 5;
    case FrameArea::BOTTOM_LEFT:
      return 6;
    case FrameArea::LEFT:
      return 7;
    default:
      return -1;
  }
}

native::Cursor resizeCursor(FrameArea area) {
  switch (area) {
    case FrameArea::LEFT:
    case FrameArea::RIGHT:
      return native::Cursor::SizeWE;
    case FrameArea::TOP:
    case FrameArea::BOTTOM:
      return native::Cursor::SizeNS;
    case FrameArea::TOP_LEFT:
    case FrameArea::BOTTOM_RIGHT:
      return native::Cursor::SizeNWSE;
    case FrameArea::TOP_RIGHT:
    case FrameArea::BOTTOM_LEFT:
      return native::Cursor::SizeNESW;
    default:
      return native::Cursor::Arrow;
  }
}

namespace {

bool movesLeftSide(FrameArea a) {
  return a == FrameArea::LEFT || a == FrameArea::TOP_LEFT || a == FrameArea::BOTTOM_LEFT;
}
bool movesRightSide(FrameArea a) {
  return a == FrameArea::RIGHT || a == FrameArea::TOP_RIGHT || a == FrameArea::BOTTOM_RIGHT;
}
bool movesTopSide(FrameArea a) {
  return a == FrameArea::TOP || a == FrameArea::TOP_LEFT || a == FrameArea::TOP_RIGHT;
}
bool movesBottomSide(FrameArea a) {
  return a == FrameArea::BOTTOM || a == FrameArea::BOTTOM_LEFT || a == FrameArea::BOTTOM_RIGHT;
}

}  // namespace

native::Rect resized(const native::Rect& start, FrameArea area, std::int32_t dx, std::int32_t dy) {
  native::Rect r = start;
  // Dragging the left side shifts x and shrinks the width by the same dx, so the right edge stays
  // put: {x 10, width 100} dragged 20 right becomes {x 30, width 80}, with the right edge still at
  // 110.
  if (movesLeftSide(area)) {
    r.x += dx;
    r.width -= dx;
  } else if (movesRightSide(area)) {
    r.width += dx;
  }
  if (movesTopSide(area)) {
    r.y += dy;
    r.height -= dy;
  } else if (movesBottomSide(area)) {
    r.height += dy;
  }
  return r;
}

native::Rect keepMinimumSize(const native::Rect& proposed, FrameArea area, std::int32_t minWidth,
                             std::int32_t minHeight, bool keepWidth, bool keepHeight) {
  native::Rect r = proposed;
  if (keepWidth && r.width < minWidth) {
    // The side being dragged gives way; the other one stays where it is.
    if (movesLeftSide(area)) r.x -= minWidth - r.width;
    r.width = minWidth;
  }
  if (keepHeight && r.height < minHeight) {
    if (movesTopSide(area)) r.y -= minHeight - r.height;
    r.height = minHeight;
  }
  return r;
}

}  // namespace s::gui::win
