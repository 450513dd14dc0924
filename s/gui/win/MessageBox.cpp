/*
 * Builds a message window on top of an owner. open creates it, lays out an icon and text row above
 * a centred OK button, then sizes and centres the box on the owner. It disables the owner and
 * gives OK the focus. The Closer listener closes the box on OK, Return, keypad Enter or Escape,
 * and answers a close request by calling closed. closed re-enables the owner and runs the callback
 * once.
 */
#include "s/gui/win/MessageBox.h"

#include <algorithm>

#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/ISkin.h"
#include "s/gui/events/WindowEvents.h"

namespace s::gui::win {

namespace {

constexpr std::int32_t GAP = 12;
constexpr std::int32_t BUTTON_WIDTH = 80;

}  // namespace

MessageBox::~MessageBox() {
  // The parts go before the window that holds them.
  release();
  clear();
}

void MessageBox::release() {
  // Each part is recycled before the box that contains it: OK before its button row, and the icon
  // and text before their row.
  for (IComponent* part : std::initializer_list<IComponent*>{ok_, buttons_, text_, icon_, row_}) {
    if (part != nullptr) part->recycle();
  }
  ok_ = nullptr;
  buttons_ = nullptr;
  text_ = nullptr;
  icon_ = nullptr;
  row_ = nullptr;
}

bool MessageBox::open(Window& owner, std::int32_t kind, std::u16string_view caption,
                      std::u16string_view text, std::function<void()> closed) {
  // On failure, false is returned before any part is built or the owner is touched.
  if (!createOn(owner)) return false;
  owner_ = &owner;
  onClosed_ = std::move(closed);
  setTitle(caption);
  setSkin(owner.getSkin());
  if (drawer::ISkin* skin = owner.getSkin()) {
    setFrameDrawer(skin->getWindow());
  }
  getContent()->setInsets(GAP, GAP, GAP, GAP);
  getContent()->setVerticalGap(GAP);

  row_ = Box::obtain();
  row_->useRowLayout();
  row_->setHorizontalGap(GAP);
  row_->setTransparent(false);
  icon_ = control::MessageIcon::obtain();
  icon_->setKind(kind);
  text_ = Label::obtain();
  text_->setText(text);
  text_->setTransparent(false);
  buttons_ = Box::obtain();
  buttons_->useRowLayout();
  buttons_->alignCenter();
  buttons_->setTransparent(false);
  ok_ = Button::obtain();
  ok_->setText(u"OK");
  ok_->setDefault(true);
  add(row_);
  row_->add(icon_);
  row_->add(text_);
  add(buttons_);
  buttons_->add(ok_);
  // The button is at least BUTTON_WIDTH wide: a preferred 60 gives 80, while a preferred 95 stays
  // 95.
  ok_->setFixedSize(std::max(BUTTON_WIDTH, ok_->getPreferredWidth()), ok_->getPreferredHeight());
  ok_->addActionListener(&closer_);
  addWindowListener(events::window::KEY_DOWN, &closer_);
  addWindowListener(events::window::CLOSE_REQUESTED, &closer_);

  // The width is raised to MIN_WIDTH when needed; the height is the preferred one for the content.
  const std::int32_t width = std::max(MIN_WIDTH, getPreferredWidth());
  const std::int32_t height = getPreferredHeight();
  // Centred on the owner.
  setBounds(owner.getX() + (owner.getWidth() - width) / 2,
            owner.getY() + (owner.getHeight() - height) / 2, width, height);
  // The button row spans the inner width (the width minus both side gaps), so alignCenter centres
  // OK across the whole box.
  buttons_->setMinWidthFloor(width - 2 * GAP);
  invalidateLayout();
  // The owner stays disabled while the box is shown; closed re-enables it.
  owner.setEnabled(false);
  setVisible(true, false);
  activate();
  ok_->requestFocus();
  return true;
}

void MessageBox::Closer::onEvent(base::IObject* source, std::int32_t code) {
  if (source == box_.ok_ && code == IButton::ACTION) {
    box_.close();
  } else if (code == events::window::KEY_DOWN) {
    const std::int32_t key = box_.getEventKey();
    if (key == native::KEY_RETURN || key == native::KEY_KEYPAD_ENTER || key == native::KEY_ESCAPE) {
      box_.close();
    }
  } else if (code == events::window::CLOSE_REQUESTED) {
    box_.closed();
  }
}

void MessageBox::closed() {
  // done_ makes closed act once, so repeated close requests neither re-enable the owner nor call
  // the callback again.
  if (done_) return;
  done_ = true;
  if (owner_ != nullptr) owner_->setEnabled(true);
  if (onClosed_) onClosed_();
}

}  // namespace s::gui::win
