#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

namespace s::gui::test {

// The next event of the connection for which `match` holds; false when none
// came within the tests' time limit.
bool waitForEvent(Display* display, XEvent& event, const std::function<bool(const XEvent&)>& match);

// Another program dragging a file list onto our windows by the XDND
// protocol, on a connection of its own. Every wait ends after the tests' time
// limit; a reply that did not come reads as not received.
class DragSource {
 public:
  // How the source hands over the data when asked for it.
  enum class Transfer {
    WHOLE,        // the list in one property
    INCREMENTAL,  // an INCR transfer in small pieces
    REFUSED,      // the conversion fails (no property)
  };

  struct Answer {
    bool received = false;
    bool accepted = false;
    Atom action = None;
  };
  struct Finished {
    bool received = false;
    bool accepted = false;
    Atom action = None;
    // Whether our data was asked for before the drop finished.
    bool dataRequested = false;
  };

  explicit DragSource(Display* display);
  ~DragSource();

  // XdndEnter offering `types` (more than three go through XdndTypeList).
  void enter(Window target, const std::vector<std::string>& types);
  // XdndPosition at a point on the screen; waits for XdndStatus.
  Answer position(Window target, int rootX, int rootY);
  void leave(Window target);
  // XdndDrop, then answers the request for the data with `list` as asked,
  // until XdndFinished arrives.
  Finished drop(Window target, const std::string& list, Transfer transfer);

  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

 private:
  void sendClient(Window target, Atom type, long l1, long l2, long l3, long l4);
  bool nextEvent(XEvent& event, const std::function<bool(const XEvent&)>& match) {
    return waitForEvent(display_, event, match);
  }
  void answerRequest(const XSelectionRequestEvent& request, const std::string& list,
                     Transfer transfer);

  Display* display_;
  Window window_;
};

}  // namespace s::gui::test
