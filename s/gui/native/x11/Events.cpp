// How the X events of a user-interface thread become messages of its windows.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"
#include "s/str/Utf.h"

namespace s::gui::native::x11 {

namespace {

// Private message numbers other processes may send: the user range below
// the toolkit's own internal numbers, which carry pointers.
constexpr long FIRST_EXTERNAL_CODE = 1024;
constexpr long LAST_EXTERNAL_CODE = 0x7FFF;

}  // namespace

std::int32_t modifierBits(unsigned int state) {
  std::int32_t bits = 0;
  if ((state & ShiftMask) != 0) bits |= MOD_SHIFT;
  if ((state & ControlMask) != 0) bits |= MOD_CONTROL;
  if ((state & Mod1Mask) != 0) bits |= MOD_ALT;
  return bits;
}

void UiThread::dispatch(XEvent& event) {
  // The notification area and its icons, clipboard notices, the
  // selections' conversions and requests, and hot keys
  // (key events on the root window, where their grabs are) are not the
  // windows' events.
  if (tray_.handle(event) || clipboard_.handle(event) || selections_.handle(event)) return;
  if ((event.type == KeyPress || event.type == KeyRelease) && hotKeys_.keyEvent(event.xkey)) {
    return;
  }
  // The input method sees every other event first and may keep it.
  if (XFilterEvent(&event, None)) return;
  X11Window* window = find(event.xany.window);
  switch (event.type) {
    case ClientMessage:
      clientMessage(event.xclient, window);
      break;
    case SelectionNotify:
      xdnd_.selectionNotify(event.xselection);
      break;
    case PropertyNotify:
      xdnd_.propertyNotify(event.xproperty);
      break;
    case DestroyNotify:
      xdnd_.destroyNotify(event.xdestroywindow);
      break;
    case Expose:
      if (window != nullptr) {
        const XExposeEvent& expose = event.xexpose;
        window->exposed({expose.x, expose.y, expose.width, expose.height}, expose.count == 0);
      }
      break;
    case ConfigureNotify:
      if (window != nullptr && window->kind() != X11Window::Kind::CHILD &&
          event.xconfigure.window == window->xid()) {
        const XConfigureEvent& configure = event.xconfigure;
        int x = configure.x;
        int y = configure.y;
        // A real event inside a window manager's frame is relative to the
        // frame; only the manager's own (sent) events are on the screen.
        if (!configure.send_event) {
          Window child = 0;
          XTranslateCoordinates(display_, window->xid(), root_, 0, 0, &x, &y, &child);
        }
        window->configured({x, y, configure.width, configure.height});
      }
      break;
    case FocusIn:
    case FocusOut:
      if (window != nullptr && window->kind() == X11Window::Kind::TOP_LEVEL &&
          event.xfocus.mode != NotifyGrab && event.xfocus.mode != NotifyUngrab &&
          event.xfocus.detail != NotifyInferior) {
        const bool in = event.type == FocusIn;
        inputMethod_.focus(window->xid(), in);
        NativeMessage message;
        message.kind = MessageKind::Activate;
        message.code = in ? 1 : 0;
        window->deliver(message);
      }
      break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      pointerEvent(event, window);
      break;
    case EnterNotify:
    case LeaveNotify:
      crossingEvent(event.xcrossing, window);
      break;
    case KeyPress:
    case KeyRelease:
      keyEvent(event.xkey, window);
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      if (event.xmapping.request != MappingPointer) hotKeys_.mappingChanged();
      break;
    default:
      break;
  }
}

void UiThread::pointerEvent(XEvent& event, X11Window* window) {
  NativeMessage message;
  unsigned int state = 0;
  if (event.type == MotionNotify) {
    message.kind = MessageKind::MouseMove;
    message.screenX = scale_.toLogical(event.xmotion.x_root);
    message.screenY = scale_.toLogical(event.xmotion.y_root);
    state = event.xmotion.state;
  } else {
    const XButtonEvent& button = event.xbutton;
    const bool press = event.type == ButtonPress;
    // A press outside the pop-ups that hold capture closes them, as menus
    // close, and neither it nor its release reaches the window beneath.
    if (press ? capture_.pressDismisses(button) : capture_.swallowsRelease(button)) return;
    message.screenX = scale_.toLogical(button.x_root);
    message.screenY = scale_.toLogical(button.y_root);
    state = button.state;
    switch (button.button) {
      case Button1:
        message.kind = press ? MessageKind::LeftButtonDown : MessageKind::LeftButtonUp;
        if (press && doubleClicks_.isSecondPress(button)) {
          message.kind = MessageKind::LeftButtonDoubleClick;
        }
        break;
      case Button2:
        message.kind = press ? MessageKind::MiddleButtonDown : MessageKind::MiddleButtonUp;
        break;
      case Button3:
        message.kind = press ? MessageKind::RightButtonDown : MessageKind::RightButtonUp;
        break;
      case Button4:  // wheel turned away from the user
      case Button5:  // towards the user
        if (!press) return;
        message.kind = MessageKind::MouseWheel;
        message.wheelNotches = button.button == Button4 ? 1 : -1;
        break;
      default:
        return;
    }
  }
  message.modifiers = modifierBits(state);
  // A drag's window gets every pointer event; otherwise the window the
  // server reports it to: the one under the pointer, or while pop-ups hold
  // capture and the pointer is over no window of ours, the top pop-up.
  X11Window* const dragging = capture_.drag();
  X11Window* target = dragging != nullptr ? dragging : window;
  if (target == nullptr) return;
  if (dragging == nullptr) {
    // A window that reports itself transparent to the pointer passes it on
    // to its parent.
    while (target->parent() != nullptr) {
      NativeMessage hit;
      hit.kind = MessageKind::HitTest;
      hit.screenX = message.screenX;
      hit.screenY = message.screenY;
      target->deliver(hit);
      if (hit.result != HIT_TRANSPARENT) break;
      target = target->parent();
    }
  }
  // A disabled window (or one inside a disabled window) gets no input.
  if (!target->takesInput()) return;
  target->deliver(message);
}

void UiThread::keyEvent(XKeyEvent& event, X11Window* window) {
  // While pop-ups hold capture, keys go to the top one, wherever the pointer
  // and the focus are; otherwise to the window that has the focus in the
  // top-level window, not to the one the pointer happens to be over. The
  // input method reads them in the window the server reported them to.
  X11Window* const popup = capture_.topPopup();
  X11Window* target = popup;
  if (target == nullptr && window != nullptr) target = window->topLevel()->keyTarget();
  if (target == nullptr) return;
  X11Window* const reader = window != nullptr ? window : target;
  if (event.type == KeyRelease) {
    // A key held down repeats as release and press pairs at the same time;
    // only the real release counts.
    if (XEventsQueued(display_, QueuedAfterReading) > 0) {
      XEvent next;
      XPeekEvent(display_, &next);
      if (next.type == KeyPress && next.xkey.time == event.time &&
          next.xkey.keycode == event.keycode && next.xkey.window == event.window) {
        return;
      }
    }
    if (!target->takesInput()) return;
    NativeMessage message;
    message.kind = MessageKind::KeyUp;
    message.key = static_cast<std::int32_t>(XLookupKeysym(&event, 0));
    message.modifiers = modifierBits(event.state);
    target->deliver(message);
    return;
  }
  KeySym keySym = NoSymbol;
  const std::string text = inputMethod_.lookup(reader->topLevel()->xid(), event, keySym);
  if (keySym == NoSymbol) keySym = XLookupKeysym(&event, 0);
  if (!target->takesInput()) return;
  if ((keySym == XK_Tab || keySym == XK_ISO_Left_Tab) && target != target->topLevel()) {
    // Tab moves the focus unless the focused window asks for tabs itself.
    NativeMessage query;
    query.kind = MessageKind::DialogCode;
    target->deliver(query);
    if ((query.result & (WANTS_TAB | WANTS_ALL_KEYS)) == 0) target = target->topLevel();
  }
  NativeMessage message;
  message.kind = MessageKind::KeyDown;
  message.key = static_cast<std::int32_t>(keySym);
  message.text = str::utf8ToUtf16(text);
  message.modifiers = modifierBits(event.state);
  target->deliver(message);
}

void UiThread::crossingEvent(const XCrossingEvent& event, X11Window* window) {
  // Crossings made by grabs starting or ending are not the pointer moving.
  if (window == nullptr || event.mode != NotifyNormal) return;
  if (!window->takesInput()) return;
  NativeMessage message;
  message.kind = event.type == EnterNotify ? MessageKind::MouseEnter : MessageKind::MouseLeave;
  message.screenX = scale_.toLogical(event.x_root);
  message.screenY = scale_.toLogical(event.y_root);
  message.modifiers = modifierBits(event.state);
  window->deliver(message);
}

void UiThread::clientMessage(const XClientMessageEvent& event, X11Window* window) {
  if (event.message_type == atoms_.wmProtocols && event.format == 32) {
    const auto protocol = static_cast<Atom>(event.data.l[0]);
    if (protocol == atoms_.wmDeleteWindow && window != nullptr) {
      NativeMessage message;
      message.kind = MessageKind::Close;
      window->deliver(message);
    } else if (protocol == atoms_.netWmPing) {
      // The window manager checks that we still answer.
      XEvent reply{};
      reply.xclient = event;
      reply.xclient.window = root_;
      XSendEvent(display_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    }
    return;
  }
  if (xdnd_.clientMessage(event)) return;
  if (event.message_type == atoms_.privateMessage && event.format == 32 && window != nullptr) {
    const long code = event.data.l[0];
    if (code < FIRST_EXTERNAL_CODE || code > LAST_EXTERNAL_CODE) return;
    NativeMessage message;
    message.kind = MessageKind::Private;
    message.code = static_cast<std::int32_t>(code);
    window->deliver(message);
  }
}

}  // namespace s::gui::native::x11
