/*
 * Receives XDND drags dropped onto the program's windows. It marks top-level windows as drop
 * targets, follows one source at a time through its enter, position, leave and drop messages, and
 * answers each position with a status. The stage goes from IDLE to DRAGGING on enter, and a drop
 * hands over to the fetch steps (nextFetch, fetchNext). reset returns every field to IDLE, and
 * finish tells the source how the drop ended. A deadline, moved forward by each message, lets the
 * thread's loop size its wait through timeoutMs and end a silent drag through expire.
 */
#include "s/gui/native/x11/XdndTarget.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "s/gui/native/x11/Property.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

namespace {

// The version we announce; a source announcing a higher one is followed at this version.
constexpr long XDND_VERSION = 5;
// Oldest source version we follow (XdndFinished and actions came with 2).
constexpr long XDND_OLDEST = 3;
// Upper bound on the atoms read from a source's type or action list.
constexpr std::size_t MAX_TYPES = 1024;

bool contains(const std::vector<Atom>& atoms, Atom atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

}  // namespace

// XdndAware holds one 32-bit atom, our version, which tells sources they may send XDND messages to
// this window.
void XdndTarget::advertise(Window topLevel) {
  const Atom version = XDND_VERSION;
  XChangeProperty(thread_.display(), topLevel, thread_.atoms().xdndAware, XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&version), 1);
}

// True when the event is an XDND message and so is handled here; a format other than 32 or any
// other type goes back to the caller.
bool XdndTarget::clientMessage(const XClientMessageEvent& event) {
  const Atoms& atoms = thread_.atoms();
  if (event.format != 32) return false;
  const Atom type = event.message_type;
  const auto source = static_cast<Window>(event.data.l[0]);
  // Position, leave and drop messages are swallowed but ignored unless they come from the source
  // of the current drag.
  const bool ours = stage_ == Stage::DRAGGING && source == source_;
  // Enter is taken from any source, since it starts a new drag.
  if (type == atoms.xdndEnter) {
    enter(event);
  } else if (type == atoms.xdndPosition) {
    if (ours) position(event);
  } else if (type == atoms.xdndLeave) {
    if (ours) reset();
  } else if (type == atoms.xdndDrop) {
    if (ours) drop(event);
  } else {
    return false;
  }
  return true;
}

void XdndTarget::enter(const XClientMessageEvent& event) {
  // A drop still waiting for its data is given up: its source has moved on.
  if (stage_ == Stage::CONVERTING || stage_ == Stage::RECEIVING) finish(false, None);
  reset();
  // The source's version is in the top byte of l[1]; e.g. l[1] = 0x05000001 gives version 5 with
  // the type-list flag set.
  const long version = (static_cast<unsigned long>(event.data.l[1]) >> 24) & 0xFF;
  if (version < XDND_OLDEST) return;
  stage_ = Stage::DRAGGING;
  source_ = static_cast<Window>(event.data.l[0]);
  topLevel_ = event.window;
  version_ = std::min(version, XDND_VERSION);
  // A source that vanishes mid-drag ends it: its window's destruction is
  // reported to us (an error for a window already gone is only noted). A
  // window of our own keeps the events it asked for.
  if (thread_.find(source_) == nullptr) {
    XSelectInput(thread_.display(), source_, StructureNotifyMask);
  }
  readOffer(event);
  extendDeadline(silenceTimeout_);
}

void XdndTarget::readOffer(const XClientMessageEvent& event) {
  Display* display = thread_.display();
  const Atoms& atoms = thread_.atoms();
  std::vector<Atom> types;
  // Bit 0 of l[1] says the source offers more than three types, listed in its XdndTypeList
  // property.
  if ((event.data.l[1] & 1) != 0) {
    readPropertyAtoms(display, source_, atoms.xdndTypeList, MAX_TYPES, types);
  }
  // Some sources flag a type list and leave it empty; the message's three
  // types are what they offer then.
  if (types.empty()) {
    for (int i = 2; i <= 4; ++i)
      types.push_back(static_cast<Atom>(event.data.l[i]));
  }
  uriListOffered_ = contains(types, atoms.textUriList);
  mozUrlOffered_ = contains(types, atoms.textXMozUrl);
  std::vector<Atom> actions;
  // When the action list can't be read, linkListed_ keeps the false that reset gave it.
  if (readPropertyAtoms(display, source_, atoms.xdndActionList, MAX_TYPES, actions)) {
    linkListed_ = contains(actions, atoms.xdndActionLink);
  }
}

// E.g. a window taking only URLs wants an offer that has just text/uri-list.
bool XdndTarget::wants(const X11Window& window) const {
  return (window.acceptsFiles() && uriListOffered_) ||
         (window.acceptsUrls() && (mozUrlOffered_ || uriListOffered_));
}

// A browser's link comes as text/x-moz-url; a plain text/uri-list is taken
// for files where files are taken (the data tells on drop).
bool XdndTarget::expectsLink(const X11Window& window) const {
  if (!window.acceptsUrls()) return false;
  // E.g. a window taking both files and URLs, offered only text/uri-list, expects files (false);
  // if text/x-moz-url is offered too, it expects a link.
  return mozUrlOffered_ || !(window.acceptsFiles() && uriListOffered_);
}

Atom XdndTarget::linkAction() const {
  const Atoms& atoms = thread_.atoms();
  // Link is answered when the source lists it or asked for it in its last position message;
  // otherwise copy.
  const bool allowed = linkListed_ || requestedAction_ == atoms.xdndActionLink;
  return allowed ? atoms.xdndActionLink : atoms.xdndActionCopy;
}

void XdndTarget::position(const XClientMessageEvent& event) {
  extendDeadline(silenceTimeout_);
  // The root point is packed with x in the high 16 bits and y in the low, both signed.
  const auto packed = static_cast<unsigned long>(event.data.l[2]);
  const auto rootX = static_cast<std::int16_t>((packed >> 16) & 0xFFFF);
  const auto rootY = static_cast<std::int16_t>(packed & 0xFFFF);
  requestedAction_ = static_cast<Atom>(event.data.l[4]);
  X11Window* topLevel = thread_.find(topLevel_);
  target_ = nullptr;
  if (topLevel != nullptr) {
    // The search climbs from the innermost window to the first one that wants the offer; if that
    // window takes no input, the drop is refused rather than passed to an ancestor.
    for (X11Window* window = targetAt(topLevel, rootX, rootY); window != nullptr;
         window = window->parent()) {
      if (wants(*window)) {
        if (window->takesInput()) target_ = window;
        break;
      }
    }
  }
  accepted_ = target_ != nullptr;
  Atom action = None;
  if (accepted_) action = expectsLink(*target_) ? linkAction() : thread_.atoms().xdndActionCopy;
  sendStatus(accepted_, action);
}

// Our innermost window under the point, as the server sees the stacking.
X11Window* XdndTarget::targetAt(X11Window* topLevel, int rootX, int rootY) {
  Display* display = thread_.display();
  X11Window* found = topLevel;
  Window current = topLevel->xid();
  // The descent stops after 64 levels.
  for (int depth = 0; depth < 64; ++depth) {
    int x = 0;
    int y = 0;
    Window child = 0;
    // The child is the window under the point one level down; the search stops at a window that is
    // not ours and keeps the last one of ours.
    if (!XTranslateCoordinates(display, thread_.root(), current, rootX, rootY, &x, &y, &child) ||
        child == 0) {
      break;
    }
    X11Window* window = thread_.find(child);
    if (window == nullptr) break;
    found = window;
    current = child;
  }
  return found;
}

void XdndTarget::drop(const XClientMessageEvent& event) {
  if (!accepted_ || target_ == nullptr) {
    finish(false, None);
    reset();
    return;
  }
  // l[2] holds the source's timestamp, kept in dropTime_ for the fetches that follow.
  dropTime_ = version_ >= 1 ? static_cast<Time>(event.data.l[2]) : CurrentTime;
  fetch_ = nextFetch(Fetch::NONE);
  fetchNext();
}

void XdndTarget::sendStatus(bool accept, Atom action) {
  const Atoms& atoms = thread_.atoms();
  XEvent reply{};
  reply.xclient.type = ClientMessage;
  reply.xclient.display = thread_.display();
  reply.xclient.window = source_;
  reply.xclient.message_type = atoms.xdndStatus;
  reply.xclient.format = 32;
  // Our top-level window's ID tells the source which target is answering.
  reply.xclient.data.l[0] = static_cast<long>(topLevel_);
  // No rectangle of silence: a position message for every move.
  reply.xclient.data.l[1] = accept ? 1 : 0;
  reply.xclient.data.l[2] = 0;
  reply.xclient.data.l[3] = 0;
  reply.xclient.data.l[4] = accept ? static_cast<long>(action) : None;
  XSendEvent(thread_.display(), source_, False, NoEventMask, &reply);
}

void XdndTarget::finish(bool accepted, Atom action) {
  // A source of 0 means no drag, or a source already destroyed; nobody is told.
  if (source_ == 0) return;
  const Atoms& atoms = thread_.atoms();
  XEvent reply{};
  reply.xclient.type = ClientMessage;
  reply.xclient.display = thread_.display();
  reply.xclient.window = source_;
  reply.xclient.message_type = atoms.xdndFinished;
  reply.xclient.format = 32;
  reply.xclient.data.l[0] = static_cast<long>(topLevel_);
  reply.xclient.data.l[1] = accepted ? 1 : 0;
  reply.xclient.data.l[2] = accepted ? static_cast<long>(action) : None;
  XSendEvent(thread_.display(), source_, False, NoEventMask, &reply);
  // Flushed at once so the source gets the outcome without waiting for later output.
  XFlush(thread_.display());
}

bool XdndTarget::destroyNotify(const XDestroyWindowEvent& event) {
  // False lets other handlers see the destruction of any other window.
  if (stage_ == Stage::IDLE || event.window != source_) return false;
  // Nobody is left to answer, nor to stop watching.
  source_ = 0;
  reset();
  return true;
}

void XdndTarget::windowDestroyed(const X11Window* window) {
  // The target pointer is cleared so it never points at a destroyed window.
  if (target_ == window) {
    target_ = nullptr;
    accepted_ = false;
  }
  // Losing the drag's top-level window ends the drag as refused.
  if (window->xid() == topLevel_ && stage_ != Stage::IDLE) {
    finish(false, None);
    reset();
  }
}

void XdndTarget::extendDeadline(std::chrono::milliseconds limit) {
  deadline_ = Clock::now() + limit;
}

int XdndTarget::timeoutMs() const {
  // -1 means there is no deadline; otherwise the milliseconds left, rounded up (1.2 ms gives 2), 0
  // once past, capped at 2^30.
  if (stage_ == Stage::IDLE) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

void XdndTarget::expire() {
  // A drag that stays silent past its deadline ends as refused.
  if (stage_ == Stage::IDLE || Clock::now() < deadline_) return;
  finish(false, None);
  reset();
}

void XdndTarget::setTimeouts(std::chrono::milliseconds silence,
                             std::chrono::milliseconds transfer) {
  silenceTimeout_ = silence;
  transferTimeout_ = transfer;
}

void XdndTarget::reset() {
  // Only a foreign source had its events selected in enter; our own windows keep their event
  // masks.
  if (source_ != 0 && thread_.find(source_) == nullptr) {
    XSelectInput(thread_.display(), source_, NoEventMask);
  }
  stage_ = Stage::IDLE;
  source_ = 0;
  topLevel_ = 0;
  version_ = 0;
  uriListOffered_ = false;
  mozUrlOffered_ = false;
  linkListed_ = false;
  requestedAction_ = None;
  target_ = nullptr;
  accepted_ = false;
  dropTime_ = CurrentTime;
  fetch_ = Fetch::NONE;
  requested_ = None;
  data_.clear();
  uriList_.clear();
  uriListFetched_ = false;
}

}  // namespace s::gui::native::x11
