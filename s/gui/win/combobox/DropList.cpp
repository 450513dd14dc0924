/*
 * Runs a modal drop-down list and returns the chosen row, or -1. `run` places a popup below the
 * anchor, grabs input and spins the thread's loop until `choose` sets `done_`. `rows_` supplies
 * the row count, whether a row can be chosen, and the painting of each row. At most MAX_ROWS rows
 * show at once, starting at `top_`, with a scroll bar only when there are more. `highlight`,
 * `scrollTo` and `rowAt` keep `top_` and `highlighted_` within the rows and map screen points to
 * rows.
 */
#include "s/gui/win/combobox/DropList.h"

#include <algorithm>

#include "s/gui/IDrawContext.h"
#include "s/gui/drawer/SystemColors.h"
#include "s/gui/win/popup/PopupPlacement.h"

namespace s::gui::win::combobox {

namespace {

constexpr native::Color SCROLL_TRACK = native::rgb(240, 240, 240);
constexpr native::Color SCROLL_THUMB = native::rgb(192, 192, 192);
constexpr std::int32_t MIN_THUMB = 10;

}  // namespace

// Example with rows 8 and count 20, so last is 12. Selection 2 with previous top 5: they are 3
// apart, so top becomes 2. Selection 9 with previous top 5: top stays 5. Previous top -1 with
// selection 15: 15 minus 4 gives 11, centring the selection. With three rows or fewer the
// selection goes to the top. No selection keeps the clamped previous top.
std::int32_t scrolledTop(std::int32_t previousTop, std::int32_t selection, std::int32_t rows,
                         std::int32_t count) {
  const std::int32_t last = std::max(0, count - rows);
  if (selection < 0) return std::clamp(previousTop, 0, last);
  std::int32_t top = selection;
  const std::int32_t apart =
      selection > previousTop ? selection - previousTop : previousTop - selection;
  if (previousTop >= 0 && apart < rows) {
    top = std::min(previousTop, selection);
  } else if (rows > 3) {
    top = std::max(0, selection - rows / 2);
  }
  return std::clamp(top, 0, last);
}

DropList::~DropList() {
  // Only a list whose `run` did not finish still holds `window_`, because `run` clears it before
  // destroying.
  if (window_ == nullptr) return;
  if (window_->hasPopupCapture()) window_->capturePopup(false);
  window_->destroy();
  window_ = nullptr;
}

std::int32_t DropList::run(native::IUiThread& thread, const native::Rect& anchor,
                           std::int32_t width, std::int32_t rowHeight, std::int32_t selected,
                           std::int32_t previousTop) {
  const std::int32_t count = rows_.rowCount();
  // A row height of at least 1 keeps the division in `rowAt` from dividing by zero. At least one
  // row is shown even for an empty list.
  rowHeight_ = std::max(rowHeight, 1);
  visible_ = std::min(std::max(count, 1), MAX_ROWS);
  // An out-of-range selection means no highlight.
  highlighted_ = selected >= 0 && selected < count ? selected : -1;
  top_ = scrolledTop(previousTop, highlighted_, visible_, count);
  chosen_ = -1;
  done_ = false;
  armed_ = false;
  const std::int32_t height = visible_ * rowHeight_ + 2 * FRAME;
  bounds_ = popup::placeBelow(anchor, width, height, thread.monitors());
  window_ = thread.createPopup(bounds_, this, native::PopupType::DropDownMenu);
  if (window_ == nullptr) return -1;
  window_->show(true);
  // The layer tries the grabs again for a while when another program holds
  // them; a list nothing could close is not left open.
  if (window_->capturePopup(true)) thread.runUntil([&] { return done_; });
  native::INativeWindow* window = window_;
  // `window_` is cleared before the destroy, so the destructor cannot destroy the popup a second
  // time.
  window_ = nullptr;
  if (window->hasPopupCapture()) window->capturePopup(false);
  window->destroy();
  return chosen_;
}

void DropList::repaint() {
  if (window_ != nullptr) window_->repaintRect({0, 0, bounds_.width, bounds_.height}, false);
}

void DropList::scrollTo(std::int32_t top) {
  top = std::clamp(top, 0, std::max(0, rows_.rowCount() - visible_));
  if (top == top_) return;
  top_ = top;
  repaint();
}

void DropList::highlight(std::int32_t row) {
  if (row < 0 || row >= rows_.rowCount()) return;
  if (row < top_) scrollTo(row);
  if (row >= top_ + visible_) scrollTo(row - visible_ + 1);
  if (row == highlighted_) return;
  highlighted_ = row;
  repaint();
}

void DropList::choose(std::int32_t row) {
  // Clicking a row that cannot be chosen leaves the list open.
  if (row < 0 || !rows_.isChoosable(row)) return;
  chosen_ = row;
  done_ = true;
}

bool DropList::overScrollBar(std::int32_t screenX, std::int32_t screenY) const {
  // This is the same test that `paint` uses for drawing the scroll bar.
  if (rows_.rowCount() <= MAX_ROWS) return false;
  const std::int32_t x = screenX - bounds_.x;
  const std::int32_t y = screenY - bounds_.y;
  return x >= bounds_.width - FRAME - SCROLL_BAR_WIDTH && x < bounds_.width - FRAME && y >= FRAME &&
         y < bounds_.height - FRAME;
}

std::int32_t DropList::rowAt(std::int32_t screenX, std::int32_t screenY) const {
  const std::int32_t x = screenX - bounds_.x;
  const std::int32_t y = screenY - bounds_.y - FRAME;
  // y is measured from inside the top frame, so a point on the frame or below the last shown row
  // gives -1.
  if (x < 0 || x >= bounds_.width || y < 0 || y >= visible_ * rowHeight_) return -1;
  if (overScrollBar(screenX, screenY)) return -1;
  // For example, with row height 20, `top_` 3 and y 45, the row is 3 + 2 = 5.
  const std::int32_t row = top_ + y / rowHeight_;
  return row < rows_.rowCount() ? row : -1;
}

void DropList::paint(IDrawContext& dc) {
  const native::Rect all{0, 0, bounds_.width, bounds_.height};
  dc.fillRect(all, drawer::SystemColors::WINDOW);
  dc.drawFrame(all, drawer::SystemColors::FRAME);
  const bool scrolls = rows_.rowCount() > MAX_ROWS;
  // Rows stop before the scroll bar, and each one is clipped to its own rectangle.
  const std::int32_t right = bounds_.width - FRAME - (scrolls ? SCROLL_BAR_WIDTH : 0);
  for (std::int32_t i = 0; i < visible_ && top_ + i < rows_.rowCount(); ++i) {
    const std::int32_t y = FRAME + i * rowHeight_;
    const drawer::DrawRect area{FRAME, y, right, y + rowHeight_};
    dc.save();
    dc.clipTo(area.toRect());
    rows_.paintRow(dc, area, top_ + i, top_ + i == highlighted_);
    dc.restore();
  }
  if (scrolls) paintScrollBar(dc);
}

void DropList::paintScrollBar(IDrawContext& dc) {
  const std::int32_t count = rows_.rowCount();
  const drawer::DrawRect track{bounds_.width - FRAME - SCROLL_BAR_WIDTH, FRAME,
                               bounds_.width - FRAME, bounds_.height - FRAME};
  drawer::fill(dc, track, SCROLL_TRACK);
  const std::int32_t length = track.height();
  // The thumb is proportional to the shown share of the rows, but never below MIN_THUMB. For
  // example, a track of 160 with 8 of 20 rows shown gives a thumb of 64 and a travel of 96; a
  // `top_` of 6 gives an offset of 96 × 6 / 12 = 48.
  const std::int32_t thumb = std::max(MIN_THUMB, length * visible_ / std::max(count, 1));
  const std::int32_t travel = std::max(0, length - thumb);
  const std::int32_t offset = count > visible_ ? travel * top_ / (count - visible_) : 0;
  drawer::fill(dc,
               {track.left + 2, track.top + offset, track.right - 2, track.top + offset + thumb},
               SCROLL_THUMB);
}

}  // namespace s::gui::win::combobox
