#pragma once

#include <cstdint>
#include <vector>

#include "s/gui/native/NativeWindow.h"

// How monitors and their work areas come out of what the window system
// reports. No X type appears here, so it is checked without a display.
namespace s::gui::native::x11 {

// An area a panel or dock keeps for itself along one edge of the screen.
struct ReservedArea {
  enum class Edge : std::int32_t { Left, Right, Top, Bottom };
  Edge edge;
  Rect area;  // on the screen

  bool operator==(const ReservedArea&) const = default;
};

// The areas of a window's EWMH strut: the 12 values of
// _NET_WM_STRUT_PARTIAL (left, right, top, bottom widths from the screen's
// edges, then the first and last row or column each of them covers) or the 4
// of _NET_WM_STRUT (the widths, along whole edges). Widths are limited to
// the screen; spans ending before they start, zero widths and other counts
// of values give no area.
std::vector<ReservedArea> reservedAreas(const std::vector<unsigned long>& strut,
                                        const Rect& screen);

// The monitor less what panels keep: each reserved area reaching into the
// monitor moves that edge of the monitor in, past the area. When nothing is
// left (a panel claiming a whole monitor), the monitor's bounds.
Rect workAreaOf(const Rect& monitor, const std::vector<ReservedArea>& reserved);

// The common part of two rectangles; empty (all zero) when they do not meet.
Rect intersection(const Rect& a, const Rect& b);

// The smallest rectangle holding every monitor; empty without monitors.
Rect boundingBox(const std::vector<Monitor>& monitors);

// The monitors as reported, completed: the whole screen as the one monitor
// when none was reported, and the first one primary when none is. Work areas
// start as the bounds.
std::vector<Monitor> completeMonitors(std::vector<Monitor> reported, const Rect& screen);

}  // namespace s::gui::native::x11
