#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace s::gui::test {

// The next event of the connection for which `match` holds; false when none
// came within the tests' time limit.
bool waitForEvent(Display* display, XEvent& event, const std::function<bool(const XEvent&)>& match);

// Another program dragging onto our windows by the XDND protocol, on a
// connection of its own: a file manager's file list, a browser's link (its
// types and data as it offers them). Every wait ends after the tests' time
// limit; a reply that did not come reads as not received.
class DragSource {
 public:
  // How the source hands over the data when asked for it.
  enum class Transfer {
    WHOLE,        // the list in one property
    INCREMENTAL,  // an INCR transfer in small pieces
    REFUSED,      // the conversion fails (no property)
    SILENT,       // the request is never answered
  };
  // The data offered, by type name.
  using Offer = std::map<std::string, std::string>;

  struct Answer {
    bool received = false;
    bool accepted = false;
    Atom action = None;
  };
  struct Finished {
    bool received = false;
    bool accepted = false;
    Atom action = None;
    // Whether our data was asked for before the drop finished, and as
    // which types, in order.
    bool dataRequested = false;
    std::vector<std::string> requestedTypes;
  };

  explicit DragSource(Display* display);
  ~DragSource();

  // XdndEnter offering `types` (more than three go through XdndTypeList),
  // with the actions allowed in XdndActionList when any are given.
  void enter(Window target, const std::vector<std::string>& types,
             const std::vector<std::string>& actions = {});
  // XdndPosition at a point on the screen asking for `action`; waits for
  // XdndStatus.
  Answer position(Window target, int rootX, int rootY, const char* action = "XdndActionCopy");
  void leave(Window target);
  // XdndDrop, then answers the requests for the data as asked (with the
  // offer's data of the type asked for; refused for other types), until
  // XdndFinished arrives.
  Finished drop(Window target, const Offer& offer, Transfer transfer);
  // A file list as text/uri-list.
  Finished drop(Window target, const std::string& list, Transfer transfer) {
    return drop(target, Offer{{"text/uri-list", list}}, transfer);
  }
  // Waits for XdndFinished without dropping (a target giving up a drag).
  Finished awaitFinished();
  // The source's window, as XDND messages name it.
  Window window() const { return window_; }

  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

 private:
  void sendClient(Window target, Atom type, long l1, long l2, long l3, long l4);
  bool nextEvent(XEvent& event, const std::function<bool(const XEvent&)>& match) {
    return waitForEvent(display_, event, match);
  }
  // Reads XdndFinished from the event.
  Finished& noteFinished(const XEvent& event, Finished& finished);
  void answerRequest(const XSelectionRequestEvent& request, const std::string* data,
                     Transfer transfer);

  Display* display_;
  Window window_;
};

}  // namespace s::gui::test
