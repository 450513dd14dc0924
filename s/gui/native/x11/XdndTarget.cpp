#include "s/gui/native/x11/XdndTarget.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "s/gui/native/UriList.h"
#include "s/gui/native/x11/Property.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"
#include "s/str/Utf.h"

namespace s::gui::native::x11 {

namespace {

constexpr long XDND_VERSION = 5;
// Oldest source version we follow (XdndFinished and actions came with 2).
constexpr long XDND_OLDEST = 3;
constexpr std::size_t MAX_TYPES = 1024;

std::string hostName() {
  std::array<char, 256> name{};
  if (gethostname(name.data(), name.size() - 1) != 0) return {};
  return std::string(name.data());
}

}  // namespace

void XdndTarget::advertise(Window topLevel) {
  const Atom version = XDND_VERSION;
  XChangeProperty(thread_.display(), topLevel, thread_.atoms().xdndAware, XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&version), 1);
}

bool XdndTarget::clientMessage(const XClientMessageEvent& event) {
  const Atoms& atoms = thread_.atoms();
  if (event.format != 32) return false;
  const Atom type = event.message_type;
  const auto source = static_cast<Window>(event.data.l[0]);
  if (type == atoms.xdndEnter) {
    enter(event);
  } else if (type == atoms.xdndPosition) {
    if (stage_ == Stage::DRAGGING && source == source_) position(event);
  } else if (type == atoms.xdndLeave) {
    if (stage_ == Stage::DRAGGING && source == source_) reset();
  } else if (type == atoms.xdndDrop) {
    if (stage_ == Stage::DRAGGING && source == source_) drop(event);
  } else {
    return false;
  }
  return true;
}

void XdndTarget::enter(const XClientMessageEvent& event) {
  // A drop still waiting for its data is given up: its source has moved on.
  if (stage_ == Stage::CONVERTING || stage_ == Stage::RECEIVING) finish(false);
  reset();
  const long version = (static_cast<unsigned long>(event.data.l[1]) >> 24) & 0xFF;
  if (version < XDND_OLDEST) return;
  stage_ = Stage::DRAGGING;
  source_ = static_cast<Window>(event.data.l[0]);
  topLevel_ = event.window;
  version_ = std::min(version, XDND_VERSION);
  const Atom uriList = thread_.atoms().textUriList;
  if ((event.data.l[1] & 1) != 0) {
    std::vector<Atom> types;
    if (readPropertyAtoms(thread_.display(), source_, thread_.atoms().xdndTypeList, MAX_TYPES,
                          types)) {
      uriListOffered_ = std::find(types.begin(), types.end(), uriList) != types.end();
    }
  } else {
    for (int i = 2; i <= 4; ++i) {
      if (static_cast<Atom>(event.data.l[i]) == uriList) uriListOffered_ = true;
    }
  }
}

void XdndTarget::position(const XClientMessageEvent& event) {
  const auto packed = static_cast<unsigned long>(event.data.l[2]);
  const auto rootX = static_cast<std::int16_t>((packed >> 16) & 0xFFFF);
  const auto rootY = static_cast<std::int16_t>(packed & 0xFFFF);
  X11Window* topLevel = thread_.find(topLevel_);
  target_ = nullptr;
  if (uriListOffered_ && topLevel != nullptr) {
    for (X11Window* window = targetAt(topLevel, rootX, rootY); window != nullptr;
         window = window->parent()) {
      if (window->acceptsFiles()) {
        if (window->takesInput()) target_ = window;
        break;
      }
    }
  }
  accepted_ = target_ != nullptr;
  sendStatus(accepted_);
}

// Our innermost window under the point, as the server sees the stacking.
X11Window* XdndTarget::targetAt(X11Window* topLevel, int rootX, int rootY) {
  Display* display = thread_.display();
  X11Window* found = topLevel;
  Window current = topLevel->xid();
  for (int depth = 0; depth < 64; ++depth) {
    int x = 0;
    int y = 0;
    Window child = 0;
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
    finish(false);
    reset();
    return;
  }
  const Time time = version_ >= 1 ? static_cast<Time>(event.data.l[2]) : CurrentTime;
  stage_ = Stage::CONVERTING;
  data_.clear();
  XConvertSelection(thread_.display(), thread_.atoms().xdndSelection, thread_.atoms().textUriList,
                    thread_.atoms().dropProperty, topLevel_, time);
}

bool XdndTarget::selectionNotify(const XSelectionEvent& event) {
  const Atoms& atoms = thread_.atoms();
  if (stage_ != Stage::CONVERTING || event.selection != atoms.xdndSelection ||
      event.requestor != topLevel_) {
    return false;
  }
  if (event.property == None) {
    finish(false);
    reset();
    return true;
  }
  PropertyBytes property;
  const bool read = readPropertyBytes(thread_.display(), topLevel_, event.property, true,
                                      MAX_LIST_BYTES, property);
  if (read && property.type == atoms.incr) {
    // The data follows in pieces, each announced by a new value of the
    // property; deleting it (done above) asks for the next.
    stage_ = Stage::RECEIVING;
    return true;
  }
  if (read && property.format == 8) data_ = std::move(property.bytes);
  deliver();
  return true;
}

bool XdndTarget::propertyNotify(const XPropertyEvent& event) {
  if (stage_ != Stage::RECEIVING || event.window != topLevel_ ||
      event.atom != thread_.atoms().dropProperty || event.state != PropertyNewValue) {
    return false;
  }
  PropertyBytes piece;
  const bool read = readPropertyBytes(thread_.display(), topLevel_, event.atom, true,
                                      MAX_LIST_BYTES - data_.size(), piece);
  if (!read || piece.format != 8) {
    // Too large or malformed: the drop ends without files.
    data_.clear();
    deliver();
  } else if (piece.bytes.empty()) {
    deliver();  // an empty piece ends the transfer
  } else {
    data_ += piece.bytes;
  }
  return true;
}

void XdndTarget::deliver() {
  bool taken = false;
  const std::vector<std::string> paths = localPathsFromUriList(data_, hostName());
  if (!paths.empty() && target_ != nullptr && !target_->isDestroyed()) {
    NativeMessage message;
    message.kind = MessageKind::FilesDropped;
    for (const std::string& path : paths)
      message.paths.push_back(str::nativeToUtf16(path));
    taken = target_->deliverDrop(message);
  }
  finish(taken);
  reset();
}

void XdndTarget::sendStatus(bool accept) {
  const Atoms& atoms = thread_.atoms();
  XEvent reply{};
  reply.xclient.type = ClientMessage;
  reply.xclient.display = thread_.display();
  reply.xclient.window = source_;
  reply.xclient.message_type = atoms.xdndStatus;
  reply.xclient.format = 32;
  reply.xclient.data.l[0] = static_cast<long>(topLevel_);
  // No rectangle of silence: a position message for every move.
  reply.xclient.data.l[1] = accept ? 1 : 0;
  reply.xclient.data.l[2] = 0;
  reply.xclient.data.l[3] = 0;
  reply.xclient.data.l[4] = accept ? static_cast<long>(atoms.xdndActionCopy) : None;
  XSendEvent(thread_.display(), source_, False, NoEventMask, &reply);
}

void XdndTarget::finish(bool accepted) {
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
  reply.xclient.data.l[2] = accepted ? static_cast<long>(atoms.xdndActionCopy) : None;
  XSendEvent(thread_.display(), source_, False, NoEventMask, &reply);
  XFlush(thread_.display());
}

void XdndTarget::windowDestroyed(const X11Window* window) {
  if (target_ == window) {
    target_ = nullptr;
    accepted_ = false;
  }
  if (window->xid() == topLevel_ && stage_ != Stage::IDLE) {
    finish(false);
    reset();
  }
}

void XdndTarget::reset() {
  stage_ = Stage::IDLE;
  source_ = 0;
  topLevel_ = 0;
  version_ = 0;
  uriListOffered_ = false;
  target_ = nullptr;
  accepted_ = false;
  data_.clear();
}

}  // namespace s::gui::native::x11
