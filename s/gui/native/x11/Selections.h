#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

class UiThread;

// The clipboard and the primary selection of one user-interface thread: a
// hidden window of the thread owns the selections its windows put texts
// into (answering other programs' SelectionRequest with UTF8_STRING, TEXT,
// STRING or TARGETS) and converts other programs' selections into a
// property of its own (XConvertSelection), which it reads with the bounded
// property reader. Texts offered incrementally (INCR) are refused, and an
// owner that never answers is given up after a while: the windows that
// asked hear an empty text then.
class Selections {
 public:
  // How long an owner may take to answer a conversion.
  static constexpr int ANSWER_TIME_MS = 3000;
  // The largest text read from another program.
  static constexpr std::size_t MAX_TEXT_BYTES = 4u << 20;

  explicit Selections(UiThread& thread) : thread_(thread) {}
  Selections(const Selections&) = delete;
  Selections& operator=(const Selections&) = delete;

  // Creates the hidden window (after the atoms are interned); close
  // destroys it, which gives up what it owns.
  void open();
  void close();

  void own(Selection selection, std::u16string_view text);
  // The window `requester` hears ClipboardText with the selection's text.
  void request(Selection selection, Window requester);
  // Selection events about the hidden window; false for other events.
  bool handle(const XEvent& event);

 private:
  struct Slot {
    // What we own, while we own it.
    bool owned = false;
    std::string utf8;
    // A conversion in flight and the windows waiting for it.
    bool converting = false;
    Atom target = None;
    std::vector<Window> waiting;
  };

  Slot& slot(Selection selection) { return slots_[selection == SELECTION_PRIMARY ? 1 : 0]; }
  // The selection an atom names; false for other selections.
  bool selectionOf(Atom atom, Selection& selection) const;
  Atom atomOf(Selection selection) const;
  Atom propertyOf(Selection selection) const;
  void convert(Selection selection, Atom target);
  void answer(Selection selection, const std::u16string& text);
  void selectionRequest(const XSelectionRequestEvent& request);
  void selectionNotify(const XSelectionEvent& event);
  // Writes the requested form of the text to the requester's property;
  // false when the target is not one we offer or the text is too large.
  bool writeTarget(const XSelectionRequestEvent& request, Atom property, const Slot& owned);

  UiThread& thread_;
  Window window_ = 0;
  Slot slots_[2];
};

}  // namespace s::gui::native::x11
