#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The editing model of a single-line text field: UTF-16 text, a caret and
// the selection's other end (the anchor), an undo stack, read-only and
// password modes. Portable and without a window: the field feeds it keys
// and pointer positions and paints what it holds.
namespace s::gui::win::textfield {

// What a key asks of the field beyond the model's own change.
enum class KeyAction : std::int32_t {
  NONE,
  COPY,   // put `KeyResult::clip` on the clipboard (Ctrl+C, Ctrl+X)
  PASTE,  // fetch the clipboard's text and paste it (Ctrl+V)
};

struct KeyResult {
  bool handled = false;  // the key is the field's (not passed on)
  bool changed = false;  // the text changed
  KeyAction action = KeyAction::NONE;
  std::u16string clip;
};

class TextEditor {
 public:
  // Undo keeps at most this many steps; the oldest go first.
  static constexpr std::size_t UNDO_LIMIT = 64;

  const std::u16string& text() const { return text_; }
  std::int32_t caret() const { return caret_; }
  std::int32_t anchor() const { return anchor_; }
  bool hasSelection() const { return caret_ != anchor_; }
  std::int32_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  std::int32_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  std::u16string selectedText() const;

  // Replaces the text (line breaks become spaces), puts the caret at its
  // end and forgets the undo steps. Answers whether the text changed.
  bool setText(std::u16string_view text);

  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }
  bool isPassword() const { return password_; }
  void setPassword(bool on) { password_ = on; }
  // What the field shows: the text, or one "*" per character in password
  // mode. `displayIndex` maps a text index to an index of it.
  std::u16string displayText() const;
  std::int32_t displayIndex(std::int32_t index) const;
  // The text index of a display index (the inverse of displayIndex).
  std::int32_t textIndex(std::int32_t displayIndex) const;

  // A key with its Modifier bits and the text it types (already composed
  // by the input method).
  KeyResult key(std::int32_t keySym, std::int32_t modifiers, std::u16string_view typed);

  // Typing: replaces the selection; consecutive typing undoes as one step.
  // False (and nothing done) when read-only or nothing printable.
  bool type(std::u16string_view typed);
  // Pasting: replaces the selection as one undo step.
  bool paste(std::u16string_view pasted);
  // Backspace and Delete: the selection, else one character (a word with
  // `word`) before or after the caret.
  bool erase(bool forward, bool word);
  // The selection for the clipboard: empty (and, for cut, nothing removed)
  // in password mode or without a selection; cut also refuses when
  // read-only.
  std::u16string copy() const;
  std::u16string cut();
  bool undo();

  // Caret moves; `extend` keeps the anchor (Shift).
  void moveTo(std::int32_t index, bool extend);
  void moveLeft(bool word, bool extend);
  void moveRight(bool word, bool extend);
  void selectAll();
  // Selects the word (or run of blanks or punctuation) at the index.
  void selectWord(std::int32_t index);

 private:
  enum class StepKind : std::int32_t { NONE, TYPING, ERASING, OTHER };
  struct Step {
    std::u16string text;
    std::int32_t caret;
    std::int32_t anchor;
  };

  // Notes the state before an edit of the kind; typing after typing (and
  // erasing after erasing) with nothing in between adds to the last step.
  void remember(StepKind kind);
  void replaceSelection(std::u16string_view with);
  // Nearest caret stop at or before the index.
  std::int32_t snap(std::int32_t index) const;

  std::u16string text_;
  std::int32_t caret_ = 0;
  std::int32_t anchor_ = 0;
  bool readOnly_ = false;
  bool password_ = false;
  std::vector<Step> undo_;
  StepKind lastKind_ = StepKind::NONE;
};

}  // namespace s::gui::win::textfield
