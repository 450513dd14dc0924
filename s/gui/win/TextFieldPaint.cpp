#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <optional>

#include "s/gui/drawer/SystemColors.h"
#include "s/gui/drawer/skin/Contrast.h"
#include "s/gui/win/TextField.h"
#include "s/gui/win/textfield/TextUnits.h"

// How the text field paints: frame and background, the text scrolled to
// keep the caret in view, the selection, the caret and the focus look.
namespace s::gui::win {

using std::int32_t;

TextSize TextField::measure(IDrawContext& dc, TextSize& minimum) const {
  const int32_t height = lineHeight(dc) + 2 * PADDING_Y;
  minimum = {MIN_WIDTH, height};
  return {PREFERRED_WIDTH, height};
}

int32_t TextField::lineHeight(IDrawContext& dc) const {
  return dc.measureText(u"Ag", font()).height;
}

// The x of every display index, measured once per text and font: the
// pointer is placed with them between paints.
void TextField::measureOffsets(IDrawContext& dc, std::u16string_view shown) {
  if (shown == measured_ && font().getRevision() == measuredRevision_ && !offsets_.empty()) {
    return;
  }
  measured_.assign(shown);
  measuredRevision_ = font().getRevision();
  offsets_.assign(shown.size() + 1, 0);
  for (std::size_t i = 1; i <= shown.size(); ++i) {
    offsets_[i] = textfield::isSecondHalf(shown, i)
                      ? offsets_[i - 1]
                      : dc.measureText(shown.substr(0, i), font()).width;
  }
}

int32_t TextField::xOf(int32_t displayIndex) const {
  if (offsets_.empty()) return 0;
  const auto last = static_cast<int32_t>(offsets_.size()) - 1;
  return offsets_[static_cast<std::size_t>(displayIndex < 0 ? 0 : std::min(displayIndex, last))];
}

// The caret stop nearest to a client x.
int32_t TextField::indexAt(int32_t x) const {
  if (offsets_.empty()) return 0;
  const int32_t along = x - PADDING_X + scroll_;
  std::size_t best = 0;
  int32_t bestDistance = INT32_MAX;
  for (std::size_t i = 0; i < offsets_.size(); ++i) {
    if (textfield::isSecondHalf(measured_, i)) continue;
    const int32_t distance = std::abs(offsets_[i] - along);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return editor_.textIndex(static_cast<int32_t>(best));
}

// Scrolls no further than needed: the caret inside the view, and no empty
// room after the text's end while the text is wider than the view.
void TextField::scrollToCaret(int32_t viewWidth) {
  const int32_t caret = xOf(editor_.displayIndex(editor_.caret()));
  if (caret < scroll_) scroll_ = caret;
  if (caret >= scroll_ + viewWidth) scroll_ = caret - viewWidth + 1;
  const int32_t end = xOf(static_cast<int32_t>(offsets_.size()) - 1) + 1;
  if (end - scroll_ < viewWidth) scroll_ = std::max(0, end - viewWidth);
  if (scroll_ < 0) scroll_ = 0;
}

void TextField::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  drawer::IText* text = textDrawer();
  const bool editableLook = isEnabled() && isEditable();
  // The fill behind the text when the field paints one of its own.
  std::optional<native::Color> fill;
  if (isTransparent()) {
    // Only the frame: the parent shows inside.
    if (text != nullptr) {
      const drawer::DrawRect edges[4] = {
          {client.left, client.top, client.right, client.top + 1},
          {client.left, client.bottom - 1, client.right, client.bottom},
          {client.left, client.top, client.left + 1, client.bottom},
          {client.right - 1, client.top, client.right, client.bottom}};
      for (const drawer::DrawRect& edge : edges) {
        dc.save();
        dc.clipTo(edge.toRect());
        text->drawField(dc, client, editableLook);
        dc.restore();
      }
    }
  } else {
    if (text != nullptr) text->drawField(dc, client, editableLook);
    fill = editableLook ? getBackgroundColor() : native::systemSettings().buttonFace;
    drawer::fill(dc, client.inset(1), *fill);
  }
  // The focus look: the frame in the highlight colour.
  if (focused_) dc.drawFrame(client.toRect(), drawer::SystemColors::HIGHLIGHT);
  if (text == nullptr) return;

  const std::u16string shown = editor_.displayText();
  measureOffsets(dc, shown);
  const drawer::DrawRect inner = client.inset(PADDING_X, 1, PADDING_X, 1);
  viewWidth_ = std::max(1, inner.width());
  scrollToCaret(viewWidth_);
  const int32_t height = lineHeight(dc);
  const int32_t top = (client.height() - height) / 2;
  const int32_t origin = inner.left - scroll_;
  const drawer::DrawRect line{origin, top, origin + xOf(static_cast<int32_t>(shown.size())) + 1,
                              top + height};
  constexpr int32_t ALIGN = ALIGN_LEFT | ALIGN_MIDDLE;

  // The skin's text colour, or black or white where it would barely show
  // on the field's own fill (a light field in a dark theme).
  native::Color ink = text->getColor(isEnabled() ? drawer::TEXT_NORMAL : drawer::TEXT_DIM);
  if (fill) ink = drawer::skin::readableOn(ink, *fill);
  dc.save();
  dc.clipTo(inner.toRect());
  text->drawInColor(dc, line, shown, font(), ALIGN, ink);
  if (editor_.hasSelection()) {
    const int32_t left = origin + xOf(editor_.displayIndex(editor_.selectionStart()));
    const int32_t right = origin + xOf(editor_.displayIndex(editor_.selectionEnd()));
    const native::Rect selection{left, top, right - left, height};
    // Without the focus the selection stays, greyed.
    dc.fillRect(selection,
                focused_ ? drawer::SystemColors::HIGHLIGHT : drawer::SystemColors::SHADOW);
    dc.save();
    dc.clipTo(selection);
    text->draw(dc, line, shown, font(), ALIGN, drawer::TEXT_ON_FILL);
    dc.restore();
  }
  caretX_ = origin + xOf(editor_.displayIndex(editor_.caret()));
  if (focused_ && caretOn_) {
    dc.drawLine(caretX_, top, caretX_, top + height - 1, ink);
  }
  dc.restore();
  // The input method shows what is being composed at the caret.
  if (focused_ && native() != nullptr) native()->setCaretSpot(caretX_, top + height);
}

}  // namespace s::gui::win
