#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

class UiThread;
class X11Window;

// Receiving drops by the XDND protocol (version 5) on the top-level windows
// of one user-interface thread: files (text/uri-list of local files) on
// windows that take files, links (text/x-moz-url, or a text/uri-list of
// other URIs) on windows that take URLs. One drag is followed at a time:
//   enter    - note the source, what it offers (the XdndTypeList property
//              holds the offer when it lists more than three types) and
//              the actions it allows (XdndActionList), and watch its window;
//   position - find our window under the pointer and answer XdndStatus:
//              accept when it (or a window above it) takes what is offered
//              and takes input, with the link action for a link where the
//              source allows it, else the copy action; refuse otherwise;
//   leave    - forget the drag;
//   drop     - ask for the data (XdndTransfer.cpp), or answer XdndFinished
//              at once when the drop was refused;
//   SelectionNotify (and PropertyNotify for INCR transfers) - read the data
//              and deliver FilesDropped or UrlDropped to the window under
//              the drop point, and answer XdndFinished, also when the
//              conversion failed or nothing came of it.
// A drag is given up (XdndFinished refused, when the source is still there)
// when its source falls silent while dragging, when the data of a drop does
// not come in time, and at once when the source's window is destroyed.
class XdndTarget {
 public:
  // Largest data taken in one drop.
  static constexpr std::size_t MAX_LIST_BYTES = 16 << 20;
  // How long a drag may go without a message from its source, and how long
  // a drop waits for its data (for each piece of an INCR transfer).
  static constexpr std::chrono::milliseconds SILENCE_TIMEOUT{10000};
  static constexpr std::chrono::milliseconds TRANSFER_TIMEOUT{2000};

  explicit XdndTarget(UiThread& thread) : thread_(thread) {}

  // Marks a top-level window as a drop target (XdndAware, version 5).
  void advertise(Window topLevel);
  // Each returns whether the event belonged to a drag.
  bool clientMessage(const XClientMessageEvent& event);
  bool selectionNotify(const XSelectionEvent& event);
  bool propertyNotify(const XPropertyEvent& event);
  // The source's window was destroyed: its drag ends without an answer.
  bool destroyNotify(const XDestroyWindowEvent& event);
  // A window going away stops being a drop target; a drag over it is ended.
  void windowDestroyed(const X11Window* window);

  // Milliseconds until the drag's time runs out (0 when it has), -1 when no
  // drag is followed; the loop sleeps no longer and then calls `expire`.
  int timeoutMs() const;
  // Gives up a drag whose time has run out.
  void expire();
  // Other limits than SILENCE_TIMEOUT and TRANSFER_TIMEOUT, for tests.
  void setTimeouts(std::chrono::milliseconds silence, std::chrono::milliseconds transfer);
  // Whether a drag is being followed.
  bool busy() const { return stage_ != Stage::IDLE; }

 private:
  using Clock = std::chrono::steady_clock;
  enum class Stage { IDLE, DRAGGING, CONVERTING, RECEIVING };
  // What a drop's data is asked for, in the order they are tried: a file
  // list first where files are taken, then a link as text/x-moz-url, then
  // as text/uri-list.
  enum class Fetch { FILES, MOZ_URL, URI_LIST_URL, NONE };

  // XdndTarget.cpp: the protocol.
  void enter(const XClientMessageEvent& event);
  void readOffer(const XClientMessageEvent& event);
  void position(const XClientMessageEvent& event);
  void drop(const XClientMessageEvent& event);
  X11Window* targetAt(X11Window* topLevel, int rootX, int rootY);
  // Whether the window takes something the source offers.
  bool wants(const X11Window& window) const;
  // Whether a drop on the window would be a link rather than files.
  bool expectsLink(const X11Window& window) const;
  // The action a link drop takes: link where the source allows it.
  Atom linkAction() const;
  void sendStatus(bool accept, Atom action);
  void finish(bool accepted, Atom action);
  void extendDeadline(std::chrono::milliseconds limit);
  void reset();

  // XdndTransfer.cpp: fetching and delivering the data.
  // The next kind of data to ask for after `done`, or NONE.
  Fetch nextFetch(Fetch done) const;
  // Asks for the data of `fetch_`, or, when there is nothing left to ask
  // for, ends the drop refused.
  void fetchNext();
  void request(Atom type);
  // The data of the current request has come (empty when it failed).
  void received(std::string data);
  // Delivers to the window under the drop point and ends the drop, as
  // accepted when the window took it and `acceptable`.
  void deliver(NativeMessage& message, Atom action, bool acceptable = true);

  UiThread& thread_;
  Stage stage_ = Stage::IDLE;
  Window source_ = 0;
  Window topLevel_ = 0;
  long version_ = 0;
  bool uriListOffered_ = false;
  bool mozUrlOffered_ = false;
  // The source allows the link action (in XdndActionList or asked for it).
  bool linkListed_ = false;
  Atom requestedAction_ = None;
  // The window under the pointer that takes the drop, and whether the last
  // status accepted it.
  X11Window* target_ = nullptr;
  bool accepted_ = false;
  Time dropTime_ = CurrentTime;
  Fetch fetch_ = Fetch::NONE;
  // The type of the conversion asked for.
  Atom requested_ = None;
  std::string data_;
  // The text/uri-list fetched for files, kept for a link drop.
  std::string uriList_;
  bool uriListFetched_ = false;
  std::chrono::milliseconds silenceTimeout_ = SILENCE_TIMEOUT;
  std::chrono::milliseconds transferTimeout_ = TRANSFER_TIMEOUT;
  Clock::time_point deadline_{};
};

}  // namespace s::gui::native::x11
