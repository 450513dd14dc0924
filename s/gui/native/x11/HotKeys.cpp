/*
 * Registers global hot keys as passive key grabs on the root window and turns matching key presses
 * on the root into HotKey messages for the window that owns each one. add reads the server's
 * modifier mapping the first time it is needed and converts the portable modifier bits to an X
 * mask. It refuses a key and mask pair that this thread already holds, then grabs that pair under
 * every lock-key combination; remove and removeAll ungrab the same combinations. keyEvent strips
 * the lock bits from the event state before comparing, and held_ keeps auto-repeat presses from
 * being delivered until the key is released. mappingChanged reads the mapping again, grabs an
 * entry anew when its key code, its mask or the lock and Super bits moved, and drops the entry
 * when that grab fails.
 */
#include "s/gui/native/x11/HotKeys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>

#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Toolkit.h"
#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

namespace {

// The modifier bit (Mod1Mask ... Mod5Mask, or Shift/Lock/Control) that a
// key with this symbol sets, 0 when none does.
unsigned int modifierBitOf(Display* display, const XModifierKeymap* map, KeySym keySym) {
  const KeyCode keyCode = XKeysymToKeycode(display, keySym);
  if (keyCode == 0 || map == nullptr) return 0;
  // Scans the eight modifier rows (Shift, Lock, Control, Mod1 to Mod5); each row holds
  // max_keypermod key codes, and the first row that lists the key gives bit 1 << row. For example,
  // Num_Lock listed in row 4 gives 0x10, which is Mod2Mask. Empty slots hold 0, which never
  // matches because a key code of 0 has already returned.
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      if (map->modifiermap[modifier * map->max_keypermod + i] == keyCode) return 1U << modifier;
    }
  }
  return 0;
}

}  // namespace

void HotKeys::readModifierMapping() {
  Display* display = thread_.display();
  XModifierKeymap* map = XGetModifierMapping(display);
  // An unmapped Num Lock or Scroll Lock stays 0, so lockCombinations leaves it out and keyEvent's
  // masking does nothing with it.
  numLock_ = modifierBitOf(display, map, XK_Num_Lock);
  scrollLock_ = modifierBitOf(display, map, XK_Scroll_Lock);
  const unsigned int super = modifierBitOf(display, map, XK_Super_L);
  // When no key sends Super_L, Mod4Mask is assumed, the same as the member's default.
  super_ = super != 0 ? super : Mod4Mask;
  if (map != nullptr) XFreeModifiermap(map);
  mappingRead_ = true;
}

unsigned int HotKeys::maskOf(std::int32_t modifiers) const {
  unsigned int mask = 0;
  if ((modifiers & MOD_SHIFT) != 0) mask |= ShiftMask;
  if ((modifiers & MOD_CONTROL) != 0) mask |= ControlMask;
  if ((modifiers & MOD_ALT) != 0) mask |= Mod1Mask;
  if ((modifiers & MOD_SUPER) != 0) mask |= super_;
  return mask;
}

std::vector<unsigned int> HotKeys::lockCombinations() const {
  // Caps Lock always counts. A Scroll Lock that shares Num Lock's bit is added only once.
  std::vector<unsigned int> locks{LockMask};
  if (numLock_ != 0) locks.push_back(numLock_);
  if (scrollLock_ != 0 && scrollLock_ != numLock_) locks.push_back(scrollLock_);
  std::vector<unsigned int> combinations;
  // Each subset of the up to three lock bits becomes one mask, so subset 0 gives mask 0 first, and
  // Lock, Mod2 and Mod3 give 8 masks.
  for (unsigned int subset = 0; subset < (1U << locks.size()); ++subset) {
    unsigned int mask = 0;
    for (std::size_t i = 0; i < locks.size(); ++i) {
      if ((subset & (1U << i)) != 0) mask |= locks[i];
    }
    // Drops repeated masks, such as when Num Lock is mapped to LockMask and the subsets {Lock} and
    // {Num} give the same mask.
    if (std::find(combinations.begin(), combinations.end(), mask) == combinations.end()) {
      combinations.push_back(mask);
    }
  }
  return combinations;
}

bool HotKeys::grab(KeyCode keyCode, unsigned int mask) {
  Display* display = thread_.display();
  // Errors of earlier requests are not this call's.
  XSync(display, False);
  // The server reports refused grabs later as protocol errors. The XSync after the loop waits for
  // those errors, so lastProtocolError then reflects only these grabs.
  clearProtocolError();
  for (const unsigned int locks : lockCombinations()) {
    XGrabKey(display, keyCode, mask | locks, thread_.root(), False, GrabModeAsync, GrabModeAsync);
  }
  XSync(display, False);
  if (lastProtocolError() == 0) return true;
  // Another program holds at least one combination: the others are let go
  // (ungrabbing leaves that program's grabs alone).
  ungrab(keyCode, mask);
  // Syncs and clears again so that errors from the refused grabs and the ungrab do not count
  // against the next call.
  XSync(display, False);
  clearProtocolError();
  return false;
}

void HotKeys::ungrab(KeyCode keyCode, unsigned int mask) {
  for (const unsigned int locks : lockCombinations())
    XUngrabKey(thread_.display(), keyCode, mask | locks, thread_.root());
}

void HotKeys::detectRepeats() {
  if (repeatsDetected_) return;
  repeatsDetected_ = true;
  Bool supported = False;
  // The supported flag is ignored. With detectable auto-repeat, a held key sends repeated presses
  // without releases in between, which is what keyEvent's held_ handling expects.
  XkbSetDetectableAutoRepeat(thread_.display(), True, &supported);
}

bool HotKeys::add(X11Window* window, std::int32_t id, std::int32_t modifiers, std::int32_t keySym) {
  // Removing first makes add a replacement. If the new key then fails, the old registration for
  // this id is already gone.
  remove(window, id);
  if (!mappingRead_) readModifierMapping();
  const auto symbol = static_cast<KeySym>(keySym);
  const KeyCode keyCode = XKeysymToKeycode(thread_.display(), symbol);
  // The key symbol has no key on the current keyboard.
  if (keyCode == 0) return false;
  const unsigned int mask = maskOf(modifiers);
  for (const Entry& entry : entries_) {
    // The server knows one grab per client and combination: a second hot
    // key there would lose it when the first is removed.
    if (entry.keyCode == keyCode && entry.mask == mask) return false;
  }
  if (!grab(keyCode, mask)) return false;
  detectRepeats();
  entries_.push_back({window, id, modifiers, symbol, keyCode, mask});
  return true;
}

void HotKeys::remove(X11Window* window, std::int32_t id) {
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (entry->window == window && entry->id == id) {
      ungrab(entry->keyCode, entry->mask);
      // An id appears at most once per window because add removes it first, so only the first
      // match is erased.
      entries_.erase(entry);
      return;
    }
  }
}

void HotKeys::removeAll(const X11Window* window) {
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    if (entry->window == window) {
      ungrab(entry->keyCode, entry->mask);
      entry = entries_.erase(entry);
    } else {
      ++entry;
    }
  }
}

bool HotKeys::keyEvent(const XKeyEvent& event) {
  if (event.window != thread_.root() || entries_.empty()) return false;
  const auto keyCode = static_cast<KeyCode>(event.keycode);
  const auto held = std::find(held_.begin(), held_.end(), keyCode);
  if (event.type == KeyRelease) {
    // A release counts only when its press was a hot key. Erasing it lets the next press deliver
    // again.
    if (held == held_.end()) return false;
    held_.erase(held);
    return true;
  }
  // Only Shift, Control, Alt and Super are compared, and Caps Lock drops out because LockMask is
  // not in the set. For example, Ctrl+F5 with Num Lock on has state Control|Mod2, which becomes
  // ControlMask and matches an entry whose mask is ControlMask.
  const unsigned int state =
      event.state & (ShiftMask | ControlMask | Mod1Mask | super_) & ~(numLock_ | scrollLock_);
  for (const Entry& entry : entries_) {
    if (entry.keyCode != keyCode || entry.mask != state) continue;
    // A held key repeats as presses; only the first one counts.
    if (held != held_.end()) return true;
    held_.push_back(keyCode);
    NativeMessage message;
    message.kind = MessageKind::HotKey;
    message.code = entry.id;
    message.key = static_cast<std::int32_t>(entry.keySym);
    message.modifiers = entry.modifiers;
    entry.window->deliver(message);
    return true;
  }
  return false;
}

void HotKeys::mappingChanged() {
  // With nothing grabbed, the mapping is only marked stale so that the next add reads it again.
  if (entries_.empty()) {
    mappingRead_ = false;
    return;
  }
  // The lock combinations are taken before the mapping is read again, because the existing grabs
  // were made with the old ones.
  const std::vector<unsigned int> oldLocks = lockCombinations();
  const unsigned int oldNumLock = numLock_;
  const unsigned int oldScrollLock = scrollLock_;
  const unsigned int oldSuper = super_;
  readModifierMapping();
  const bool modifiersMoved =
      oldNumLock != numLock_ || oldScrollLock != scrollLock_ || oldSuper != super_;
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    const KeyCode keyCode = XKeysymToKeycode(thread_.display(), entry->keySym);
    const unsigned int mask = maskOf(entry->modifiers);
    // Only grabs whose key or modifiers moved are made anew: layout
    // switches send many mapping notices that change nothing here.
    if (!modifiersMoved && keyCode == entry->keyCode && mask == entry->mask) {
      ++entry;
      continue;
    }
    for (const unsigned int locks : oldLocks)
      XUngrabKey(thread_.display(), entry->keyCode, entry->mask | locks, thread_.root());
    if (keyCode != 0 && grab(keyCode, mask)) {
      entry->keyCode = keyCode;
      entry->mask = mask;
      ++entry;
    } else {
      // The key is gone from the keyboard, or another program has it now.
      entry = entries_.erase(entry);
    }
  }
  // Key codes may have moved, so held keys are forgotten. A release that arrives after this
  // returns false.
  held_.clear();
}

}  // namespace s::gui::native::x11
