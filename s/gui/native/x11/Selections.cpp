/*
 * Moves text between this thread's windows and other X clients through the PRIMARY and CLIPBOARD
 * selections, with one slot of state per selection. To publish, own stores the text as UTF-8 and
 * makes the hidden window the owner; handle then passes SelectionRequest to selectionRequest,
 * which writes the wanted form through writeTarget, while SelectionClear drops the stored text. To
 * fetch, request queues the asking window and either answers at once (own text, or no owner) or
 * calls convert. convert asks for UTF8_STRING, then STRING as a fallback, and arms a one-shot
 * timeout; selectionNotify reads the reply property, and answer posts the text to every queued
 * window. Until open has run, own does nothing and request answers empty text.
 */
#include "s/gui/native/x11/Selections.h"

#include <X11/Xatom.h>

#include "s/gui/native/x11/Property.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"
#include "s/str/Utf.h"

namespace s::gui::native::x11 {

namespace {

// Latin-1, as the STRING target is: characters beyond it become "?".
std::string toLatin1(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text)
    out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return out;
}

// Each byte becomes the code point of the same value, so byte 0xE9 becomes U+00E9.
std::u16string fromLatin1(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes)
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

// True only when every byte is below 0x80; such bytes read the same in Latin-1 and UTF-8.
bool isAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// The window is never mapped here; it serves only as the selection owner and as the window whose
// properties receive conversions. Override-redirect keeps the window manager from handling it.
void Selections::open() {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  window_ = XCreateWindow(thread_.display(), thread_.root(), -10, -10, 1, 1, 0, CopyFromParent,
                          InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
}

// Each slot's pending timeout is cancelled before the slot is reset, so no timer later runs answer
// on a closed object, and queued windows get no answer.
void Selections::close() {
  if (window_ != 0) XDestroyWindow(thread_.display(), window_);
  window_ = 0;
  for (Slot& each : slots_) {
    thread_.timers().cancel(&each);
    each = {};
  }
}

bool Selections::selectionOf(Atom atom, Selection& selection) const {
  if (atom == XA_PRIMARY) {
    selection = SELECTION_PRIMARY;
    return true;
  }
  if (atom == thread_.atoms().clipboard) {
    selection = SELECTION_CLIPBOARD;
    return true;
  }
  return false;
}

Atom Selections::atomOf(Selection selection) const {
  // Any value other than SELECTION_PRIMARY maps to CLIPBOARD.
  return selection == SELECTION_PRIMARY ? XA_PRIMARY : thread_.atoms().clipboard;
}

Atom Selections::propertyOf(Selection selection) const {
  return selection == SELECTION_PRIMARY ? thread_.atoms().primaryProperty
                                        : thread_.atoms().clipboardProperty;
}

void Selections::own(Selection selection, std::u16string_view text) {
  if (window_ == 0) return;
  Slot& owned = slot(selection);
  // The text is converted to UTF-8 once, so later requests are served from these bytes. The owner
  // is read back because XSetSelectionOwner itself reports no failure.
  owned.utf8 = str::utf16ToUtf8(text);
  XSetSelectionOwner(thread_.display(), atomOf(selection), window_, CurrentTime);
  // The server may refuse (a later time stamp of another owner).
  owned.owned = XGetSelectionOwner(thread_.display(), atomOf(selection)) == window_;
  if (!owned.owned) owned.utf8.clear();
}

void Selections::request(Selection selection, Window requester) {
  Slot& wanted = slot(selection);
  // Without the hidden window nothing can be converted. The requester is queued only so that
  // answer posts it an empty text.
  if (window_ == 0) {
    wanted.waiting.push_back(requester);
    answer(selection, {});
    return;
  }
  wanted.waiting.push_back(requester);
  // One conversion in flight answers every queued window, so a second request only waits for it.
  if (wanted.converting) return;
  // Our own text needs no trip through the server; nobody's text is empty.
  const Window owner = XGetSelectionOwner(thread_.display(), atomOf(selection));
  if (owner == window_ && wanted.owned) {
    answer(selection, str::utf8ToUtf16(wanted.utf8));
    return;
  }
  if (owner == 0) {
    answer(selection, {});
    return;
  }
  // UTF-8 is tried first; selectionNotify falls back to STRING when the owner refuses it.
  convert(selection, thread_.atoms().utf8String);
}

// The property is deleted first, so data left by an earlier reply is not taken for this one. The
// timeout is keyed by the slot, so the STRING fallback restarts the 3000 ms wait, and answer
// cancels it.
void Selections::convert(Selection selection, Atom target) {
  Slot& wanted = slot(selection);
  wanted.converting = true;
  wanted.target = target;
  XDeleteProperty(thread_.display(), window_, propertyOf(selection));
  XConvertSelection(thread_.display(), atomOf(selection), target, propertyOf(selection), window_,
                    CurrentTime);
  thread_.timers().once(&wanted, ANSWER_TIME_MS, [this, selection] { answer(selection, {}); });
}

// Clearing converting and target makes a late SelectionNotify for this conversion be ignored.
// Swapping out the waiting list leaves it empty for the next request.
void Selections::answer(Selection selection, const std::u16string& text) {
  Slot& done = slot(selection);
  thread_.timers().cancel(&done);
  done.converting = false;
  done.target = None;
  std::vector<Window> waiting;
  waiting.swap(done.waiting);
  NativeMessage message;
  message.kind = MessageKind::ClipboardText;
  message.code = selection;
  message.text = text;
  // Posted, so the answer always comes after the request returned, and a
  // window destroyed meanwhile hears nothing.
  for (Window xid : waiting) {
    if (X11Window* window = thread_.find(xid)) window->post(message);
  }
}

// Events are claimed only when they concern the hidden window, so the caller can offer every event
// here first.
bool Selections::handle(const XEvent& event) {
  if (window_ == 0) return false;
  switch (event.type) {
    case SelectionRequest:
      if (event.xselectionrequest.owner != window_) return false;
      selectionRequest(event.xselectionrequest);
      return true;
    case SelectionClear: {
      Selection selection;
      if (event.xselectionclear.window != window_ ||
          !selectionOf(event.xselectionclear.selection, selection)) {
        return false;
      }
      // Another client took the selection. The stored text is dropped, and later requests go
      // through the server to the new owner.
      slot(selection).owned = false;
      slot(selection).utf8.clear();
      return true;
    }
    case SelectionNotify:
      if (event.xselection.requestor != window_) return false;
      selectionNotify(event.xselection);
      return true;
    default:
      return false;
  }
}

void Selections::selectionNotify(const XSelectionEvent& event) {
  Selection selection;
  if (!selectionOf(event.selection, selection)) return;
  Slot& wanted = slot(selection);
  // A reply for a slot that is not converting, or for a target other than the last one asked, is
  // left over from a timeout or a fallback and is ignored.
  if (!wanted.converting || event.target != wanted.target) return;
  const Atoms& atoms = thread_.atoms();
  // A property of None means the owner refused this target.
  if (event.property == None) {
    // An owner without UTF-8 may still have Latin-1.
    if (wanted.target == atoms.utf8String) {
      convert(selection, XA_STRING);
    } else {
      answer(selection, {});
    }
    return;
  }
  PropertyBytes read;
  const bool ok =
      readPropertyBytes(thread_.display(), window_, event.property, true, MAX_TEXT_BYTES, read);
  std::u16string text;
  // INCR (a text sent in parts) is refused: deleting the property without
  // listening for the parts leaves the owner to give up.
  if (ok && read.type != atoms.incr && read.format == 8) {
    if (read.type == atoms.utf8String) {
      text = str::utf8ToUtf16(read.bytes);
    } else if (read.type == XA_STRING) {
      text = fromLatin1(read.bytes);
    } else if (isAscii(read.bytes)) {
      text = fromLatin1(read.bytes);
    }
  }
  answer(selection, text);
}

bool Selections::writeTarget(const XSelectionRequestEvent& request, Atom property,
                             const Slot& owned) {
  Display* display = thread_.display();
  const Atoms& atoms = thread_.atoms();
  // TARGETS answers with the four targets handled here, as 32-bit atoms.
  if (request.target == atoms.targets) {
    const Atom offered[] = {atoms.targets, atoms.utf8String, atoms.text, XA_STRING};
    XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 4);
    return true;
  }
  std::string bytes;
  Atom type = None;
  // TEXT is answered with the same UTF-8 bytes and reports UTF8_STRING as its type.
  if (request.target == atoms.utf8String || request.target == atoms.text) {
    bytes = owned.utf8;
    type = atoms.utf8String;
  } else if (request.target == XA_STRING) {
    bytes = toLatin1(str::utf8ToUtf16(owned.utf8));
    type = XA_STRING;
  } else {
    return false;
  }
  // Larger texts would need INCR, which is not offered.
  const long limit = XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display)
                                                          : XMaxRequestSize(display);
  // Request sizes count 4-byte units, and 256 bytes are kept for the rest of the request. A limit
  // of 65535 units allows 65535 * 4 - 256 = 261884 bytes.
  if (static_cast<long>(bytes.size()) > limit * 4 - 256) return false;
  XChangeProperty(display, request.requestor, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  return true;
}

// A SelectionNotify is sent back in every case. A property of None tells the requestor the
// conversion was refused (not owned, target not offered, or text too large).
void Selections::selectionRequest(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  Selection selection;
  // Clients of the old convention name no property: the target is used.
  const Atom property = request.property != None ? request.property : request.target;
  if (selectionOf(request.selection, selection) && slot(selection).owned &&
      writeTarget(request, property, slot(selection))) {
    reply.property = property;
  }
  XSendEvent(thread_.display(), request.requestor, False, NoEventMask,
             reinterpret_cast<XEvent*>(&reply));
}

}  // namespace s::gui::native::x11
