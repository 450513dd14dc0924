/*
 * One pop-up window of a menu chain at a given depth. measure sizes the rows, through the menu's
 * drawer when a measuring context exists or by fixed sizes otherwise. It must run before show, and
 * before rowAt, rowTop and paint see any rows. The PopupHook steps turn native messages into
 * hot-row changes and calls back into the chain, which opens sub-menus, records a choice or
 * dismisses. hot_ is always -1 or a row that can be chosen.
 */
#include "s/gui/win/popupmenu/MenuLevel.h"

#include <algorithm>

#include "s/gui/IDrawContext.h"
#include "s/gui/Measuring.h"
#include "s/gui/win/PopupMenu.h"
#include "s/gui/win/popupmenu/MenuChain.h"

namespace s::gui::win::popupmenu {

namespace {

// Row sizes without a measuring context (no drawing library): enough to
// lay out and route the pointer.
constexpr std::int32_t PLAIN_ROW_HEIGHT = 20;
constexpr std::int32_t PLAIN_SEPARATOR_HEIGHT = 7;
constexpr std::int32_t PLAIN_CHAR_WIDTH = 7;
constexpr std::int32_t PLAIN_ROW_EXTRA = 50;

}  // namespace

MenuLevel::MenuLevel(MenuChain& chain, PopupMenu& menu, std::int32_t depth)
    : chain_(chain), menu_(menu), depth_(depth) {}

MenuLevel::~MenuLevel() {
  close();
}

std::int32_t MenuLevel::rowCount() const {
  return static_cast<std::int32_t>(menu_.entries().size());
}

bool MenuLevel::isSelectable(std::int32_t row) const {
  return row >= 0 && row < rowCount() &&
         menu_.entries()[static_cast<std::size_t>(row)].isSelectable();
}

bool MenuLevel::isSubMenuRow(std::int32_t row) const {
  return row >= 0 && row < rowCount() &&
         menu_.entries()[static_cast<std::size_t>(row)].kind == MenuEntry::Kind::SUB_MENU;
}

drawer::MenuItemLook MenuLevel::lookOf(std::int32_t row) const {
  // The row must be in range; the callers here pass only rows below rowCount.
  const MenuEntry& entry = menu_.entries()[static_cast<std::size_t>(row)];
  drawer::MenuItemLook look;
  if (entry.kind == MenuEntry::Kind::SUB_MENU) {
    // A sub-menu entry shows the sub-menu's title rather than its own text.
    look.text = entry.subMenu->titleView();
  } else {
    look.text = entry.text;
  }
  look.font = &menu_.font();
  look.hoverFont = &menu_.hoverFont();
  look.background = menu_.background();
  look.separator = entry.kind == MenuEntry::Kind::SEPARATOR;
  look.checked = entry.checked;
  look.enabled = entry.enabled;
  // The look is rebuilt on every call, so hot reflects hot_ at the moment of measuring or
  // painting.
  look.hot = row == hot_;
  look.subMenu = entry.kind == MenuEntry::Kind::SUB_MENU;
  return look;
}

void MenuLevel::measure() {
  rowHeights_.clear();
  std::int32_t widest = 0;
  std::int32_t total = 0;
  // Without a measuring context or a drawer, the fixed plain sizes are used instead.
  IDrawContext* dc = measuringContext();
  drawer::IMenu* drawer = menu_.drawer();
  for (std::int32_t row = 0; row < rowCount(); ++row) {
    const drawer::MenuItemLook look = lookOf(row);
    drawer::MenuItemSize size;
    if (dc != nullptr && drawer != nullptr) {
      size = drawer->measureItem(*dc, look);
    } else if (look.separator) {
      size = {PLAIN_ROW_EXTRA, PLAIN_SEPARATOR_HEIGHT};
    } else {
      // A plain text row is 7 per code unit plus 50 wide and 20 high: "Open" gives 4 * 7 + 50 = 78
      // wide.
      size = {static_cast<std::int32_t>(look.text.size()) * PLAIN_CHAR_WIDTH + PLAIN_ROW_EXTRA,
              PLAIN_ROW_HEIGHT};
    }
    rowHeights_.push_back(size.height);
    widest = std::max(widest, size.width);
    total += size.height;
  }
  width_ = widest + 2 * FRAME;
  // An empty menu still gets one pixel of height inside its frame, so its window is never zero
  // high.
  height_ = std::max(total, 1) + 2 * FRAME;
}

std::int32_t MenuLevel::rowTop(std::int32_t row) const {
  std::int32_t top = FRAME;
  // The loop stops at the measured rows, so a row past the end gives the bottom of the last row;
  // before measure, every row gives FRAME.
  for (std::int32_t i = 0; i < row && i < static_cast<std::int32_t>(rowHeights_.size()); ++i) {
    top += rowHeights_[static_cast<std::size_t>(i)];
  }
  return top;
}

bool MenuLevel::show(const native::Rect& bounds) {
  bounds_ = bounds;
  // The level passes itself to the new window, and its PopupHook steps answer that window's
  // messages.
  window_ = chain_.thread().createPopup(bounds, this, chain_.type());
  if (window_ == nullptr) return false;
  window_->show(true);
  // A window that shows but cannot take the pop-up capture still fails the show; close destroys it
  // later.
  return window_->capturePopup(true);
}

void MenuLevel::close() {
  if (window_ == nullptr) return;
  // window_ is cleared before destroying, so messages sent during destroy see the level as closed,
  // and a second close does nothing.
  native::INativeWindow* window = window_;
  window_ = nullptr;
  window->killTimer(HOVER_TIMER);
  // The capture is released first, and only if this window still holds it.
  if (window->hasPopupCapture()) window->capturePopup(false);
  window->destroy();
}

void MenuLevel::setHot(std::int32_t row) {
  // Any row that is out of range or cannot be chosen becomes -1, which keeps hot_ valid.
  if (!isSelectable(row)) row = -1;
  if (row == hot_) return;
  hot_ = row;
  // Repaints the whole window area whenever the hot row changes.
  if (window_ != nullptr) window_->repaintRect({0, 0, bounds_.width, bounds_.height}, false);
}

bool MenuLevel::inside(std::int32_t screenX, std::int32_t screenY) const {
  return screenX >= bounds_.x && screenY >= bounds_.y && screenX < bounds_.x + bounds_.width &&
         screenY < bounds_.y + bounds_.height;
}

std::int32_t MenuLevel::rowAt(std::int32_t screenX, std::int32_t screenY) const {
  if (!inside(screenX, screenY)) return -1;
  // Rows start FRAME below the top, so a point in the frame or below the last row gives -1.
  const std::int32_t y = screenY - bounds_.y;
  std::int32_t top = FRAME;
  for (std::int32_t row = 0; row < static_cast<std::int32_t>(rowHeights_.size()); ++row) {
    const std::int32_t bottom = top + rowHeights_[static_cast<std::size_t>(row)];
    if (y >= top && y < bottom) return row;
    top = bottom;
  }
  return -1;
}

void MenuLevel::paint(IDrawContext& dc) {
  const native::Rect all{0, 0, bounds_.width, bounds_.height};
  dc.fillRect(all, menu_.background());
  dc.drawFrame(all, menu_.frame());
  drawer::IMenu* drawer = menu_.drawer();
  // Without a drawer, only the background and frame are painted.
  if (drawer == nullptr) return;
  // Rows fill the width between the left and right frames.
  const std::int32_t right = bounds_.width - FRAME;
  for (std::int32_t row = 0; row < static_cast<std::int32_t>(rowHeights_.size()); ++row) {
    const std::int32_t top = rowTop(row);
    drawer->paintItem(dc, {FRAME, top, right, top + rowHeights_[static_cast<std::size_t>(row)]},
                      lookOf(row));
  }
}

void MenuLevel::activate(std::int32_t row, bool byKeys) {
  // Nothing happens for -1, a separator or a disabled row.
  if (!isSelectable(row)) return;
  if (isSubMenuRow(row)) {
    // A sub-menu row opens its sub-menu instead of choosing. Its first item is made hot only when
    // keys opened it.
    chain_.openSubMenu(depth_, row, byKeys);
    return;
  }
  chain_.choose(menu_.entries()[static_cast<std::size_t>(row)].commandId);
}

void MenuLevel::pointerMoved(const native::NativeMessage& message) {
  if (!inside(message.screenX, message.screenY)) {
    // Outside: the hot row stays while its sub-menu is open (the pointer is
    // on the way there).
    if (chain_.openEntry(depth_) < 0) setHot(-1);
    return;
  }
  // A window shown under the pointer hears it enter without a move: that
  // does not arm the chain.
  if (message.kind == native::MessageKind::MouseMove) chain_.arm();
  const std::int32_t row = rowAt(message.screenX, message.screenY);
  setHot(row);
  if (window_ == nullptr) return;
  const std::int32_t open = chain_.openEntry(depth_);
  // The timer runs when the hot row is a sub-menu not yet open, or when a sub-menu is open and the
  // pointer rests on another row. For example, with entry 2 open and the pointer on plain row 4,
  // entry 2's sub-menu closes after the delay.
  const bool wantsChange = (isSubMenuRow(hot_) && hot_ != open) || (open >= 0 && hot_ != open);
  if (wantsChange) {
    window_->setTimer(HOVER_TIMER, MenuChain::HOVER_DELAY_MS);
  } else {
    window_->killTimer(HOVER_TIMER);
  }
}

void MenuLevel::hoverElapsed() {
  // The timer is killed before acting, so each start of it acts at most once.
  if (window_ != nullptr) window_->killTimer(HOVER_TIMER);
  const std::int32_t open = chain_.openEntry(depth_);
  // The hot row and the open entry are checked again when the timer fires, so the decision follows
  // the state at that time.
  if (isSubMenuRow(hot_) && isSelectable(hot_) && hot_ != open) {
    chain_.openSubMenu(depth_, hot_, false);
  } else if (open >= 0 && hot_ != open) {
    // Closing above this depth closes the open sub-menu and every level under it.
    chain_.closeAbove(depth_);
  }
}

void MenuLevel::pressed(const native::NativeMessage& message) {
  const std::int32_t row = rowAt(message.screenX, message.screenY);
  // A press off the rows, such as on the frame or outside the window, is ignored and does not arm
  // the chain.
  if (row < 0) return;
  chain_.arm();
  setHot(row);
  // A sub-menu opens at once on a press.
  if (isSubMenuRow(row) && chain_.openEntry(depth_) != row) activate(row, false);
}

void MenuLevel::released(const native::NativeMessage& message) {
  const std::int32_t row = rowAt(message.screenX, message.screenY);
  // A release chooses only over a row, once the chain is armed, and never on a sub-menu row, which
  // the press already opened.
  if (row < 0 || !chain_.isArmed() || isSubMenuRow(row)) return;
  activate(row, false);
}

bool MenuLevel::pointerLeft() {
  // Leaving keeps the hot row while its sub-menu is open, and the message always counts as
  // handled.
  if (chain_.openEntry(depth_) < 0) setHot(-1);
  return true;
}

// Every button opens and chooses in a menu; the right one also on its way up.
bool MenuLevel::otherButton(const native::NativeMessage& message) {
  if (message.kind == native::MessageKind::RightButtonUp) {
    released(message);
  } else {
    pressed(message);
  }
  return true;
}

bool MenuLevel::timer(std::int32_t id) {
  if (id == HOVER_TIMER) hoverElapsed();
  // Every timer message counts as handled, whatever its id.
  return true;
}

void MenuLevel::dismissed() {
  // A click outside ends the whole chain, not just this level.
  chain_.dismiss();
}

void MenuLevel::detached() {
  // The window is already gone, so clearing window_ makes any later close return at once instead
  // of touching it.
  window_ = nullptr;
  chain_.dismiss();
}

}  // namespace s::gui::win::popupmenu
