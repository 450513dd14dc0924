#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "s/base/IObject.h"
#include "s/gui/events/IEventListener.h"

namespace s::gui::win::control {

// A control's listeners of one kind, not owned; a listener added twice is
// kept once.
using ListenerList = std::vector<events::IEventListener*>;

inline void addListener(ListenerList& list, events::IEventListener* listener) {
  if (listener != nullptr && std::find(list.begin(), list.end(), listener) == list.end()) {
    list.push_back(listener);
  }
}

inline void removeListener(ListenerList& list, events::IEventListener* listener) {
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

// Tells every listener; a listener may add or remove listeners meanwhile.
inline void tell(const ListenerList& list, base::IObject* source, std::int32_t code) {
  const ListenerList copy = list;
  for (events::IEventListener* listener : copy)
    listener->onEvent(source, code);
}

}  // namespace s::gui::win::control
