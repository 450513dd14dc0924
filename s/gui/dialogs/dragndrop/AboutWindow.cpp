/*
 * Builds and shows the version window. create makes the window on the owner's thread and gives it
 * the localizer, a title from a text id and a skin. It then fills a centred column with one label
 * per line of information. show centres the window over the owner each time it is called. A close
 * request is cancelled and only hides the window, so the same tree is reused.
 */
#include "s/gui/dialogs/dragndrop/AboutWindow.h"

#include "s/app/IAppBase.h"
#include "s/gui/drawer/Skinner.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/Label.h"
#include "s/gui/win/Window.h"
#include "s/lang/Localizer.h"

namespace s::gui::dialogs::dragndrop {

namespace {

constexpr std::int32_t TEXT_VERSION_ITEM = 701100;
constexpr std::int32_t TEXT_DATE_OFFSET = 20;
constexpr std::int32_t TEXT_SYSTEMS_OFFSET = 30;
constexpr std::int32_t TEXT_MAKER_PAGE = 101000;
constexpr std::int32_t INSET = 18;
constexpr std::int32_t GAP = 6;
constexpr std::int32_t TITLE_HEIGHT = 20;

}  // namespace

AboutWindow::AboutWindow() = default;

AboutWindow::~AboutWindow() {
  // Members are destroyed in reverse order, so column_ goes before window_; taking the column out
  // first leaves the window holding no pointer to it.
  if (window_ != nullptr) window_->remove(column_.get());
}

bool AboutWindow::create(win::Window& owner, app::IAppBase& base) {
  window_ = thread::obtainOwned<win::Window>();
  column_ = thread::obtainOwned<win::Box>();
  // If an object is missing or the native window cannot be made on the owner, create fails before
  // owner_ is set, so show then does nothing.
  if (window_ == nullptr || column_ == nullptr || !window_->createOn(owner)) return false;
  owner_ = &owner;
  lang::Localizer& texts = base.getLocalizer();
  win::Window& window = *window_;
  window.setLocalizer(&texts);
  window.setTitleIds(TEXT_VERSION_ITEM, -1);
  // The version window has a skin of its own, whatever the main window's.
  drawer::Skinner* skinner = base.getSkinner();
  drawer::ISkin* skin = nullptr;
  if (skinner != nullptr) {
    // A theme named SKIN is used when the skinner has one, otherwise its current theme; with no
    // skinner the window keeps the basic drawers.
    const std::int32_t own = skinner->findTheme(SKIN);
    skin = own >= 0 ? skinner->getTheme(own) : skinner->getCurrentTheme();
  }
  if (skin != nullptr) {
    window.setFrameDrawer(skin->getWindow());
    window.setSkin(skin);
  }
  window.setEasyDrag(true);
  window.setMiddleClickAction(IWindow::CLOSE);
  window.addWindowListener(events::window::CLOSE_REQUESTED, this);

  column_->useColumnLayout();
  column_->alignCenter();
  column_->alignMiddle();
  column_->setInsets(INSET, INSET, INSET, INSET);
  column_->setVerticalGap(GAP);
  column_->fillParent();
  const std::int32_t textBase = base.getTextIdBase();
  // Each line is a pooled label kept in lines_, so it lives as long as the window. A text id of 0
  // or more makes it follow language changes; otherwise the literal text is used.
  auto add = [&](std::int32_t textId, std::u16string_view text) -> win::Label& {
    lines_.push_back(thread::obtainOwned<win::Label>());
    win::Label& line = *lines_.back();
    if (textId >= 0) {
      line.setTextId(textId);
    } else {
      line.setText(text);
    }
    column_->add(&line);
    return line;
  };
  // The text ids are offsets from the program's base id: the name is the base itself, followed by
  // the version, date and systems.
  win::Label& name = add(textBase, {});
  name.setBold(true);
  name.setFontHeight(TITLE_HEIGHT);
  add(textBase + app::IAppBase::VERSION_OFFSET, {});
  add(textBase + TEXT_DATE_OFFSET, {});
  add(textBase + TEXT_SYSTEMS_OFFSET, {});
  // The maker's page line gets a literal text fetched once here, so it does not follow later
  // language changes; the link target is that same text.
  win::Label& link = add(-1, texts.getText(TEXT_MAKER_PAGE));
  link.setLink(true, texts.getText(TEXT_MAKER_PAGE));
  window.add(column_.get());
  window.setSize(WIDTH, HEIGHT);
  return true;
}

void AboutWindow::show() {
  if (window_ == nullptr || owner_ == nullptr) return;
  // Centred over the main window.
  const std::int32_t x = owner_->getX() + (owner_->getWidth() - WIDTH) / 2;
  const std::int32_t y = owner_->getY() + (owner_->getHeight() - HEIGHT) / 2;
  window_->setBounds(x, y, WIDTH, HEIGHT);
  window_->setVisible(true, true);
  window_->activate();
}

void AboutWindow::onEvent(base::IObject* source, std::int32_t code) {
  if (source != window_.get() || code != events::window::CLOSE_REQUESTED) return;
  // Kept for the next time: hidden, not closed.
  window_->cancelClose();
  window_->setVisible(false, false);
}

}  // namespace s::gui::dialogs::dragndrop
