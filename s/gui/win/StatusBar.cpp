/*
 * Lays out a status bar that holds one content component and an optional grip Button in its
 * bottom-right corner, and measures it from the content's sizes plus the grip. A fixed height
 * overrides both measured heights. The public setters re-run themselves on the window thread when
 * they are called from another thread. The grip is created and recycled here; the content is only
 * added and removed as a part.
 */
#include "s/gui/win/StatusBar.h"

#include <algorithm>

namespace s::gui::win {

namespace {

// A bar without content is as high as a line of text.
constexpr std::int32_t EMPTY_HEIGHT = 20;

}  // namespace

void StatusBar::clear() {
  // The grip is taken out of the parts before the composite's own clear runs, then recycled and
  // forgotten, so a reused bar starts without one; content_ is only forgotten.
  if (grip_ != nullptr) {
    removePart(grip_);
    grip_->recycle();
    grip_ = nullptr;
  }
  Composite::clear();
  drawer_.reset();
  content_ = nullptr;
  fixedHeight_ = -1;
}

void StatusBar::setContent(IComponent* content, bool relayout) {
  // Off the window thread, the call is repeated there and this call returns.
  if (handedToWindowThread([&] { setContent(content, relayout); })) return;
  if (content_ != nullptr) removePart(content_);
  content_ = content;
  // The grip stays above the content: it is added after it.
  if (grip_ != nullptr) removePart(grip_);
  addPart(content_);
  if (grip_ != nullptr) addPart(grip_);
  if (relayout) this->relayout();
}

void StatusBar::setResizer(bool on) {
  if (handedToWindowThread([&] { setResizer(on); })) return;
  // Asking for the current state does nothing, so repeated calls never create a second grip.
  if (on == (grip_ != nullptr)) return;
  if (on) {
    grip_ = Button::obtain();
    grip_->setText(Button::RESIZER);
    grip_->setFocusable(false);
    grip_->setTransparent(false);
    addPart(grip_);
  } else {
    removePart(grip_);
    grip_->recycle();
    grip_ = nullptr;
  }
  repaint();
}

void StatusBar::setFixedHeight(std::int32_t height) {
  fixedHeight_ = height;
  relayout();
}

void StatusBar::setDrawer(drawer::IStatusBar* drawer, bool owned) {
  drawer_.set(drawer, owned);
  repaint();
}

void StatusBar::layoutParts() {
  const std::int32_t width = getClientWidth();
  const std::int32_t height = getClientHeight();
  if (content_ != nullptr) {
    // Client width 400: the content spans 0 to 400 minus GRIP_SIZE, and the grip fills the square
    // at the right-hand end, flush with the bottom.
    content_->setBounds(0, 0, width - (grip_ != nullptr ? GRIP_SIZE : 0), height);
    // The content gets a new size here, so its own parts must be laid out again.
    content_->invalidateLayout();
  }
  if (grip_ != nullptr) {
    grip_->setBounds(width - GRIP_SIZE, height - GRIP_SIZE, GRIP_SIZE, GRIP_SIZE);
  }
}

void StatusBar::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  paintBackground(dc);
  // Without a drawer from either source, only the background is painted.
  if (drawer::IStatusBar* drawer = drawer_.get(skin())) drawer->paint(dc, client);
}

TextSize StatusBar::measure(IDrawContext&, TextSize& minimum) const {
  // An empty bar is 0 wide and EMPTY_HEIGHT high, and that is also its minimum.
  TextSize size{0, EMPTY_HEIGHT};
  if (content_ != nullptr) {
    size.width = content_->getPreferredWidth();
    // Both heights are kept at least GRIP_SIZE, so the grip always fits below the top edge.
    size.height = std::max(content_->getPreferredHeight(), GRIP_SIZE);
    minimum = {content_->getMinWidth(), std::max(content_->getMinHeight(), GRIP_SIZE)};
  } else {
    minimum = size;
  }
  if (grip_ != nullptr) {
    size.width += GRIP_SIZE;
    minimum.width += GRIP_SIZE;
  }
  // A fixed height of 0 or more replaces both heights, even below GRIP_SIZE; -1 keeps the measured
  // ones.
  if (fixedHeight_ >= 0) size.height = minimum.height = fixedHeight_;
  return size;
}

}  // namespace s::gui::win
