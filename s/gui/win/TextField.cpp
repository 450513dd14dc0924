#include "s/gui/win/TextField.h"

#include "s/gui/drawer/SystemColors.h"

// The text field's operations, listeners and clipboard.
namespace s::gui::win {

using std::int32_t;

void TextField::clear() {
  Control::clear();
  editor_ = textfield::TextEditor{};
  drawer_.reset();
  changeListeners_.clear();
  enterListeners_.clear();
  focusLostListeners_.clear();
  notifyOnSet_ = true;
  focused_ = caretOn_ = dragging_ = false;
  dragX_ = modifiers_ = 0;
  offsets_.clear();
  measured_.clear();
  measuredRevision_ = 0;
  scroll_ = viewWidth_ = caretX_ = 0;
  offeredPrimary_.clear();
  pendingPaste_ = -1;
  // An edit field is white and takes the focus unless told otherwise.
  const native::Color white = drawer::SystemColors::WINDOW;
  setBackgroundColor(white & 0xFF, (white >> 8) & 0xFF, (white >> 16) & 0xFF, false);
  setFocusable(true);
}

void TextField::setEditable(bool on) {
  if (handedToWindowThread([&] { setEditable(on); })) return;
  editor_.setReadOnly(!on);
  repaint();
}

void TextField::setText(std::u16string_view text, bool notify) {
  if (handedToWindowThread([&] { setText(text, notify); })) return;
  // The control base keeps the text (and forgets a text id) and calls
  // textChanged, which takes it over.
  notifyOnSet_ = notify;
  Control::setText(text);
  notifyOnSet_ = true;
}

// A text set through the control base: literal, or a text id's text after
// a language change.
void TextField::textChanged() {
  editor_.setText(Control::getText());
  offeredPrimary_.clear();
  repaint();
  if (notifyOnSet_) tellChange();
}

void TextField::selectAll() {
  if (handedToWindowThread([&] { selectAll(); })) return;
  requestFocus();
  editor_.selectAll();
  // Painting scrolls the caret into view.
  edited();
}

void TextField::setPassword(bool on) {
  if (handedToWindowThread([&] { setPassword(on); })) return;
  editor_.setPassword(on);
  offeredPrimary_.clear();
  repaint();
}

void TextField::addChangeListener(events::IEventListener* listener) {
  control::addListener(changeListeners_, listener);
}
void TextField::removeChangeListener(events::IEventListener* listener) {
  control::removeListener(changeListeners_, listener);
}
void TextField::addEnterListener(events::IEventListener* listener) {
  control::addListener(enterListeners_, listener);
}
void TextField::removeEnterListener(events::IEventListener* listener) {
  control::removeListener(enterListeners_, listener);
}
void TextField::addFocusLostListener(events::IEventListener* listener) {
  control::addListener(focusLostListeners_, listener);
}
void TextField::removeFocusLostListener(events::IEventListener* listener) {
  control::removeListener(focusLostListeners_, listener);
}

void TextField::setDrawer(drawer::IText* drawer, bool owned) {
  drawer_.set(drawer, owned);
  relayout();
}

void TextField::edited() {
  restartBlink();
  offerPrimary();
  repaint();
}

// X programs offer what is selected as the primary selection; a password
// never leaves the field.
void TextField::offerPrimary() {
  if (native() == nullptr || editor_.isPassword() || !editor_.hasSelection()) return;
  std::u16string selected = editor_.selectedText();
  if (selected == offeredPrimary_) return;
  native()->ownSelection(native::SELECTION_PRIMARY, selected);
  offeredPrimary_ = std::move(selected);
}

void TextField::clipboardText(const native::NativeMessage& message) {
  if (message.code != pendingPaste_) return;
  pendingPaste_ = -1;
  if (editor_.paste(message.text)) {
    edited();
    tellChange();
  }
}

}  // namespace s::gui::win
