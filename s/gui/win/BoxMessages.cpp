#include "s/gui/IDecoration.h"
#include "s/gui/IDrawContext.h"
#include "s/gui/events/EventCodes.h"
#include "s/gui/win/Box.h"

// How a box answers the messages of its native window.
namespace s::gui::win {

using std::int32_t;

bool Box::beforeDefault(native::NativeMessage& message) {
  switch (message.kind) {
    case native::MessageKind::FilesDropped:
      return filesDropped(message);
    case native::MessageKind::UrlDropped:
      return urlDropped(message);
    case native::MessageKind::Detached:
      detached();
      return true;
    case native::MessageKind::MouseMove:
      mouseMoved(message);
      return passToWindow(message);
    case native::MessageKind::MouseEnter:
    case native::MessageKind::MouseLeave:
      mouseMoved(message);
      return false;
    case native::MessageKind::LeftButtonDown:
      if (clickListeners_.empty()) return passToWindow(message);
      tell(clickListeners_, events::CLICKED);
      return true;
    case native::MessageKind::LeftButtonUp:
    case native::MessageKind::LeftButtonDoubleClick:
    case native::MessageKind::RightButtonDown:
    case native::MessageKind::RightButtonUp:
    case native::MessageKind::MiddleButtonDown:
      return passToWindow(message);
    case native::MessageKind::MouseWheel:
      return wheelTurned(message);
    case native::MessageKind::Paint:
      paint(message);
      return true;
    case native::MessageKind::EraseBackground:
      // Painting covers the whole box; erasing first would only flicker.
      return true;
    case native::MessageKind::KeyDown: {
      IComponent* parent = getParent();
      native::INativeWindow* parentNative = parent != nullptr ? parent->getNativeWindow() : nullptr;
      if (parentNative == nullptr) return false;
      parentNative->send(message);
      return true;
    }
    case native::MessageKind::Private:
      switch (message.code) {
        case CREATE_CHILD_MESSAGE:
          if (message.component == nullptr) return false;
          static_cast<IComponent*>(message.component)->setParent(this);
          return true;
        case URL_DROPPED_MESSAGE:
          return urlDropped(message);
        case DETACH_MESSAGE:
          detached();
          return true;
        default:
          return false;
      }
    default:
      // Hit tests and dialog-code queries are answered after the default
      // handling; the rest is not the box's business.
      return false;
  }
}

void Box::afterDefault(native::NativeMessage& message) {
  switch (message.kind) {
    case native::MessageKind::HitTest:
      // Let the pointer through to the parent.
      if (mousePassThrough_ && message.result == native::HIT_CLIENT) {
        message.result = native::HIT_TRANSPARENT;
      }
      break;
    case native::MessageKind::DialogCode:
      message.result |= native::WANTS_ALL_KEYS;
      break;
    default:
      break;
  }
}

// Dropped paths are kept whole, whatever their length.
bool Box::filesDropped(const native::NativeMessage& message) {
  droppedFiles_.clear();
  for (const std::u16string& path : message.paths)
    droppedFiles_.add(path);
  droppedOthers_ = message.otherEntries;
  tell(dropListeners_, events::FILES_DROPPED);
  if (native() != nullptr) native()->finishDrop();
  return true;
}

bool Box::urlDropped(const native::NativeMessage& message) {
  // The target tells the box (onEvent), which keeps the URL and tells the
  // URL listeners.
  if (urlDropTarget_ == nullptr || !urlDropTarget_->drop(message.text)) return false;
  if (native() != nullptr) native()->finishDrop();
  return true;
}

// The platform takes the window down itself. The children's windows go
// first, through the box (a child box that already let go of its own has
// none left to destroy); then the box forgets its window, so that nothing
// reaches it afterwards, and its children stay in the tree without windows.
void Box::detached() {
  if (native() == nullptr) return;
  detachChildrenNatives();
  forgetNative();
  for (int32_t i = 0; i < children_.getLength(); ++i)
    getChild(i)->setParent(this);
}

// Hovering follows the pointer's crossings, without holding the pointer: the
// box is hovered from the pointer's coming in until it leaves the box's area
// (leaving into a child window is still inside), and repaints once on each
// change. A move inside also counts as coming in, for a box made under the
// pointer.
void Box::mouseMoved(const native::NativeMessage& message) {
  if (mousePassThrough_ || native() == nullptr) return;
  const bool inside = message.kind != native::MessageKind::MouseLeave ||
                      containsScreenPoint(message.screenX, message.screenY);
  if (message.kind == native::MessageKind::MouseMove && hover_) return;
  if (inside == hover_) return;
  hover_ = inside;
  repaint();
}

// The innermost box under the pointer that listens to the wheel gets it. A
// box that was only offered the message by its parent leaves passing it on to
// the window to the box that got it first, so the window sees it once.
bool Box::wheelTurned(native::NativeMessage& message) {
  const bool offered = message.offered;
  for (int32_t i = 0; i < children_.getLength(); ++i) {
    IComponent* child = getChild(i);
    if (!child->isContainer() || !child->isVisible() || child->getNativeWindow() == nullptr) {
      continue;
    }
    if (!child->containsScreenPoint(message.screenX, message.screenY)) continue;
    message.offered = true;
    const bool handled = child->getNativeWindow()->send(message);
    message.offered = offered;
    if (handled) return true;
  }
  if (!wheelListeners_.empty()) {
    const int32_t lines = native::systemSettings().wheelScrollLines;
    wheelLines_ = message.wheelNotches < 0 ? -lines : lines;
    tell(wheelListeners_, events::WHEEL_TURNED);
    return true;
  }
  if (offered) return false;
  IWindow* window = getWindow();
  native::INativeWindow* windowNative = window != nullptr ? window->getNativeWindow() : nullptr;
  if (windowNative == nullptr || windowNative == native()) return false;
  return windowNative->send(message);
}

// What the pointer does over a box that has no use for it is the window's
// business (moving it by its client area, middle-click actions, context
// menus): the message goes on to the top-level window.
bool Box::passToWindow(native::NativeMessage& message) {
  if (mousePassThrough_) return false;
  IWindow* window = getWindow();
  native::INativeWindow* windowNative = window != nullptr ? window->getNativeWindow() : nullptr;
  if (windowNative == nullptr || windowNative == native()) return false;
  return windowNative->send(message);
}

// Fills the background unless the box is transparent. The decorator draws
// with the skins, which build on this layer.
void Box::paint(const native::NativeMessage& message) {
  if (message.dc == nullptr) return;
  const native::Rect client{0, 0, getWidth(), getHeight()};
  if (!isTransparent()) message.dc->fillRect(client, getBackgroundColor());
  // The decoration goes over the background.
  auto* decoration = dynamic_cast<IDecoration*>(decorator_);
  if (decoration != nullptr) decoration->decorate(*message.dc, client);
}

}  // namespace s::gui::win
