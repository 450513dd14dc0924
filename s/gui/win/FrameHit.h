#pragma once

#include <cstdint>

#include "s/gui/native/NativeWindow.h"

// Where a point of a skinned window lies for moving and resizing, and how a
// rectangle proposed while resizing is kept at the minimum size. Plain rules,
// shared by the window and its tests.
namespace s::gui::win {

enum class FrameArea : std::int32_t {
  CLIENT,
  CAPTION,  // dragging moves the window
  LEFT,
  RIGHT,
  TOP,
  BOTTOM,
  TOP_LEFT,
  TOP_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_RIGHT,
};

// The frame band along each edge and the stretch of an edge that counts as
// its corner, in logical pixels.
constexpr std::int32_t FRAME_EDGE = 5;
constexpr std::int32_t FRAME_CORNER = 30;

struct FrameQuery {
  std::int32_t width = 0;  // the window's size
  std::int32_t height = 0;
  std::int32_t x = 0;  // the point, relative to the window's top-left corner
  std::int32_t y = 0;
  bool skinned = false;  // the window draws its own frame
  bool easyDrag = false;
  bool rightButtonHeld = false;
  bool resizable = true;
};

FrameArea frameAreaAt(const FrameQuery& query);

// Whether dragging the area resizes the window.
inline bool isEdge(FrameArea area) {
  return area != FrameArea::CLIENT && area != FrameArea::CAPTION;
}

// The window-manager direction of a resize from that edge (_NET_WM_MOVERESIZE
// order: top-left, top, top-right, right, bottom-right, bottom, bottom-left,
// left); -1 for the client area and the caption.
std::int32_t resizeDirection(FrameArea area);
native::Cursor resizeCursor(FrameArea area);

// The rectangle `start` resized by dragging `area` by (dx, dy).
native::Rect resized(const native::Rect& start, FrameArea area, std::int32_t dx, std::int32_t dy);

// Widens (heightens) a proposed rectangle that is narrower (lower) than the
// minimum, on the side being dragged, when that switch is on.
native::Rect keepMinimumSize(const native::Rect& proposed, FrameArea area, std::int32_t minWidth,
                             std::int32_t minHeight, bool keepWidth, bool keepHeight);

}  // namespace s::gui::win
