/*
 * Paints a thin scroll bar and works out where its thumb lies. Both paint and getThumbRect use
 * arrowLength for the end parts, so the track paint draws between them is the same one
 * getThumbRect divides. paint asks getThumbRect for the thumb with the same arguments, so the
 * painted thumb and the reported one match.
 */
#include "s/gui/drawer/scrollbar/win/Thin.h"

#include <algorithm>

#include "s/gui/drawer/SystemColors.h"
#include "s/gui/drawer/button/win/Glyphs.h"

namespace s::gui::drawer::scrollbar::win {

namespace {

// The arrow parts' length along the bar: the bar's thickness, at most a third
// of its length.
std::int32_t arrowLength(const DrawRect& rect, bool vertical) {
  const std::int32_t along = vertical ? rect.height() : rect.width();
  const std::int32_t across = vertical ? rect.width() : rect.height();
  // A vertical bar 17 by 300 gets 17, while one 17 by 30 gets 10, so both end parts and a track
  // still fit.
  return std::min(across, along / 3);
}

// A filled triangle pointing the given way (0 up, 1 down, 2 left, 3 right),
// centred in the part.
void arrow(IDrawContext& dc, const DrawRect& part, std::int32_t way, Color color) {
  // Parts with a shorter side under 4 pixels get no triangle.
  const std::int32_t size = std::min(part.width(), part.height()) / 4;
  if (size < 1) return;
  const std::int32_t cx = part.left + (part.width() - 1) / 2;
  const std::int32_t cy = part.top + (part.height() - 1) / 2;
  Point p[3];
  switch (way) {
    case 0:
      p[0] = {cx - size, cy + size / 2}, p[1] = {cx + size, cy + size / 2},
      p[2] = {cx, cy - size / 2 - 1};
      break;
    case 1:
      p[0] = {cx - size, cy - size / 2}, p[1] = {cx + size, cy - size / 2},
      p[2] = {cx, cy + size / 2 + 1};
      break;
    case 2:
      p[0] = {cx + size / 2, cy - size}, p[1] = {cx + size / 2, cy + size},
      p[2] = {cx - size / 2 - 1, cy};
      break;
    default:
      p[0] = {cx - size / 2, cy - size}, p[1] = {cx - size / 2, cy + size},
      p[2] = {cx + size / 2 + 1, cy};
      break;
  }
  dc.fillPolygon(p, color);
}

}  // namespace

void Thin::clear() {
  colors_[SCROLL_LINE] = SystemColors::FRAME;
  colors_[SCROLL_THUMB] = native::rgb(205, 205, 205);
}

DrawRect Thin::getThumbRect(const DrawRect& rect, const ScrollLook& look) const {
  // An empty rect or an inverted range yields an empty thumb, which paint then skips.
  if (rect.isEmpty() || look.maximum < look.minimum) return {};
  const std::int32_t ends = arrowLength(rect, look.vertical);
  const std::int32_t track = (look.vertical ? rect.height() : rect.width()) - 2 * ends;
  if (track <= 0) return {};
  // Computed in 64 bits so that neither a range spanning most 32-bit values nor track times page
  // can overflow.
  const std::int64_t span = static_cast<std::int64_t>(look.maximum) - look.minimum;
  const std::int64_t page = std::max(0, look.page);
  // Take a 300-pixel vertical bar with 17-pixel ends: the track is 266. Range 0 to 100 with page
  // 10 gives length 266 * 10 / 110 = 24. Position 50 gives offset 242 * 50 / 100 = 121, so the
  // thumb spans 138 to 162.
  std::int64_t length = span + page > 0 ? track * page / (span + page) : track;
  if (span == 0) length = track;
  // The lower bound is cut down to the track, so it never exceeds the upper bound on tracks
  // shorter than MIN_THUMB.
  length = std::clamp<std::int64_t>(length, std::min(MIN_THUMB, track), track);
  const std::int64_t position =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(look.position) - look.minimum, 0, span);
  const std::int64_t offset = span > 0 ? (track - length) * position / span : 0;
  const auto start = static_cast<std::int32_t>(ends + offset);
  const auto end = static_cast<std::int32_t>(ends + offset + length);
  if (look.vertical) return {rect.left, rect.top + start, rect.right, rect.top + end};
  return {rect.left + start, rect.top, rect.left + end, rect.bottom};
}

void Thin::paint(IDrawContext& dc, const DrawRect& rect, const ScrollLook& look) {
  if (rect.isEmpty()) return;
  const Color line = colors_[SCROLL_LINE];
  dc.drawFrame(rect.toRect(), line);
  const std::int32_t ends = arrowLength(rect, look.vertical);
  if (ends > 0) {
    const DrawRect first = look.vertical
                               ? DrawRect{rect.left, rect.top, rect.right, rect.top + ends}
                               : DrawRect{rect.left, rect.top, rect.left + ends, rect.bottom};
    const DrawRect last = look.vertical
                              ? DrawRect{rect.left, rect.bottom - ends, rect.right, rect.bottom}
                              : DrawRect{rect.right - ends, rect.top, rect.right, rect.bottom};
    dc.drawFrame(first.toRect(), line);
    dc.drawFrame(last.toRect(), line);
    arrow(dc, first, look.vertical ? 0 : 2, line);
    arrow(dc, last, look.vertical ? 1 : 3, line);
  }
  // A disabled bar still shows its frame and arrows.
  if (!look.enabled) return;
  const DrawRect thumb = getThumbRect(rect, look);
  if (thumb.isEmpty()) return;
  fill(dc, thumb, colors_[SCROLL_THUMB]);
  dc.drawFrame(thumb.toRect(), line);
  if (look.state != LOOK_NORMAL)
    button::win::drawGlyph(dc, look.vertical ? u"#ThumbLineV" : u"#ThumbLineH", thumb.inset(2),
                           line);
}

}  // namespace s::gui::drawer::scrollbar::win
