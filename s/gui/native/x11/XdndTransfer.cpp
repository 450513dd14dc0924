// The data of an XDND drop: asked for as a selection conversion, read whole
// or as an INCR transfer, and delivered to the window under the drop point.
#include <unistd.h>

#include <array>
#include <vector>

#include "s/gui/native/UriList.h"
#include "s/gui/native/x11/Property.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"
#include "s/gui/native/x11/XdndTarget.h"
#include "s/gui/win/UrlDropTarget.h"
#include "s/str/Utf.h"

namespace s::gui::native::x11 {

namespace {

std::string hostName() {
  std::array<char, 256> name{};
  if (gethostname(name.data(), name.size() - 1) != 0) return {};
  return std::string(name.data());
}

}  // namespace

XdndTarget::Fetch XdndTarget::nextFetch(Fetch done) const {
  if (target_ == nullptr) return Fetch::NONE;
  const bool files = target_->acceptsFiles() && uriListOffered_;
  const bool links = target_->acceptsUrls();
  constexpr std::array ORDER{Fetch::FILES, Fetch::MOZ_URL, Fetch::URI_LIST_URL};
  std::size_t next = 0;
  if (done != Fetch::NONE) next = static_cast<std::size_t>(done) + 1;
  for (; next < ORDER.size(); ++next) {
    switch (ORDER[next]) {
      case Fetch::FILES:
        if (files) return Fetch::FILES;
        break;
      case Fetch::MOZ_URL:
        if (links && mozUrlOffered_) return Fetch::MOZ_URL;
        break;
      case Fetch::URI_LIST_URL:
        if (links && uriListOffered_) return Fetch::URI_LIST_URL;
        break;
      case Fetch::NONE:
        break;
    }
  }
  return Fetch::NONE;
}

void XdndTarget::fetchNext() {
  const Atoms& atoms = thread_.atoms();
  switch (fetch_) {
    case Fetch::FILES:
      request(atoms.textUriList);
      break;
    case Fetch::MOZ_URL:
      request(atoms.textXMozUrl);
      break;
    case Fetch::URI_LIST_URL:
      // The list asked for files already holds the link.
      if (uriListFetched_) {
        received(uriList_);
      } else {
        request(atoms.textUriList);
      }
      break;
    case Fetch::NONE:
      finish(false, None);
      reset();
      break;
  }
}

void XdndTarget::request(Atom type) {
  stage_ = Stage::CONVERTING;
  requested_ = type;
  data_.clear();
  extendDeadline(transferTimeout_);
  XConvertSelection(thread_.display(), thread_.atoms().xdndSelection, type,
                    thread_.atoms().dropProperty, topLevel_, dropTime_);
}

bool XdndTarget::selectionNotify(const XSelectionEvent& event) {
  const Atoms& atoms = thread_.atoms();
  // The answer to an earlier request given up on is not this one.
  if (stage_ != Stage::CONVERTING || event.selection != atoms.xdndSelection ||
      event.requestor != topLevel_ || event.target != requested_) {
    return false;
  }
  if (event.property == None) {
    received({});
    return true;
  }
  PropertyBytes property;
  const bool read = readPropertyBytes(thread_.display(), topLevel_, event.property, true,
                                      MAX_LIST_BYTES, property);
  if (read && property.type == atoms.incr) {
    // The data follows in pieces, each announced by a new value of the
    // property; deleting it (done above) asks for the next.
    stage_ = Stage::RECEIVING;
    extendDeadline(transferTimeout_);
    return true;
  }
  received(read && property.format == 8 ? std::move(property.bytes) : std::string());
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
    // Too large or malformed: nothing came of this request.
    received({});
  } else if (piece.bytes.empty()) {
    received(std::move(data_));  // an empty piece ends the transfer
  } else {
    data_ += piece.bytes;
    extendDeadline(transferTimeout_);
  }
  return true;
}

void XdndTarget::received(std::string data) {
  switch (fetch_) {
    case Fetch::FILES: {
      std::int32_t others = 0;
      const std::vector<std::string> paths = localPathsFromUriList(data, hostName(), &others);
      // A list without local files goes on as a link where links are taken;
      // a box that takes only files is told what came, so that it can say
      // why nothing happens.
      if (!paths.empty() || (others > 0 && target_ != nullptr && !target_->acceptsUrls())) {
        NativeMessage message;
        message.kind = MessageKind::FilesDropped;
        for (const std::string& path : paths)
          message.paths.push_back(str::nativeToUtf16(path));
        message.otherEntries = others;
        deliver(message, thread_.atoms().xdndActionCopy);
        return;
      }
      uriList_ = std::move(data);
      uriListFetched_ = true;
      break;
    }
    case Fetch::MOZ_URL:
    case Fetch::URI_LIST_URL: {
      std::u16string url = fetch_ == Fetch::MOZ_URL ? win::UrlDropTarget::urlFromMozUrl(data)
                                                    : win::UrlDropTarget::urlFromUriList(data);
      if (!url.empty()) {
        NativeMessage message;
        message.kind = MessageKind::UrlDropped;
        message.text = std::move(url);
        deliver(message, linkAction());
        return;
      }
      break;
    }
    case Fetch::NONE:
      return;
  }
  fetch_ = nextFetch(fetch_);
  fetchNext();
}

void XdndTarget::deliver(NativeMessage& message, Atom action) {
  bool taken = false;
  if (target_ != nullptr && !target_->isDestroyed()) taken = target_->deliverDrop(message);
  finish(taken, action);
  reset();
}

}  // namespace s::gui::native::x11
