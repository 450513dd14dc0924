/*
 * Lays out and paints the gallery's sections in two columns. Each section gets a title in the
 * title font, a one-pixel rule under it, and its body below, with fixed gaps between. The
 * constructor runs this pass once on a 1×1 memory surface to learn the picture's size. paint fills
 * the skin's window look over at least that size, then repeats the pass and records landmarks. The
 * left column has a fixed width; the right one is given width 0, so its sections set their own
 * width.
 */
#include "gallery/Gallery.h"

#include <algorithm>
#include <utility>

#include "gallery/ButtonSections.h"
#include "gallery/DrawerSection.h"
#include "gallery/LanguageSection.h"
#include "gallery/LayoutSection.h"
#include "s/gui/drawer/IBorder.h"
#include "s/gui/native/draw/MemDC.h"

namespace tintery::gallery {

namespace {

using s::gui::IDrawContext;

constexpr std::int32_t MARGIN = 16;
constexpr std::int32_t LEFT_WIDTH = 880;
constexpr std::int32_t COLUMN_GAP = 32;
constexpr std::int32_t SECTION_GAP = 22;
// From the title's text box down to its rule, and from the rule to the body.
constexpr std::int32_t RULE_GAP = 3;
constexpr std::int32_t BODY_GAP = 10;

}  // namespace

Gallery::Gallery(s::gui::drawer::ISkin& skin, std::vector<std::u16string> languageNames)
    : style_(skin) {
  left_.push_back(std::make_unique<GlyphSection>());
  left_.push_back(std::make_unique<ButtonSection>());
  left_.push_back(std::make_unique<DrawerSection>());
  left_.push_back(std::make_unique<LayoutSection>());
  right_.push_back(std::make_unique<LanguageSection>(std::move(languageNames)));
  // Every size comes from measured text, which does not depend on the
  // surface: a one-pixel scratch area measures the whole picture.
  s::gui::win::MemDC scratch;
  // If the scratch surface cannot be created, size_ keeps its constructed value.
  if (scratch.create(1, 1)) size_ = paintSections(scratch);
}

Gallery::~Gallery() = default;

void Gallery::paint(IDrawContext& dc) {
  // The background covers whichever is larger in each direction, the surface or the picture.
  const DrawRect all{0, 0, std::max(dc.getWidth(), size_.width),
                     std::max(dc.getHeight(), size_.height)};
  style_.skin().getWindow()->paint(dc, all);
  marks_.background = {MARGIN / 2, all.bottom - MARGIN / 2};
  paintSections(dc);
}

Size Gallery::paintSections(IDrawContext& dc) {
  bool first = true;
  auto column = [&](std::vector<std::unique_ptr<Section>>& sections, std::int32_t x,
                    std::int32_t width) {
    std::int32_t y = MARGIN;
    std::int32_t widest = 0;
    for (const auto& section : sections) {
      const s::gui::TextSize title = dc.measureText(section->title(), style_.titleFont());
      style_.write(dc, {x, y, x + std::max(width, title.width), y + title.height}, section->title(),
                   style_.titleFont(), s::gui::ALIGN_LEFT | s::gui::ALIGN_TOP,
                   s::gui::drawer::TEXT_CAPTION);
      const std::int32_t ruleY = y + title.height + RULE_GAP;
      // The body starts one pixel below the rule, for the rule itself, plus BODY_GAP.
      const Size body = section->paint(dc, style_, {x, ruleY + 1 + BODY_GAP}, width, marks_);
      // The rule is as wide as the widest of the column width, the body and the title.
      const std::int32_t ruleWidth = std::max({width, body.width, title.width});
      dc.drawLine(x, ruleY, x + ruleWidth - 1, ruleY, style_.line());
      // Since first is shared by both column calls, only the left column's first section sets
      // firstRule.
      if (first) marks_.firstRule = {x, ruleY, x + ruleWidth, ruleY + 1};
      first = false;
      widest = std::max(widest, ruleWidth);
      y = ruleY + 1 + BODY_GAP + body.height + SECTION_GAP;
    }
    // The height drops the gap after the last section and adds the bottom margin.
    return Size{widest, y - SECTION_GAP + MARGIN};
  };
  const Size left = column(left_, MARGIN, LEFT_WIDTH);
  // The right column starts after the left column's measured width, which can exceed LEFT_WIDTH.
  const std::int32_t rightX = MARGIN + left.width + COLUMN_GAP;
  const Size right = column(right_, rightX, 0);
  return {rightX + right.width + MARGIN, std::max(left.height, right.height)};
}

}  // namespace tintery::gallery
