#pragma once

#include <X11/Xlib.h>

#include <string>

namespace s::gui::native::x11 {

class UiThread;
class X11Window;

// Receiving file drops by the XDND protocol (version 5) on the top-level
// windows of one user-interface thread. One drag is followed at a time:
//   enter    - note the source and whether it offers text/uri-list (the
//              XdndTypeList property holds the offer when it lists more than
//              three types);
//   position - find our window under the pointer and answer XdndStatus:
//              accept with the copy action when it (or a window above it)
//              takes files and input, else refuse;
//   leave    - forget the drag;
//   drop     - ask for the selection as text/uri-list, or answer
//              XdndFinished at once when the drop was refused;
//   SelectionNotify (and PropertyNotify for INCR transfers) - read the list,
//              deliver its local paths to the window under the drop point
//              as FilesDropped, and answer XdndFinished, also when the
//              conversion failed or nothing came of it.
class XdndTarget {
 public:
  // Largest list taken in one drop.
  static constexpr std::size_t MAX_LIST_BYTES = 16 << 20;

  explicit XdndTarget(UiThread& thread) : thread_(thread) {}

  // Marks a top-level window as a drop target (XdndAware, version 5).
  void advertise(Window topLevel);
  // Each returns whether the event belonged to a drag.
  bool clientMessage(const XClientMessageEvent& event);
  bool selectionNotify(const XSelectionEvent& event);
  bool propertyNotify(const XPropertyEvent& event);
  // A window going away stops being a drop target; a drag over it is ended.
  void windowDestroyed(const X11Window* window);

 private:
  enum class Stage { IDLE, DRAGGING, CONVERTING, RECEIVING };

  void enter(const XClientMessageEvent& event);
  void position(const XClientMessageEvent& event);
  void drop(const XClientMessageEvent& event);
  X11Window* targetAt(X11Window* topLevel, int rootX, int rootY);
  void sendStatus(bool accept);
  void finish(bool accepted);
  void deliver();
  void reset();

  UiThread& thread_;
  Stage stage_ = Stage::IDLE;
  Window source_ = 0;
  Window topLevel_ = 0;
  long version_ = 0;
  bool uriListOffered_ = false;
  // The window under the pointer that takes the files, and whether the last
  // status accepted the drop.
  X11Window* target_ = nullptr;
  bool accepted_ = false;
  std::string data_;
};

}  // namespace s::gui::native::x11
