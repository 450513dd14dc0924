/*
 * Writes the label's text through a text drawer, and can show a text for a while. showTextFor
 * saves the current text or text id and sets a window timer; timer puts the saved one back when it
 * fires, and setText in between drops the saved text and kills the timer. A link label picks one
 * of three link fonts by its look and shows a hand cursor. On a completed click it opens its
 * target and tells the click listeners.
 */
#include "s/gui/win/Label.h"

#include <algorithm>

#include "s/gui/win/control/DesktopOpen.h"
#include "s/gui/win/control/Listeners.h"

namespace s::gui::win {

// The disabled and link fonts are obtained once in clear and kept across later clears, so only the
// destructor recycles them.
Label::~Label() {
  clear();
  disabledFont_->recycle();
  for (Font* font : linkFonts_)
    font->recycle();
}

void Label::clear() {
  Control::clear();
  drawer_.reset();
  if (disabledFont_ == nullptr) disabledFont_ = Font::obtain();
  disabledFont_->clear();
  // The reference fills an empty slot in place, so repeated clears reuse the fonts already
  // obtained.
  for (Font*& font : linkFonts_) {
    if (font == nullptr) font = Font::obtain();
  }
  resetLinkFonts();
  clickListeners_.clear();
  target_.clear();
  savedText_.clear();
  savedTextId_ = -1;
  align_ = ALIGN_LEFT | ALIGN_MIDDLE;
  link_ = false;
  temporary_ = false;
}

void Label::resetLinkFonts() {
  // Slots 0 to 2 stand for the three looks. All are underlined, and only the slot equal to
  // LOOK_HOVER is bold.
  for (std::int32_t look = 0; look < 3; ++look) {
    linkFonts_[look]->clear();
    linkFonts_[look]->setUnderline(true);
    linkFonts_[look]->setBold(look == drawer::LOOK_HOVER);
  }
}

void Label::setText(std::u16string_view text, bool repaint) {
  if (handedToWindowThread([&] { setText(text, repaint); })) return;
  // A new text ends a temporary one: it is not replaced when the time is up.
  if (temporary_) {
    temporary_ = false;
    savedText_.clear();
    savedTextId_ = -1;
    if (native() != nullptr) native()->killTimer(TEMPORARY_TEXT_TIMER);
  }
  Control::setText(text);
  if (repaint) this->repaint();
}

void Label::showTextFor(std::u16string_view text, std::int32_t milliseconds) {
  if (handedToWindowThread([&] { showTextFor(text, milliseconds); })) return;
  // A second temporary text while one is showing keeps the first saved text, so the original comes
  // back rather than the earlier temporary one.
  if (!temporary_) {
    savedText_.assign(getText());
    savedTextId_ = getTextId();
  }
  temporary_ = true;
  Control::setText(text);
  // Zero or negative durations become 1 ms, so a restore is still scheduled.
  if (native() != nullptr) native()->setTimer(TEMPORARY_TEXT_TIMER, std::max(1, milliseconds));
}

void Label::timer(std::int32_t id) {
  if (id != TEMPORARY_TEXT_TIMER) return;
  // The timer is killed first so it fires only once, even when no temporary text is pending any
  // more.
  if (native() != nullptr) native()->killTimer(TEMPORARY_TEXT_TIMER);
  if (!temporary_) return;
  temporary_ = false;
  // A text that came from an id is restored through setTextId rather than from the saved string.
  if (savedTextId_ >= 0) {
    setTextId(savedTextId_);
  } else {
    Control::setText(savedText_);
  }
  savedText_.clear();
  savedTextId_ = -1;
}

void Label::setLink(bool on, std::u16string_view target) {
  if (handedToWindowThread([&] { setLink(on, target); })) return;
  link_ = on;
  target_.assign(target);
  if (native() != nullptr) native()->setCursor(on ? native::Cursor::Hand : native::Cursor::Arrow);
  relayout();
}

void Label::setAlign(std::int32_t align) {
  align_ = align;
  repaint();
}

void Label::addClickListener(events::IEventListener* listener) {
  control::addListener(clickListeners_, listener);
}

void Label::removeClickListener(events::IEventListener* listener) {
  control::removeListener(clickListeners_, listener);
}

void Label::setDrawer(drawer::IText* drawer, bool owned) {
  drawer_.set(drawer, owned);
  relayout();
}

Font& Label::getLinkFont(std::int32_t look) {
  // Out-of-range looks are clamped: -1 reads slot 0 and 5 reads slot 2.
  return *linkFonts_[std::clamp(look, 0, 2)];
}

void Label::nativeCreated() {
  Control::nativeCreated();
  if (link_) native()->setCursor(native::Cursor::Hand);
}

drawer::IText* Label::textDrawer() const {
  return drawer_.get(skin());
}

const Font& Label::paintFont() const {
  if (!isEnabled()) return *disabledFont_;
  if (link_) {
    // The link fonts follow the normal font's face and size.
    Font& linkFont = *linkFonts_[std::clamp(look(), 0, 2)];
    FontValues values = font().getValues();
    values.underline = linkFont.getValues().underline;
    values.weight = linkFont.getValues().weight;
    linkFont.setValues(values);
    return linkFont;
  }
  return font();
}

void Label::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  paintBackground(dc);
  drawer::IText* text = textDrawer();
  if (text == nullptr) return;
  // A link is written in the skin's text colour, underlined by its font,
  // and dimmed while pressed.
  const std::int32_t slot = !isEnabled() || (link_ && look() == drawer::LOOK_PRESSED)
                                ? drawer::TEXT_DIM
                                : drawer::TEXT_NORMAL;
  text->draw(dc, client, getText(), paintFont(), align_, slot);
}

TextSize Label::measure(IDrawContext& dc, TextSize& minimum) const {
  drawer::IText* text = textDrawer();
  TextSize preferred;
  // The size is measured with the normal font, not paintFont(), so it does not change as the look
  // changes.
  if (text != nullptr) text->measure(dc, getText(), font(), minimum, preferred);
  return preferred;
}

void Label::released(std::int32_t, std::int32_t, bool clicked) {
  // Only a completed click on a link acts. With an empty target, the listeners alone are told.
  if (!clicked || !link_) return;
  if (!target_.empty()) control::openWithDesktop(target_);
  control::tell(clickListeners_, this, CLICKED);
}

}  // namespace s::gui::win
