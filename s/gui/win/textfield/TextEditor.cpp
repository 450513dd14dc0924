/*
 * Carries out every edit and caret move of the field on one string and two indices, caret_ and
 * anchor_, whose ordered pair is the selection. Incoming text always passes through printable()
 * first. Edits call remember() before replaceSelection(), so each undo step holds the state before
 * the change, and moves reset lastKind_ so the next typing starts a new step. Caret positions are
 * kept on TextUnits stops through snap() or the stop and word functions. key() maps keys to these
 * calls and reports clipboard work as a KeyAction for the field to carry out.
 */
#include "s/gui/win/textfield/TextEditor.h"

#include "s/gui/native/NativeWindow.h"
#include "s/gui/win/textfield/TextUnits.h"

namespace s::gui::win::textfield {

namespace {

using std::int32_t;

// Control characters never enter the text; line breaks and tabs become
// spaces (a field holds one line).
std::u16string printable(std::u16string_view in) {
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char16_t c = in[i];
    // A CR directly followed by LF is dropped so the pair yields one space, not two: "a\r\nb"
    // becomes "a b".
    if (c == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') continue;
    if (c == u'\n' || c == u'\r' || c == u'\t') {
      out.push_back(u' ');
    } else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
      out.push_back(c);
    }
  }
  return out;
}

// The letter of a Ctrl shortcut, whatever Shift or Caps Lock made of it.
int32_t lowerLetter(int32_t keySym) {
  // Ctrl+Shift+Z and Ctrl+Z under Caps Lock both reach the 'z' case in key().
  return keySym >= 'A' && keySym <= 'Z' ? keySym - 'A' + 'a' : keySym;
}

}  // namespace

std::u16string TextEditor::selectedText() const {
  // selectionStart() is the smaller and selectionEnd() the larger of caret and anchor, so the
  // length is never negative.
  return text_.substr(static_cast<std::size_t>(selectionStart()),
                      static_cast<std::size_t>(selectionEnd() - selectionStart()));
}

bool TextEditor::setText(std::u16string_view text) {
  std::u16string clean = printable(text);
  // Compared after cleaning, so setting the text already held answers false even though the caret
  // moves and undo is cleared.
  const bool changed = clean != text_;
  text_ = std::move(clean);
  caret_ = anchor_ = static_cast<int32_t>(text_.size());
  undo_.clear();
  lastKind_ = StepKind::NONE;
  return changed;
}

std::u16string TextEditor::displayText() const {
  if (!password_) return text_;
  // One '*' per code point, so a surrogate pair shows a single mask.
  return std::u16string(
      static_cast<std::size_t>(codePointsIn(text_, static_cast<int32_t>(text_.size()))), u'*');
}

int32_t TextEditor::displayIndex(int32_t index) const {
  // Counts the code points before index; without password the shown string is the text itself, so
  // indices match.
  return password_ ? codePointsIn(text_, index) : index;
}

int32_t TextEditor::textIndex(int32_t displayIndex) const {
  if (displayIndex <= 0) return 0;
  // snap puts an index that lands inside a pair or before a mark on the stop before it.
  if (!password_) return snap(displayIndex);
  int32_t index = 0;
  // Each display position advances one caret stop; the loop halts at the text's end when
  // displayIndex exceeds the number of stops.
  for (int32_t n = 0; n < displayIndex && index < static_cast<int32_t>(text_.size()); ++n) {
    index = nextStop(text_, index);
  }
  return index;
}

int32_t TextEditor::snap(int32_t index) const {
  const auto size = static_cast<int32_t>(text_.size());
  if (index <= 0) return 0;
  if (index >= size) return size;
  // Forward to the next stop and back gives the stop at or before index: with a surrogate pair at
  // units 0–1 then 'a', snap(1) finds nextStop 2 and previousStop 0, while snap(2) stays 2.
  return previousStop(text_, nextStop(text_, index));
}

void TextEditor::remember(StepKind kind) {
  // Only TYPING and ERASING join, and only with the same kind, so typing "abc" in three calls
  // leaves one step holding the text before 'a'; moves, undo and setText reset lastKind_, and
  // OTHER never joins.
  const bool joins = (kind == StepKind::TYPING || kind == StepKind::ERASING) && kind == lastKind_;
  lastKind_ = kind;
  // A joined edit keeps the older snapshot, so one undo takes back the whole run.
  if (joins && !undo_.empty()) return;
  // With the stack full the oldest step is dropped, so at most UNDO_LIMIT remain.
  if (undo_.size() == UNDO_LIMIT) undo_.erase(undo_.begin());
  undo_.push_back({text_, caret_, anchor_});
}

void TextEditor::replaceSelection(std::u16string_view with) {
  const int32_t start = selectionStart();
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(selectionEnd() - start),
                with);
  // The caret lands after the inserted text with no selection; for an empty `with` that is the old
  // selection start.
  caret_ = anchor_ = start + static_cast<int32_t>(with.size());
}

bool TextEditor::type(std::u16string_view typed) {
  const std::u16string clean = printable(typed);
  // Checked before remember(), so a refused call leaves the undo stack and lastKind_ untouched.
  if (readOnly_ || clean.empty()) return false;
  // Typing over a selection starts a step of its own.
  if (hasSelection()) lastKind_ = StepKind::NONE;
  remember(StepKind::TYPING);
  replaceSelection(clean);
  return true;
}

bool TextEditor::paste(std::u16string_view pasted) {
  const std::u16string clean = printable(pasted);
  // An empty paste still counts when a selection exists: it deletes the selection.
  if (readOnly_ || (clean.empty() && !hasSelection())) return false;
  remember(StepKind::OTHER);
  replaceSelection(clean);
  return true;
}

bool TextEditor::erase(bool forward, bool word) {
  if (readOnly_) return false;
  if (!hasSelection()) {
    // Word steps in a password would tell where its blanks are.
    const bool byWord = word && !password_;
    const auto size = static_cast<int32_t>(text_.size());
    int32_t to;
    if (forward) {
      // With `word` set but byWord clear (password mode), Ctrl+Delete erases to the end and
      // Ctrl+Backspace to the start.
      to = byWord ? nextWordEnd(text_, caret_) : (word ? size : nextStop(text_, caret_));
    } else {
      to = byWord ? previousWordStart(text_, caret_) : (word ? 0 : previousStop(text_, caret_));
    }
    // Nothing to erase (caret at the end for Delete, at the start for Backspace): no undo step is
    // taken.
    if (to == caret_) return false;
    remember(StepKind::ERASING);
    // The span between caret and `to` becomes the selection, so replaceSelection removes it and
    // leaves the caret at its lower end.
    anchor_ = to;
  } else {
    // Resetting before remember() forces a fresh step even right after other erasing.
    lastKind_ = StepKind::NONE;
    remember(StepKind::ERASING);
    // A selection erased is a step of its own.
    lastKind_ = StepKind::OTHER;
  }
  replaceSelection(u"");
  return true;
}

std::u16string TextEditor::copy() const {
  // Password text never leaves the field through the clipboard.
  if (password_) return {};
  return selectedText();
}

std::u16string TextEditor::cut() {
  if (password_ || readOnly_ || !hasSelection()) return {};
  std::u16string taken = selectedText();
  remember(StepKind::OTHER);
  replaceSelection(u"");
  return taken;
}

bool TextEditor::undo() {
  if (readOnly_ || undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  text_ = std::move(step.text);
  caret_ = step.caret;
  anchor_ = step.anchor;
  // The next typing or erasing opens a new step instead of adding to the one just restored.
  lastKind_ = StepKind::NONE;
  return true;
}

void TextEditor::moveTo(int32_t index, bool extend) {
  // Every move snaps the target to a stop and ends any typing or erasing run.
  caret_ = snap(index);
  if (!extend) anchor_ = caret_;
  lastKind_ = StepKind::NONE;
}

void TextEditor::moveLeft(bool word, bool extend) {
  // A plain arrow with a selection collapses it at its start instead of moving one stop.
  if (hasSelection() && !extend && !word) {
    moveTo(selectionStart(), false);
  } else if (word) {
    // In password mode a word step goes to the text's start, so it shows no blanks.
    moveTo(password_ ? 0 : previousWordStart(text_, caret_), extend);
  } else {
    moveTo(previousStop(text_, caret_), extend);
  }
}

void TextEditor::moveRight(bool word, bool extend) {
  if (hasSelection() && !extend && !word) {
    moveTo(selectionEnd(), false);
  } else if (word) {
    // In password mode a word step goes to the text's end, for the same reason as moveLeft.
    moveTo(password_ ? static_cast<int32_t>(text_.size()) : nextWordEnd(text_, caret_), extend);
  } else {
    moveTo(nextStop(text_, caret_), extend);
  }
}

void TextEditor::selectAll() {
  anchor_ = 0;
  caret_ = static_cast<int32_t>(text_.size());
  lastKind_ = StepKind::NONE;
}

void TextEditor::selectWord(int32_t index) {
  // A double click in a password selects everything, since word bounds would show the blanks.
  if (password_) {
    selectAll();
    return;
  }
  int32_t start = 0;
  int32_t end = 0;
  wordAround(text_, index, start, end);
  anchor_ = start;
  caret_ = end;
  lastKind_ = StepKind::NONE;
}

KeyResult TextEditor::key(int32_t keySym, int32_t modifiers, std::u16string_view typed) {
  KeyResult result;
  const bool shift = (modifiers & native::MOD_SHIFT) != 0;
  const bool control = (modifiers & native::MOD_CONTROL) != 0;
  const bool alt = (modifiers & native::MOD_ALT) != 0;
  // Assumed handled; only the unmatched Ctrl shortcuts and the non-typing keys below clear it.
  result.handled = true;
  switch (keySym) {
    case native::KEY_LEFT:
    case native::KEY_KP_LEFT:
      moveLeft(control, shift);
      return result;
    case native::KEY_RIGHT:
    case native::KEY_KP_RIGHT:
      moveRight(control, shift);
      return result;
    case native::KEY_HOME:
    case native::KEY_KP_HOME:
      moveTo(0, shift);
      return result;
    case native::KEY_END:
    case native::KEY_KP_END:
      moveTo(static_cast<int32_t>(text_.size()), shift);
      return result;
    case native::KEY_BACKSPACE:
      result.changed = erase(false, control);
      return result;
    case native::KEY_DELETE:
    case native::KEY_KP_DELETE:
      if (shift && !control) {  // Shift+Delete cuts
        result.clip = cut();
        result.changed = !result.clip.empty();
        // COPY asks the field to put the cut text on the clipboard; an empty clip means nothing
        // was cut.
        if (result.changed) result.action = KeyAction::COPY;
        return result;
      }
      result.changed = erase(true, control);
      return result;
    case native::KEY_INSERT:
    case native::KEY_KP_INSERT:
      if (control && !shift) {  // Ctrl+Insert copies
        result.clip = copy();
        if (!result.clip.empty()) result.action = KeyAction::COPY;
      } else if (shift && !control) {  // Shift+Insert pastes
        // Only asks the field to fetch the clipboard; the model's text is untouched here.
        if (!readOnly_) result.action = KeyAction::PASTE;
      }
      return result;
    default:
      break;
  }
  // Ctrl+Alt skips the shortcuts and falls to the check below, which passes it on unhandled.
  if (control && !alt) {
    switch (lowerLetter(keySym)) {
      case 'a':
        selectAll();
        return result;
      case 'c':
        result.clip = copy();
        if (!result.clip.empty()) result.action = KeyAction::COPY;
        return result;
      case 'x':
        result.clip = cut();
        result.changed = !result.clip.empty();
        if (result.changed) result.action = KeyAction::COPY;
        return result;
      case 'v':
        if (!readOnly_) result.action = KeyAction::PASTE;
        return result;
      case 'z':
        result.changed = undo();
        return result;
      default:
        // Other Ctrl shortcuts are left to the window.
        result.handled = false;
        return result;
    }
  }
  // Alt with a letter is the window's (mnemonics), not typing.
  if (control || alt || printable(typed).empty()) {
    result.handled = false;
    return result;
  }
  result.changed = type(typed);
  return result;
}

}  // namespace s::gui::win::textfield
