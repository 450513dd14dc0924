#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace s::gui::native::x11 {

class UiThread;
class X11Window;

// The global hot keys of one user-interface thread: passive key grabs on
// the root window. A hot key is a key with exact modifiers; the lock keys
// (Caps Lock, Num Lock, Scroll Lock when mapped) must not matter, so each
// one is grabbed with every combination of them. A press gives its window
// one HotKey message, however long the key is held.
class HotKeys {
 public:
  explicit HotKeys(UiThread& thread) : thread_(thread) {}
  HotKeys(const HotKeys&) = delete;
  HotKeys& operator=(const HotKeys&) = delete;

  // Registers (or replaces) the window's hot key `id`. False when the key
  // has no key code, another program holds the combination, or another hot
  // key of this thread has it; the id is then not registered.
  bool add(X11Window* window, std::int32_t id, std::int32_t modifiers, std::int32_t keySym);
  void remove(X11Window* window, std::int32_t id);
  void removeAll(const X11Window* window);

  // A key event on the root window: true when it belongs to a hot key (the
  // press was delivered, or is a repeat, or it is the release).
  bool keyEvent(const XKeyEvent& event);
  // The keyboard mapping changed: keys and lock modifiers are looked up
  // again, and the grabs that changed are made anew.
  void mappingChanged();

 private:
  struct Entry {
    X11Window* window;
    std::int32_t id;
    std::int32_t modifiers;  // Modifier bits
    KeySym keySym;
    KeyCode keyCode;
    unsigned int mask;  // X modifier mask
  };

  // The modifier bits of Num Lock, Scroll Lock and Super, from the server's
  // modifier mapping.
  void readModifierMapping();
  unsigned int maskOf(std::int32_t modifiers) const;
  // Every combination of the lock modifiers, none first.
  std::vector<unsigned int> lockCombinations() const;
  // Grabs every combination; false (and nothing left grabbed) when the
  // server refused one.
  bool grab(KeyCode keyCode, unsigned int mask);
  void ungrab(KeyCode keyCode, unsigned int mask);
  // Tells the server that a held key repeats as presses only.
  void detectRepeats();

  UiThread& thread_;
  std::vector<Entry> entries_;
  // Key codes of hot keys held down now: their repeats are not presses.
  std::vector<KeyCode> held_;
  unsigned int numLock_ = 0;
  unsigned int scrollLock_ = 0;
  unsigned int super_ = Mod4Mask;
  bool mappingRead_ = false;
  bool repeatsDetected_ = false;
};

}  // namespace s::gui::native::x11
