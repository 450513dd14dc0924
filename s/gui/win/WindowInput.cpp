#include "s/gui/events/WindowEvents.h"
#include "s/gui/native/NativeWindow.h"
#include "s/gui/win/Window.h"

// How the window answers the messages of its native window and those its
// boxes pass up: pointer and keys, moving and resizing by the pointer,
// private messages, timers and the window manager's notices.
namespace s::gui::win {

namespace ev = events::window;
using native::MessageKind;
using native::NativeMessage;
using std::int32_t;

native::Rect Window::screenBounds() const {
  native::Rect bounds{getX(), getY(), getWidth(), getHeight()};
  if (native() != nullptr) native()->clientOriginOnScreen(bounds.x, bounds.y);
  return bounds;
}

FrameArea Window::frameAreaAt(int32_t x, int32_t y, bool rightButtonHeld) const {
  FrameQuery query;
  query.width = getWidth();
  query.height = getHeight();
  query.x = x;
  query.y = y;
  query.skinned = isSkinned();
  query.easyDrag = easyDrag_;
  query.rightButtonHeld = rightButtonHeld;
  return win::frameAreaAt(query);
}

bool Window::beforeDefault(NativeMessage& message) {
  switch (message.kind) {
    case MessageKind::LeftButtonDown:
      pointerPressed(message, rightHeld_, true);
      return true;
    case MessageKind::LeftButtonUp:
      pointerReleased();
      tell(ev::LEFT_BUTTON_UP);
      return true;
    case MessageKind::LeftButtonDoubleClick:
      // The second press of a double click may still start a drag.
      tell(ev::DOUBLE_CLICK);
      pointerPressed(message, rightHeld_, false);
      return true;
    case MessageKind::RightButtonDown:
      rightHeld_ = true;
      tell(ev::RIGHT_BUTTON_DOWN);
      tell(ev::CONTEXT_MENU);
      return true;
    case MessageKind::RightButtonUp:
      rightHeld_ = false;
      tell(ev::RIGHT_BUTTON_UP);
      return true;
    case MessageKind::MiddleButtonDown:
      tell(ev::MIDDLE_BUTTON_DOWN);
      if (middleClickAction_ == CLOSE) {
        close();
      } else if (middleClickAction_ == ICONIZE) {
        iconize();
      }
      return true;
    case MessageKind::MouseMove:
      pointerMoved(message);
      return true;
    case MessageKind::CaptureLost:
      dragArea_ = FrameArea::CLIENT;
      tell(ev::CAPTURE_ENDED);
      return true;
    case MessageKind::MouseWheel: {
      const int32_t lines = native::systemSettings().wheelScrollLines;
      eventWheelLines_ = message.wheelNotches < 0 ? -lines : lines;
      tell(ev::WHEEL_TURNED);
      return true;
    }
    case MessageKind::KeyDown:
      keyPressed(message);
      return true;
    case MessageKind::Close:
      // The window manager's close: into the notification area instead,
      // when so set.
      if (closeToTray_ && !iconized_) {
        iconize();
      } else {
        close();
      }
      return true;
    case MessageKind::HotKey:
      eventHotKey_ = message.code;
      tell(ev::HOT_KEY);
      return true;
    case MessageKind::ClipboardChanged:
      tell(ev::CLIPBOARD_CHANGED);
      return true;
    case MessageKind::Configure: {
      const native::Rect now{getX(), getY(), getWidth(), getHeight()};
      native::Rect got = message.rect;
      if (got == now) return true;
      if (managerSizing_ != FrameArea::CLIENT &&
          (got.width != now.width || got.height != now.height)) {
        // A resize by the window manager from the skinned frame: the
        // listeners and the minimum-size switches have their say, and the
        // window takes the size they leave.
        managerResized_ = true;
        const native::Rect size = proposeSize(got, managerSizing_);
        if (!(size == got)) {
          native()->setBounds(size);
          got = size;
        }
      }
      if (got.x != now.x || got.y != now.y) {
        // Moved by the window manager (or the user through it).
        const native::Rect kept = clampedToScreen(got);
        if (!(kept == got)) {
          native()->setBounds(kept);
          got = kept;
        }
        tell(ev::POSITION_CHANGING);
      }
      noteBounds(got);
      if (got.width != now.width || got.height != now.height) tell(ev::RESIZED);
      if (got.x != now.x || got.y != now.y) tell(ev::MOVED);
      return true;
    }
    case MessageKind::Activate:
      activated(message.code != 0);
      tell(message.code != 0 ? ev::ACTIVATED : ev::DEACTIVATED);
      return true;
    case MessageKind::Timer:
      if (hover_.onTimer(message.code)) return true;
      if (message.code < CUSTOM_TIMER_BASE) return false;
      eventTimer_ = message.code - CUSTOM_TIMER_BASE;
      tell(ev::TIMER);
      return true;
    case MessageKind::Private:
      privateMessage(message);
      return true;
    default:
      return false;
  }
}

void Window::afterDefault(NativeMessage&) {}

void Window::privateMessage(const NativeMessage& message) {
  switch (message.code) {
    case INVOKE_MESSAGE:
      // From another process the request comes without values.
      if (message.component == nullptr) {
        invokeName_.clear();
        invokeText_ = message.text;
        invokeFirst_ = invokeSecond_ = 0;
      }
      tell(ev::INVOKED);
      break;
    case RESTORE_MESSAGE:
      restore();
      break;
    case native::TRAY_MESSAGE:
      trayMessage(message);
      break;
    case REFRESH_MESSAGE:
      tell(ev::REFRESH);
      break;
    case MESSAGE_BOX_MESSAGE + MESSAGE_INFORMATION:
    case MESSAGE_BOX_MESSAGE + MESSAGE_WARNING:
    case MESSAGE_BOX_MESSAGE + MESSAGE_ERROR:
      openMessageBox(message.code - MESSAGE_BOX_MESSAGE, message.text);
      break;
    case REGISTER_HOT_KEY_MESSAGE:
      registerHotKey(message.text, message.modifiers, message.key, message.screenX != 0);
      break;
    case UNREGISTER_HOT_KEY_MESSAGE:
      unregisterHotKey(message.text);
      break;
    case UNREGISTER_ALL_HOT_KEYS_MESSAGE:
      unregisterAllHotKeys();
      break;
    case START_TIMER_MESSAGE:
      startTimer(message.key, message.screenX);
      break;
    case STOP_TIMER_MESSAGE:
      stopTimer(message.key);
      break;
    case ATTACH_CHILD_MESSAGE:
      // Only from this process: a message from another one carries no
      // component.
      if (message.component != nullptr) add(static_cast<IComponent*>(message.component));
      break;
    default:
      break;
  }
}

void Window::pointerPressed(const NativeMessage& message, bool rightHeld, bool tellPress) {
  const native::Rect bounds = screenBounds();
  const FrameArea area =
      frameAreaAt(message.screenX - bounds.x, message.screenY - bounds.y, rightHeld);
  if (tellPress && !isEdge(area)) tell(ev::LEFT_BUTTON_DOWN);
  if (area == FrameArea::CLIENT) return;
  // Moving (easy drag) and resizing from the skinned frame. A window
  // manager that moves and resizes windows does it (its own snapping and
  // keyboard handling included); the sizes it proposes reach the sizing
  // listeners as the window hears of them. Without one the window follows
  // the pointer itself.
  if (top()->windowManagerCanMoveResize()) {
    if (area == FrameArea::CAPTION) {
      top()->beginMove(message.screenX, message.screenY);
    } else {
      managerSizing_ = area;
      managerResized_ = false;
      top()->beginResize(static_cast<native::ResizeEdge>(resizeDirection(area)), message.screenX,
                         message.screenY);
    }
    return;
  }
  dragArea_ = area;
  dragStart_ = bounds;
  dragX_ = message.screenX;
  dragY_ = message.screenY;
  native()->setCapture(true);
}

void Window::pointerMoved(const NativeMessage& message) {
  // Once the window manager has resized the window, pointer moves reach the
  // window again only when it has let go: its resize is over. (Moves before
  // it took the pointer come before any new size.)
  if (managerResized_) managerSizing_ = FrameArea::CLIENT;
  if (dragArea_ == FrameArea::CLIENT) {
    if (isSkinned() && content_ != nullptr && content_->getNativeWindow() != nullptr) {
      const native::Rect bounds = screenBounds();
      const FrameArea area =
          frameAreaAt(message.screenX - bounds.x, message.screenY - bounds.y, rightHeld_);
      const native::Cursor cursor = resizeCursor(area);
      if (cursor != cursor_) {
        cursor_ = cursor;
        content_->getNativeWindow()->setCursor(cursor);
      }
    }
    hover_.onPointerOver();
    tell(ev::MOUSE_MOVED);
    return;
  }
  const int32_t dx = message.screenX - dragX_;
  const int32_t dy = message.screenY - dragY_;
  if (dragArea_ == FrameArea::CAPTION) {
    const native::Rect kept = clampedToScreen(
        {dragStart_.x + dx, dragStart_.y + dy, dragStart_.width, dragStart_.height});
    setLocation(kept.x, kept.y);
    tell(ev::POSITION_CHANGING);
    return;
  }
  const native::Rect size = proposeSize(resized(dragStart_, dragArea_, dx, dy), dragArea_);
  setBounds(size.x, size.y, size.width, size.height);
  tell(ev::RESIZED);
}

native::Rect Window::proposeSize(const native::Rect& proposed, FrameArea area) {
  sizingRect_ = proposed;
  tell(ev::SIZING);
  const native::Rect size = keepMinimumSize(sizingRect_, area, getMinWidth(), getMinHeight(),
                                            keepMinWidth_, keepMinHeight_);
  // Never smaller than the frame itself.
  return keepMinimumSize(size, area, 2 * FRAME_EDGE, 2 * FRAME_EDGE, true, true);
}

void Window::pointerReleased() {
  if (dragArea_ == FrameArea::CLIENT) return;
  dragArea_ = FrameArea::CLIENT;
  native()->setCapture(false);
  tell(ev::CAPTURE_ENDED);
}

void Window::keyPressed(NativeMessage& message) {
  eventKey_ = message.key;
  tell(ev::KEY_DOWN);
  const bool tab = message.key == native::KEY_TAB || message.key == native::KEY_BACK_TAB;
  if (!tab || (message.modifiers & (native::MOD_CONTROL | native::MOD_ALT)) != 0) return;
  // The focused component has had the key and passed it on (or does not
  // want tabs): the window moves the focus.
  const bool backward =
      message.key == native::KEY_BACK_TAB || (message.modifiers & native::MOD_SHIFT) != 0;
  moveFocus(backward);
}

}  // namespace s::gui::win
