/*
 * Paints the layout section as a row of equal boxes, one per layout kind, each under its caption,
 * with every spacer filled in a fixed colour where the toolkit placed it and outlined in a darker
 * shade. The placements come from layOutDemoBoxes and are kept in boxes_. paint computes them
 * again only when there are none yet or when the width it is given yields a different box width,
 * so repeated paints at one width reuse them.
 */
#include "gallery/LayoutSection.h"

#include <algorithm>
#include <array>

#include "s/gui/drawer/IListBox.h"

namespace tintery::gallery {

namespace {

using s::gui::native::rgb;

constexpr std::int32_t BOX_HEIGHT = 110;
constexpr std::int32_t GAP = 10;
constexpr std::int32_t CAPTION_GAP = 3;
constexpr std::int32_t KINDS = 7;

// The spacers' colours, the same in every theme, and a darker edge for each
// so that touching spacers stay apart.
constexpr std::array<Color, 7> FILLS = {rgb(230, 90, 80),  rgb(240, 170, 50),  rgb(100, 185, 90),
                                        rgb(80, 145, 225), rgb(165, 105, 215), rgb(60, 190, 190),
                                        rgb(225, 115, 175)};

// Scales each 8-bit channel to three fifths, rounding down, so 230 becomes 138 and the edge stays
// the same hue as its fill.
Color darker(Color color) {
  auto channel = [color](int shift) { return static_cast<std::int32_t>((color >> shift) & 0xFF); };
  return rgb(channel(0) * 3 / 5, channel(8) * 3 / 5, channel(16) * 3 / 5);
}

}  // namespace

Size LayoutSection::paint(s::gui::IDrawContext& dc, const Style& style, s::gui::Point origin,
                          std::int32_t width, Landmarks&) {
  // The boxes share the width left after six gaps, never less than 40 pixels each: a width of 800
  // gives (800 - 60) / 7 = 105.
  const std::int32_t boxWidth = std::max(40, (width - (KINDS - 1) * GAP) / KINDS);
  if (boxes_.empty() || boxWidth != boxWidth_) {
    boxes_ = layOutDemoBoxes(boxWidth, BOX_HEIGHT);
    boxWidth_ = boxWidth;
  }
  // "Ag" reaches above and below the line, so its height covers any caption in the small font.
  const std::int32_t captionHeight = dc.measureText(u"Ag", style.smallFont()).height;
  const std::int32_t boxTop = origin.y + captionHeight + CAPTION_GAP;
  const Color backdrop = style.skin().getListBox()->getColor(s::gui::drawer::LIST_BACKGROUND);
  std::int32_t x = origin.x;
  for (const LaidOutBox& box : boxes_) {
    style.write(dc, {x, origin.y, x + boxWidth, origin.y + captionHeight}, box.caption,
                style.smallFont(), s::gui::ALIGN_LEFT | s::gui::ALIGN_TOP);
    // The box's outer edge over a backdrop that sets the spacers apart from
    // the window in every theme.
    dc.fillRect({x, boxTop, boxWidth, BOX_HEIGHT}, backdrop);
    dc.drawFrame({x, boxTop, boxWidth, BOX_HEIGHT}, style.line());
    for (std::size_t i = 0; i < box.children.size(); ++i) {
      const s::gui::native::Rect& child = box.children[i];
      // Colours repeat from the first after seven spacers.
      const Color fill = FILLS[i % FILLS.size()];
      // Child positions are relative to the box's outer corner, so they are shifted by the box's
      // left edge and its top below the caption.
      const s::gui::native::Rect placed{x + child.x, boxTop + child.y, child.width, child.height};
      dc.fillRect(placed, fill);
      dc.drawFrame(placed, darker(fill));
    }
    x += boxWidth + GAP;
  }
  // Boxes and gaps without a trailing gap: seven boxes of 105 give 7 * 115 - 10 = 795 pixels
  // across.
  return {static_cast<std::int32_t>(boxes_.size()) * (boxWidth + GAP) - GAP,
          captionHeight + CAPTION_GAP + BOX_HEIGHT};
}

}  // namespace tintery::gallery
