/*
 * Sends each kind of native message to one of the pop-up's steps, ahead of the default handling. A
 * true result marks the message as handled, and kinds not listed fall through to the default.
 */
#include "s/gui/win/popup/PopupHook.h"

namespace s::gui::win::popup {

bool PopupHook::beforeDefault(native::NativeMessage& message) {
  using native::MessageKind;
  switch (message.kind) {
    case MessageKind::Paint:
      // Without a draw context nothing is painted, but the message still counts as handled.
      if (message.dc != nullptr) paint(*message.dc);
      return true;
    case MessageKind::EraseBackground:
      // Painting covers the whole pop-up.
      return true;
    case MessageKind::MouseEnter:
    case MessageKind::MouseMove:
      pointerMoved(message);
      return true;
    case MessageKind::MouseLeave:
      // The optional steps return their own answer, so a pop-up that keeps the base versions
      // leaves these messages to the default handling.
      return pointerLeft();
    case MessageKind::LeftButtonDown:
    case MessageKind::LeftButtonDoubleClick:
      pressed(message);
      return true;
    case MessageKind::LeftButtonUp:
      released(message);
      return true;
    case MessageKind::RightButtonDown:
    case MessageKind::MiddleButtonDown:
    case MessageKind::RightButtonUp:
      return otherButton(message);
    case MessageKind::MouseWheel:
      return wheel(message);
    case MessageKind::KeyDown:
      return keyDown(message);
    case MessageKind::Timer:
      // Only the timer's id reaches the step, not the rest of the message.
      return timer(message.code);
    case MessageKind::PopupDismissed:
      dismissed();
      return true;
    case MessageKind::Detached:
      detached();
      return true;
    default:
      return false;
  }
}

}  // namespace s::gui::win::popup
