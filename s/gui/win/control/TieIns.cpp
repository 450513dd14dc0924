/*
 * Keeps at most one listener for each tie-in kind. The first add of a kind obtains the matching
 * Enabler, Disabler, Editabler or UnEditabler, records it as owned and hooks it into the checked
 * or unchecked list; every later add of that kind only gives that listener another target. clear
 * recycles the owned listeners and forgets them without touching the lists.
 */
#include "s/gui/win/control/TieIns.h"

namespace s::gui::win::control {

namespace {

template <class L>
L* make(base::IObject* source) {
  // Obtains a listener and gives it the control as its source.
  L* listener = L::obtain();
  listener->setSource(source);
  return listener;
}

}  // namespace

void TieIns::add(Kind kind, IComponent* target, base::IObject* source, ListenerList& checked,
                 ListenerList& unchecked) {
  // A null target or a kind outside 0 .. KINDS - 1 is ignored.
  if (target == nullptr || kind < 0 || kind >= KINDS) return;
  // The three ..._WHEN_CHECKED kinds listen on the checked list; the rest listen on the unchecked
  // one.
  const bool onChecked =
      kind == ENABLE_WHEN_CHECKED || kind == DISABLE_WHEN_CHECKED || kind == EDITABLE_WHEN_CHECKED;
  if (listeners_[kind] == nullptr) {
    switch (kind) {
      case ENABLE_WHEN_CHECKED:
      case ENABLE_WHEN_UNCHECKED: {
        auto* l = make<events::Enabler>(source);
        listeners_[kind] = l;
        owned_[kind] = l;
        break;
      }
      case DISABLE_WHEN_UNCHECKED:
      case DISABLE_WHEN_CHECKED: {
        auto* l = make<events::Disabler>(source);
        listeners_[kind] = l;
        owned_[kind] = l;
        break;
      }
      case EDITABLE_WHEN_CHECKED: {
        auto* l = make<events::Editabler>(source);
        listeners_[kind] = l;
        owned_[kind] = l;
        break;
      }
      // Every remaining kind gets an UnEditabler.
      default: {
        auto* l = make<events::UnEditabler>(source);
        listeners_[kind] = l;
        owned_[kind] = l;
        break;
      }
    }
    // Hooked in only when the listener is made, so each kind appears in a list at most once.
    addListener(onChecked ? checked : unchecked, listeners_[kind]);
  }
  switch (kind) {
    case ENABLE_WHEN_CHECKED:
    case ENABLE_WHEN_UNCHECKED:
      static_cast<events::Enabler*>(listeners_[kind])->addTarget(target);
      break;
    case DISABLE_WHEN_UNCHECKED:
    case DISABLE_WHEN_CHECKED:
      static_cast<events::Disabler*>(listeners_[kind])->addTarget(target);
      break;
    case EDITABLE_WHEN_CHECKED:
      static_cast<events::Editabler*>(listeners_[kind])->addTarget(target);
      break;
    default:
      static_cast<events::UnEditabler*>(listeners_[kind])->addTarget(target);
      break;
  }
}

void TieIns::clear() {
  for (std::int32_t kind = 0; kind < KINDS; ++kind) {
    // Recycling here leaves the listener pointers in the lists; CheckControl::clear empties its
    // own lists right after calling this.
    if (owned_[kind] != nullptr) owned_[kind]->recycle();
    owned_[kind] = nullptr;
    listeners_[kind] = nullptr;
  }
}

}  // namespace s::gui::win::control
