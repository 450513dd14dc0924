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
      close();
      return true;
    case MessageKind::Configure: {
      const native::Rect now{getX(), getY(), getWidth(), getHeight()};
      const native::Rect& got = message.rect;
      if (got == now) return true;
      noteBounds(got);
      if (got.width != now.width || got.height != now.height) tell(ev::RESIZED);
      if (got.x != now.x || got.y != now.y) tell(ev::MOVED);
      return true;
    }
    case MessageKind::Activate:
      tell(message.code != 0 ? ev::ACTIVATED : ev::DEACTIVATED);
      return true;
    case MessageKind::Timer:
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
    case REFRESH_MESSAGE:
      tell(ev::REFRESH);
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
  // Moving (easy drag) and resizing from the skinned frame: the window
  // follows the pointer itself, which works with any window manager and
  // without one.
  dragArea_ = area;
  dragStart_ = bounds;
  dragX_ = message.screenX;
  dragY_ = message.screenY;
  native()->setCapture(true);
}

void Window::pointerMoved(const NativeMessage& message) {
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
    tell(ev::MOUSE_MOVED);
    return;
  }
  const int32_t dx = message.screenX - dragX_;
  const int32_t dy = message.screenY - dragY_;
  if (dragArea_ == FrameArea::CAPTION) {
    tell(ev::POSITION_CHANGING);
    setLocation(dragStart_.x + dx, dragStart_.y + dy);
    return;
  }
  sizingRect_ = resized(dragStart_, dragArea_, dx, dy);
  tell(ev::SIZING);
  native::Rect size = keepMinimumSize(sizingRect_, dragArea_, getMinWidth(), getMinHeight(),
                                      keepMinWidth_, keepMinHeight_);
  // Never smaller than the frame itself.
  size = keepMinimumSize(size, dragArea_, 2 * FRAME_EDGE, 2 * FRAME_EDGE, true, true);
  setBounds(size.x, size.y, size.width, size.height);
  tell(ev::RESIZED);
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
