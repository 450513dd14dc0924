/*
 * Turns the bar's own copied menu items and its referenced popup menus into titles. The menu
 * drawer measures them and menubar::placeTitles places them into rectangles. The placement is
 * cached behind laidOut_, which setters that change entries, margins, drawer, insets or fonts
 * clear. paint always lays out again, while getTitleRect does so only when laidOut_ is false.
 * Command lookups search the bar's own items first and then each popup menu in order. Fonts are
 * copied from the drawer whenever the resolved drawer differs from the one they were last taken
 * from.
 */
#include "s/gui/win/MenuEx.h"

#include <algorithm>

#include "s/gui/drawer/ISkin.h"
#include "s/gui/drawer/window/win/Thin.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/win/PopupMenu.h"
#include "s/gui/win/menubar/TitleLayout.h"

namespace s::gui::win {

// hoverFont_ survives clear and is recycled only here.
MenuEx::~MenuEx() {
  clear();
  if (hoverFont_ != nullptr) hoverFont_->recycle();
}

void MenuEx::clear() {
  Control::clear();
  // Items are copies made by addItem, so they are recycled here. Popup menus are not owned and are
  // only dropped from the list.
  for (Entry& entry : entries_) {
    if (entry.item != nullptr) entry.item->recycle();
  }
  entries_.clear();
  texts_.clear();
  titles_.clear();
  placed_.clear();
  laidOut_ = false;
  drawer_.reset();
  fontsFrom_ = nullptr;
  if (hoverFont_ == nullptr) hoverFont_ = Font::obtain();
  hoverFont_->clear();
  // Room around each title, so that titles stand apart and are easy to hit.
  marginH_ = DEFAULT_MARGIN_H;
  marginV_ = DEFAULT_MARGIN_V;
  singleButton_ = openOnHover_ = lastRight_ = specialLast_ = keptSwitch_ = false;
  fixedWidth_ = fixedHeight_ = widthPercent_ = heightPercent_ = -1;
  leftInset_ = topInset_ = rightInset_ = bottomInset_ = 0;
  command_ = -1;
  commandListeners_.clear();
  languageListeners_.clear();
  openListeners_.clear();
  hot_ = open_ = pending_ = pressed_ = -1;
  closedAt_.reset();
  // clear brings back the steady clock, so a clock set by setClock does not outlive reuse of the
  // object.
  clock_ = [] { return std::chrono::steady_clock::now(); };
}

void MenuEx::onEvent(base::IObject* source, std::int32_t code) {
  Control::onEvent(source, code);
  // Only TEXTS_CHANGED from the bar's own window re-texts the bar; every other event goes to the
  // base alone.
  if (source != nullptr && source == static_cast<base::IObject*>(getWindow()) &&
      code == events::window::TEXTS_CHANGED) {
    refreshTexts();
  }
}

void MenuEx::setTitleMargins(std::int32_t horizontal, std::int32_t vertical) {
  marginH_ = horizontal;
  marginV_ = vertical;
  laidOut_ = false;
  relayout();
}

void MenuEx::addItem(const menuitem::MenuItem& item) {
  menuitem::MenuItem* copy = menuitem::MenuItem::obtain();
  // When obtain yields null, nothing is added and the layout is left as it was.
  if (copy == nullptr) return;
  copy->copyFrom(item);
  entries_.push_back({copy, nullptr});
  laidOut_ = false;
  relayout();
}

void MenuEx::addMenu(IPopupMenu* menu) {
  // Only PopupMenu instances can be shown; null or any other IPopupMenu is ignored.
  auto* popup = dynamic_cast<PopupMenu*>(menu);
  if (popup == nullptr) return;
  entries_.push_back({nullptr, popup});
  laidOut_ = false;
  relayout();
}

bool MenuEx::hasCommand(std::int32_t commandId) const {
  for (const Entry& entry : entries_) {
    // Separators are skipped, and a negative id never matches a bar item. Popup menus are searched
    // only when no item matched.
    if (entry.item != nullptr && !entry.item->isSeparator() &&
        entry.item->getCommandId() == commandId && commandId >= 0) {
      return true;
    }
  }
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.menu != nullptr && entry.menu->hasCommand(commandId);
  });
}

bool MenuEx::isChecked(std::int32_t commandId) const {
  for (const Entry& entry : entries_) {
    if (entry.item != nullptr && entry.item->getCommandId() == commandId && commandId >= 0) {
      return entry.item->isChecked();
    }
  }
  // The first popup that holds the command answers. An id found nowhere reads as unchecked.
  for (const Entry& entry : entries_) {
    if (entry.menu != nullptr && entry.menu->hasCommand(commandId)) {
      return entry.menu->isChecked(commandId);
    }
  }
  return false;
}

bool MenuEx::setChecked(std::int32_t commandId, bool on) {
  for (Entry& entry : entries_) {
    if (entry.item != nullptr && entry.item->getCommandId() == commandId && commandId >= 0) {
      entry.item->setChecked(on);
      return true;
    }
  }
  for (Entry& entry : entries_) {
    // A popup's setChecked returns whether it found the command, so the first one holding it ends
    // the search.
    if (entry.menu != nullptr && entry.menu->setChecked(commandId, on)) return true;
  }
  return false;
}

void MenuEx::fireCommand(std::int32_t commandId) {
  // command_ is set before listeners are told, so getCommand inside their handlers reads this id.
  command_ = commandId;
  control::tell(commandListeners_, this, COMMAND);
}

void MenuEx::addCommandListener(events::IEventListener* listener) {
  control::addListener(commandListeners_, listener);
}
void MenuEx::removeCommandListener(events::IEventListener* listener) {
  control::removeListener(commandListeners_, listener);
}
void MenuEx::addLanguageListener(events::IEventListener* listener) {
  control::addListener(languageListeners_, listener);
}
void MenuEx::removeLanguageListener(events::IEventListener* listener) {
  control::removeListener(languageListeners_, listener);
}
void MenuEx::addOpenListener(events::IEventListener* listener) {
  control::addListener(openListeners_, listener);
}
void MenuEx::removeOpenListener(events::IEventListener* listener) {
  control::removeListener(openListeners_, listener);
}

void MenuEx::setDrawer(drawer::IMenu* drawer, bool owned) {
  drawer_.set(drawer, owned);
  fontsFrom_ = nullptr;
  laidOut_ = false;
  relayout();
}

drawer::IMenu* MenuEx::menuDrawer() const {
  drawer::IMenu* drawer = drawer_.get(skin());
  // Fonts are taken again whenever the resolved drawer differs from fontsFrom_. skinChanged and
  // setDrawer reset fontsFrom_ to null to force this.
  if (drawer != fontsFrom_) takeFonts();
  return drawer;
}

void MenuEx::takeFonts() const {
  drawer::IMenu* drawer = drawer_.get(skin());
  fontsFrom_ = drawer;
  if (drawer == nullptr) return;
  // getFont is non-const, while takeFonts must be const because menuDrawer calls it while
  // measuring.
  Font& first = const_cast<MenuEx*>(this)->getFont();
  drawer->copyFontsTo(first, *hoverFont_);
  // setSingleButton calls takeFonts, so switching the mode re-applies the drawer fonts and the
  // bold at once.
  if (singleButton_) {
    first.setBold(true);
    hoverFont_->setBold(true);
  }
}

void MenuEx::fontChanged() {
  laidOut_ = false;
  relayout();
}

void MenuEx::skinChanged() {
  // Clearing fontsFrom_ makes the next menuDrawer call copy the new skin's fonts.
  fontsFrom_ = nullptr;
  laidOut_ = false;
}

void MenuEx::setSingleButton(bool on) {
  singleButton_ = on;
  takeFonts();
  laidOut_ = false;
  relayout();
}

void MenuEx::setLastRight(bool on) {
  lastRight_ = on;
  laidOut_ = false;
  // A repaint is enough because paint lays the titles out again.
  repaint();
}

void MenuEx::setSpecialLast(bool on) {
  // The layout stays valid, since this flag only changes painting.
  specialLast_ = on;
  repaint();
}

void MenuEx::setFixedWidth(std::int32_t width, bool relayoutNow) {
  // A fixed size and a percent exclude each other: setting one resets the other to -1, which means
  // unset.
  fixedWidth_ = width;
  widthPercent_ = -1;
  if (relayoutNow) relayout();
}

void MenuEx::setFixedHeight(std::int32_t height, bool relayoutNow) {
  fixedHeight_ = height;
  heightPercent_ = -1;
  if (relayoutNow) relayout();
}

void MenuEx::setWidthPercent(std::int32_t percent, bool relayoutNow) {
  widthPercent_ = percent;
  fixedWidth_ = -1;
  if (relayoutNow) relayout();
}

void MenuEx::setHeightPercent(std::int32_t percent, bool relayoutNow) {
  heightPercent_ = percent;
  fixedHeight_ = -1;
  if (relayoutNow) relayout();
}

void MenuEx::setInsets(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) {
  leftInset_ = left;
  topInset_ = top;
  rightInset_ = right;
  bottomInset_ = bottom;
  laidOut_ = false;
  relayout();
}

std::u16string MenuEx::titleTextOf(const Entry& entry) const {
  // A popup supplies its own title. An item with a text id but no localizer of its own is looked
  // up in the bar's localizer; otherwise it uses its current text.
  if (entry.menu != nullptr) return entry.menu->getTitle();
  if (entry.item == nullptr) return {};
  if (entry.item->getTextId() >= 0 && entry.item->getLocalizer() == nullptr &&
      localizer() != nullptr) {
    return std::u16string(localizer()->getText(entry.item->getTextId()));
  }
  return entry.item->currentText();
}

void MenuEx::refreshTexts() {
  if (handedToWindowThread([&] { refreshTexts(); })) return;
  lang::Localizer* texts = localizer();
  for (Entry& entry : entries_) {
    if (entry.menu == nullptr) continue;
    // A popup without a localizer gets the bar's; one that has a localizer is asked to refresh its
    // own texts.
    if (entry.menu->getLocalizer() == nullptr && texts != nullptr) {
      entry.menu->setLocalizer(texts);
    } else {
      entry.menu->refreshTexts();
    }
  }
  laidOut_ = false;
  relayout();
  // Listeners are told after the relayout has been requested.
  control::tell(languageListeners_, this, TEXTS_REFRESHED);
}

drawer::MenuBarSizes MenuEx::measureTitles(IDrawContext& dc) const {
  drawer::IMenu* drawer = menuDrawer();
  texts_.clear();
  titles_.clear();
  // A single-button bar measures only the first entry, or none when the bar is empty.
  // getTitleCount still counts all entries.
  const std::size_t shown =
      singleButton_ ? std::min<std::size_t>(entries_.size(), 1) : entries_.size();
  for (std::size_t i = 0; i < shown; ++i)
    texts_.push_back(titleTextOf(entries_[i]));
  for (const std::u16string& text : texts_)
    titles_.push_back({text, {}});
  // With no drawer the titles are still collected, but empty sizes are returned.
  if (drawer == nullptr) return {};
  return drawer->measure(dc, titles_, font(), marginH_, marginV_, singleButton_);
}

TextSize MenuEx::measure(IDrawContext& dc, TextSize& minimum) const {
  const drawer::MenuBarSizes sizes = measureTitles(dc);
  minimum = {sizes.minWidth, sizes.minHeight};
  return {sizes.preferredWidth, sizes.preferredHeight};
}

std::int32_t MenuEx::getMinWidth() const {
  // A fixed size replaces both the measured size and the insets.
  if (fixedWidth_ >= 0) return fixedWidth_;
  return Control::getMinWidth() + insetsH();
}
std::int32_t MenuEx::getMinHeight() const {
  if (fixedHeight_ >= 0) return fixedHeight_;
  return Control::getMinHeight() + insetsV();
}
std::int32_t MenuEx::getMinClientWidth() const {
  // nonNegative keeps the client size at zero or above: a fixed width of 10 with insets of 8 and 8
  // gives 0, not -6.
  return nonNegative(getMinWidth() - insetsH());
}
std::int32_t MenuEx::getMinClientHeight() const {
  return nonNegative(getMinHeight() - insetsV());
}
std::int32_t MenuEx::getPreferredWidth() const {
  if (fixedWidth_ >= 0) return fixedWidth_;
  // The percent applies to the parent's client width and already includes the insets: 50 of 600
  // gives 300.
  if (widthPercent_ >= 0) return percentOf(parentClientWidth(), widthPercent_);
  return Control::getPreferredWidth() + insetsH();
}
std::int32_t MenuEx::getPreferredHeight() const {
  if (fixedHeight_ >= 0) return fixedHeight_;
  if (heightPercent_ >= 0) return percentOf(parentClientHeight(), heightPercent_);
  return Control::getPreferredHeight() + insetsV();
}
std::int32_t MenuEx::getPreferredClientWidth() const {
  return nonNegative(getPreferredWidth() - insetsH());
}
std::int32_t MenuEx::getPreferredClientHeight() const {
  return nonNegative(getPreferredHeight() - insetsV());
}

drawer::DrawRect MenuEx::titleArea() const {
  // Left, top, right, bottom edges: a 200 by 24 bar with all insets 4 gives 4, 4, 196, 20.
  return {leftInset_, topInset_, getWidth() - rightInset_, getHeight() - bottomInset_};
}

void MenuEx::layOut(IDrawContext* dc) {
  // When neither context is available, the old placement and laidOut_ stay as they are.
  if (dc == nullptr) dc = measuringContext();
  if (dc == nullptr) return;
  measureTitles(*dc);
  // placed_ follows titles_ index for index, so a single-button bar gets one rectangle at most.
  placed_ = menubar::placeTitles(titles_, titleArea(), lastRight_, singleButton_);
  laidOut_ = true;
}

drawer::DrawRect MenuEx::getTitleRect(std::int32_t index) {
  if (!laidOut_) layOut(nullptr);
  // Out-of-range indexes give an empty rectangle, including when the layout could not run.
  if (index < 0 || index >= static_cast<std::int32_t>(placed_.size())) return {};
  return placed_[static_cast<std::size_t>(index)];
}

std::u16string MenuEx::getTitleText(std::int32_t index) const {
  // Bounds are checked against all entries, not only the titles shown in single-button mode.
  if (index < 0 || index >= getTitleCount()) return {};
  return titleTextOf(entries_[static_cast<std::size_t>(index)]);
}

void MenuEx::setClock(Clock clock) {
  // An empty function falls back to the steady clock, so clock_ can always be called.
  clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

void MenuEx::paint(IDrawContext& dc, const drawer::DrawRect&) {
  paintBackground(dc);
  // The layout is redone with the paint context, so the placements match what is drawn.
  layOut(&dc);
  drawer::IMenu* drawer = menuDrawer();
  if (drawer == nullptr) return;
  drawer::MenuBarLook look;
  look.titles = titles_;
  look.font = &font();
  look.hoverFont = hoverFont_;
  look.horizontalMargin = marginH_;
  look.verticalMargin = marginV_;
  // While a drop-down is open, its title is shown hot and pressed, whatever the pointer is over.
  look.hot = open_ >= 0 ? open_ : hot_;
  look.pressed = open_ >= 0 || pressed_ >= 0;
  look.singleButton = singleButton_;
  look.lastRight = lastRight_;
  look.specialLast = specialLast_;
  drawer->paint(dc, titleArea(), look);
}

}  // namespace s::gui::win
