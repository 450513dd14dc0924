// The test fixture (with the test framework) comes before Xlib's macros.
#include "X11Fixture.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

#include "DragSource.h"

#include <X11/Xatom.h>

namespace s::gui::test {

namespace {

constexpr long VERSION = 5;
// Pieces of an incremental transfer, small so that a list takes several.
constexpr std::size_t PIECE = 7;

}  // namespace

DragSource::DragSource(Display* display) : display_(display) {
  window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atom("XdndSelection"), window_, CurrentTime);
  XSync(display, False);
}

DragSource::~DragSource() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

void DragSource::sendClient(Window target, Atom type, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(window_);
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display_, target, False, NoEventMask, &event);
  XFlush(display_);
}

void DragSource::enter(Window target, const std::vector<std::string>& types,
                       const std::vector<std::string>& actions) {
  if (!actions.empty()) {
    std::vector<Atom> allowed;
    for (const std::string& action : actions)
      allowed.push_back(atom(action.c_str()));
    XChangeProperty(display_, window_, atom("XdndActionList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(allowed.data()),
                    static_cast<int>(allowed.size()));
  } else {
    XDeleteProperty(display_, window_, atom("XdndActionList"));
  }
  std::vector<Atom> atoms;
  for (const std::string& type : types)
    atoms.push_back(atom(type.c_str()));
  const bool list = atoms.size() > 3;
  if (list) {
    XChangeProperty(display_, window_, atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
  }
  atoms.resize(std::max<std::size_t>(atoms.size(), 3), None);
  sendClient(target, atom("XdndEnter"), (VERSION << 24) | (list ? 1 : 0),
             static_cast<long>(atoms[0]), static_cast<long>(atoms[1]), static_cast<long>(atoms[2]));
}

DragSource::Answer DragSource::position(Window target, int rootX, int rootY, const char* action) {
  sendClient(target, atom("XdndPosition"), 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
             static_cast<long>(atom(action)));
  Answer status;
  XEvent event;
  const Atom type = atom("XdndStatus");
  if (!nextEvent(event, [&](const XEvent& e) {
        return e.type == ClientMessage && e.xclient.message_type == type;
      })) {
    return status;
  }
  status.received = static_cast<Window>(event.xclient.data.l[0]) == target;
  status.accepted = (event.xclient.data.l[1] & 1) != 0;
  status.action = static_cast<Atom>(event.xclient.data.l[4]);
  return status;
}

void DragSource::leave(Window target) {
  sendClient(target, atom("XdndLeave"), 0, 0, 0, 0);
}

DragSource::Finished& DragSource::noteFinished(const XEvent& event, Finished& finished) {
  finished.received = true;
  finished.accepted = (event.xclient.data.l[1] & 1) != 0;
  finished.action = static_cast<Atom>(event.xclient.data.l[2]);
  return finished;
}

DragSource::Finished DragSource::drop(Window target, const Offer& offer, Transfer transfer) {
  sendClient(target, atom("XdndDrop"), 0, CurrentTime, 0, 0);
  Finished finished;
  const Atom finishedType = atom("XdndFinished");
  XEvent event;
  while (nextEvent(event, [&](const XEvent& e) {
    return e.type == SelectionRequest ||
           (e.type == ClientMessage && e.xclient.message_type == finishedType);
  })) {
    if (event.type == SelectionRequest) {
      finished.dataRequested = true;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      char* name = XGetAtomName(display_, request.target);
      const std::string type = name != nullptr ? name : "";
      if (name != nullptr) XFree(name);
      finished.requestedTypes.push_back(type);
      const auto found = offer.find(type);
      answerRequest(request, found != offer.end() ? &found->second : nullptr, transfer);
      continue;
    }
    noteFinished(event, finished);
    finished.received = static_cast<Window>(event.xclient.data.l[0]) == target;
    break;
  }
  return finished;
}

DragSource::Finished DragSource::awaitFinished() {
  Finished finished;
  const Atom finishedType = atom("XdndFinished");
  XEvent event;
  if (nextEvent(event, [&](const XEvent& e) {
        return e.type == ClientMessage && e.xclient.message_type == finishedType;
      })) {
    noteFinished(event, finished);
  }
  return finished;
}

void DragSource::answerRequest(const XSelectionRequestEvent& request, const std::string* data,
                               Transfer transfer) {
  if (transfer == Transfer::SILENT) return;
  XEvent notify{};
  notify.xselection.type = SelectionNotify;
  notify.xselection.requestor = request.requestor;
  notify.xselection.selection = request.selection;
  notify.xselection.target = request.target;
  notify.xselection.time = request.time;
  notify.xselection.property = None;
  if (transfer == Transfer::REFUSED || data == nullptr) {
    XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
    XFlush(display_);
    return;
  }
  const std::string& list = *data;
  notify.xselection.property = request.property;
  if (transfer == Transfer::WHOLE) {
    XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(list.data()),
                    static_cast<int>(list.size()));
    XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
    XFlush(display_);
    return;
  }
  // INCR: announce the size, then write one piece each time the requestor
  // has deleted the property, ending with an empty piece.
  XSelectInput(display_, request.requestor, PropertyChangeMask);
  const long size = static_cast<long>(list.size());
  XChangeProperty(display_, request.requestor, request.property, atom("INCR"), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
  XFlush(display_);
  std::size_t sent = 0;
  for (;;) {
    XEvent event;
    const bool deleted = nextEvent(event, [&](const XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == request.requestor &&
             e.xproperty.atom == request.property && e.xproperty.state == PropertyDelete;
    });
    if (!deleted) break;
    const std::size_t length = std::min(PIECE, list.size() - sent);
    XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(list.data() + sent),
                    static_cast<int>(length));
    XFlush(display_);
    sent += length;
    if (length == 0) break;
  }
  XSelectInput(display_, request.requestor, NoEventMask);
  XFlush(display_);
}

bool waitForEvent(Display* display, XEvent& event,
                  const std::function<bool(const XEvent&)>& match) {
  const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (match(event)) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, static_cast<int>(std::min<long long>(left, 50)));
  }
}

}  // namespace s::gui::test
