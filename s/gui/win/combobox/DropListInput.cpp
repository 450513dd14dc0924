/*
 * Turns the drop-down list's keyboard, wheel and pointer messages into highlight moves, scrolling
 * and a choice. Each handler works on highlighted_ and top_ through highlight, scrollTo and
 * choose, while Escape only sets done_, so run returns -1. A press or a pointer move arms the
 * list, and only an armed release chooses the row under the pointer.
 */
#include <algorithm>

#include "s/gui/win/combobox/DropList.h"
#include "s/gui/win/popup/ListNavigation.h"

// The drop-down list's keys, wheel and pointer.
namespace s::gui::win::combobox {

bool DropList::keyDown(const native::NativeMessage& message) {
  const std::int32_t count = rows_.rowCount();
  const popup::Selectable choosable = [this](std::int32_t row) { return rows_.isChoosable(row); };
  // The choosable row nearest to `row`, looking in direction `step` first.
  const auto nearest = [&](std::int32_t row, std::int32_t step) {
    // With no rows the clamp gives 0, both loops stop at once and -1 comes back; otherwise the
    // search runs in direction `step` first, then the other way from the same row.
    row = std::clamp(row, 0, std::max(count - 1, 0));
    for (std::int32_t r = row; r >= 0 && r < count; r += step) {
      if (choosable(r)) return r;
    }
    for (std::int32_t r = row; r >= 0 && r < count; r -= step) {
      if (choosable(r)) return r;
    }
    return -1;
  };
  switch (message.key) {
    case native::KEY_DOWN:
      // With nothing highlighted, Down starts at the first choosable row and Up at the last.
      highlight(highlighted_ < 0 ? popup::firstSelectable(count, choosable)
                                 : nearest(highlighted_ + 1, 1));
      return true;
    case native::KEY_UP:
      highlight(highlighted_ < 0 ? popup::lastSelectable(count, choosable)
                                 : nearest(highlighted_ - 1, -1));
      return true;
    case native::KEY_HOME:
      highlight(popup::firstSelectable(count, choosable));
      return true;
    case native::KEY_END:
      highlight(popup::lastSelectable(count, choosable));
      return true;
    case native::KEY_PAGE_DOWN:
      // A page is visible_ - 1 rows, so one row stays in view: highlighted 5 with 10 visible aims
      // at 14, then takes the nearest choosable row from there going down.
      highlight(nearest(std::max(highlighted_, 0) + visible_ - 1, 1));
      return true;
    case native::KEY_PAGE_UP:
      highlight(nearest(std::max(highlighted_, 0) - visible_ + 1, -1));
      return true;
    case native::KEY_RETURN:
    case native::KEY_KEYPAD_ENTER:
      choose(highlighted_);
      return true;
    case native::KEY_ESCAPE:
      done_ = true;
      return true;
    default:
      break;
  }
  // Every key is taken, so none reaches the box; a single printed character (not a control
  // character or a space) jumps to the next row whose text starts with it.
  if (message.text.size() == 1 && message.text[0] > u' ') {
    highlight(popup::nextStartingWith(count, highlighted_, message.text[0], choosable,
                                      [this](std::int32_t row) { return rows_.rowText(row); }));
  }
  return true;
}

bool DropList::wheel(const native::NativeMessage& message) {
  // Each notch moves the highlight one row: away from the user is up.
  const std::int32_t step = message.wheelNotches > 0 ? -1 : 1;
  const std::int32_t count = rows_.rowCount();
  for (std::int32_t notch = 0; notch < std::abs(message.wheelNotches); ++notch) {
    // With nothing highlighted, the first step lands on the last row going up or the first going
    // down; reaching either end stops the remaining notches.
    std::int32_t row = highlighted_ < 0 ? (step > 0 ? -1 : count) : highlighted_;
    do {
      row += step;
    } while (row >= 0 && row < count && !rows_.isChoosable(row));
    if (row < 0 || row >= count) break;
    highlight(row);
  }
  return true;
}

void DropList::pointerMoved(const native::NativeMessage& message) {
  const std::int32_t row = rowAt(message.screenX, message.screenY);
  if (row < 0 || !rows_.isChoosable(row)) return;
  // Only a MouseMove arms the release; other messages routed here only move the highlight.
  if (message.kind == native::MessageKind::MouseMove) armed_ = true;
  highlight(row);
}

void DropList::pressed(const native::NativeMessage& message) {
  if (overScrollBar(message.screenX, message.screenY)) {
    // A press on the track pages towards it.
    const std::int32_t y = message.screenY - bounds_.y - FRAME;
    const std::int32_t count = rows_.rowCount();
    const std::int32_t length = bounds_.height - 2 * FRAME;
    // The row the press stands for, in proportion: y 150 on a 300-pixel track of 60 rows is row
    // 30, so with top_ at 10 the list pages down by visible_ rows.
    const std::int32_t wanted = length > 0 ? y * count / length : 0;
    scrollTo(wanted < top_ ? top_ - visible_ : top_ + visible_);
    return;
  }
  const std::int32_t row = rowAt(message.screenX, message.screenY);
  if (row < 0) return;
  armed_ = true;
  // A press on a header or separator still arms the release but leaves the highlight where it was.
  if (rows_.isChoosable(row)) highlight(row);
}

void DropList::released(const native::NativeMessage& message) {
  const std::int32_t row = rowAt(message.screenX, message.screenY);
  // A release outside the rows, or before anything armed the list, is ignored.
  if (row >= 0 && armed_) choose(row);
}

}  // namespace s::gui::win::combobox
