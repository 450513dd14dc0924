/*
 * Turns native pointer, key, focus and timer messages into TextEditor calls. Every visible change
 * is funnelled through edited(), and a text change also reaches the change listeners. Two timers
 * run: the blink timer toggles caretOn_, and the drag-scroll timer steps the caret while a drag
 * pointer sits past an edge. otherMessage records the modifiers before the control base calls
 * pressed, which reads them. A paste is asynchronous: pendingPaste_ remembers which selection was
 * asked for until clipboardText receives the answer.
 */
#include "s/gui/win/TextField.h"

// How the text field answers the pointer, the keys, the focus and its
// timers.
namespace s::gui::win {

using native::MessageKind;
using std::int32_t;

void TextField::nativeCreated() {
  Control::nativeCreated();
  native()->setCursor(native::Cursor::Text);
  if (hasFocus()) focusChanged(true);
}

bool TextField::otherMessage(native::NativeMessage& message) {
  switch (message.kind) {
    case MessageKind::LeftButtonDown:
    case MessageKind::LeftButtonDoubleClick:
      // The control base passes only the point on; Shift extends.
      modifiers_ = message.modifiers;
      // Returning false lets the control base still handle the press and call pressed or
      // doubleClicked.
      return false;
    case MessageKind::MiddleButtonDown:
      middlePressed(message);
      return true;
    case MessageKind::MiddleButtonUp:
      // The release is consumed, so the base never sees a middle-button up without its down.
      return true;
    case MessageKind::ClipboardText:
      clipboardText(message);
      return true;
    case MessageKind::CaptureLost:
      stopDrag();
      // The drag and its scroll timer end, and the message still goes on to the base.
      return false;
    default:
      return false;
  }
}

void TextField::afterDefault(native::NativeMessage& message) {
  Control::afterDefault(message);
  // Arrows move the caret; Tab stays the window's, to move the focus.
  if (message.kind == MessageKind::DialogCode) message.result |= native::WANTS_ARROWS;
}

void TextField::pressed(int32_t x, int32_t) {
  if (!isEnabled()) return;
  // A Shift-click extends the selection to the pointer; a plain click moves the caret there.
  editor_.moveTo(indexAt(x), (modifiers_ & native::MOD_SHIFT) != 0);
  dragging_ = true;
  dragX_ = x;
  edited();
}

void TextField::dragged(int32_t x, int32_t) {
  if (!dragging_) return;
  dragX_ = x;
  const int32_t before = editor_.caret();
  editor_.moveTo(indexAt(x), true);
  // Past an edge the text keeps scrolling while the pointer stays there.
  const bool outside = x < PADDING_X || x >= getWidth() - PADDING_X;
  if (native() != nullptr) {
    if (outside) {
      native()->setTimer(DRAG_SCROLL_TIMER, DRAG_SCROLL_MS);
    } else {
      native()->killTimer(DRAG_SCROLL_TIMER);
    }
  }
  // Pointer moves that stay on the same caret stop cause no repaint and no blink restart.
  if (editor_.caret() != before) edited();
}

void TextField::released(int32_t, int32_t, bool) {
  stopDrag();
  offerPrimary();
}

void TextField::doubleClicked(int32_t x, int32_t) {
  if (!isEnabled()) return;
  editor_.selectWord(indexAt(x));
  // A double click selects one word; a drag does not extend it.
  stopDrag();
  edited();
}

void TextField::stopDrag() {
  dragging_ = false;
  if (native() != nullptr) native()->killTimer(DRAG_SCROLL_TIMER);
}

// The middle button pastes the primary selection where it is pressed.
void TextField::middlePressed(const native::NativeMessage& message) {
  if (!isEnabled() || native() == nullptr) return;
  requestFocus();
  if (!isEditable()) return;
  // The caret goes to the pointer first, without selecting, so the text pasted on the answer lands
  // there.
  editor_.moveTo(indexAt(clientX(message)), false);
  edited();
  pendingPaste_ = native::SELECTION_PRIMARY;
  native()->requestSelection(native::SELECTION_PRIMARY);
}

bool TextField::keyDown(const native::NativeMessage& message) {
  // Enter never reaches the editor: it only tells the enter listeners and is consumed.
  if (message.key == native::KEY_RETURN || message.key == native::KEY_KEYPAD_ENTER) {
    control::tell(enterListeners_, this, ENTER_PRESSED);
    return true;
  }
  const textfield::KeyResult result = editor_.key(message.key, message.modifiers, message.text);
  // Unhandled keys return false, so the window can still use them.
  if (!result.handled) return false;
  if (native() != nullptr) {
    if (result.action == textfield::KeyAction::COPY) {
      native()->ownSelection(native::SELECTION_CLIPBOARD, result.clip);
    } else if (result.action == textfield::KeyAction::PASTE) {
      pendingPaste_ = native::SELECTION_CLIPBOARD;
      native()->requestSelection(native::SELECTION_CLIPBOARD);
    }
  }
  edited();
  // Only a real text change tells the listeners; a copy or a caret move does not.
  if (result.changed) tellChange();
  return true;
}

void TextField::timer(int32_t id) {
  if (id == BLINK_TIMER) {
    caretOn_ = !caretOn_;
    // Only the caret's column changes.
    repaintRect(caretX_ - 1, 0, 3, getHeight());
  } else if (id == DRAG_SCROLL_TIMER) {
    // A tick that arrives after the drag has ended only kills the timer.
    if (!dragging_) {
      stopDrag();
      return;
    }
    // Each tick moves the caret one step toward the edge that the pointer is past; the repaint
    // from edited() then scrolls the text to the caret.
    if (dragX_ < PADDING_X) {
      editor_.moveLeft(false, true);
    } else if (dragX_ >= getWidth() - PADDING_X) {
      editor_.moveRight(false, true);
    }
    edited();
  }
}

bool TextField::privateMessage(native::NativeMessage& message) {
  if (message.code != SELECT_ALL_MESSAGE) return false;
  selectAll();
  return true;
}

void TextField::restartBlink() {
  caretOn_ = true;
  // caretOn_ is set even without the focus; the timer starts only when focused and a native window
  // exists.
  if (focused_ && native() != nullptr) native()->setTimer(BLINK_TIMER, BLINK_MS);
}

void TextField::focusChanged(bool gained) {
  // A repeated notice is ignored, so the focus-lost listeners are told once for each loss.
  if (gained == focused_) return;
  focused_ = gained;
  if (gained) {
    restartBlink();
  } else {
    stopDrag();
    caretOn_ = false;
    if (native() != nullptr) native()->killTimer(BLINK_TIMER);
  }
  repaint();
  // The listeners run after the drag has stopped and the caret has been hidden.
  if (!gained) control::tell(focusLostListeners_, this, FOCUS_LOST);
}

}  // namespace s::gui::win
