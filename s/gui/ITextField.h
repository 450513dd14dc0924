#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "s/gui/ITextControl.h"

namespace s::gui {

// A single-line edit field that edits by itself: typing, selecting with
// the pointer and the keyboard, the clipboard and the primary selection,
// undo. Read-only through setEditable(false); focusable by default. The
// text control's getText is the field's text, and its setText (or a text
// id) replaces it as setText(text, true) does.
class ITextField : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_ITextField";

  // Codes of the field's events (onEvent(field, code)).
  static constexpr std::int32_t TEXT_CHANGED = 1;  // typed, pasted, cut, undone, setText
  static constexpr std::int32_t ENTER_PRESSED = 2;
  static constexpr std::int32_t FOCUS_LOST = 3;
  // A private message that does what selectAll does.
  static constexpr std::int32_t SELECT_ALL_MESSAGE = 1025;

  using ITextControl::setText;
  // Replaces the text; with `notify` the change listeners hear of it.
  virtual void setText(std::u16string_view text, bool notify) = 0;
  virtual bool isEmpty() const = 0;
  // setText(u"", true).
  virtual void clearText() = 0;
  // Takes the focus, selects the whole text and scrolls the caret into view.
  virtual void selectAll() = 0;
  // Shows every character as "*" and keeps the text off the clipboard.
  virtual void setPassword(bool on) = 0;
  virtual bool isPassword() const = 0;

  virtual void addChangeListener(events::IEventListener* listener) = 0;
  virtual void removeChangeListener(events::IEventListener* listener) = 0;
  virtual void addEnterListener(events::IEventListener* listener) = 0;
  virtual void removeEnterListener(events::IEventListener* listener) = 0;
  virtual void addFocusLostListener(events::IEventListener* listener) = 0;
  virtual void removeFocusLostListener(events::IEventListener* listener) = 0;
};

}  // namespace s::gui
