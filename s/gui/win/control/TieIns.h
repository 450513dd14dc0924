#pragma once

#include <array>
#include <cstdint>

#include "s/base/IObject.h"
#include "s/gui/events/StateListeners.h"
#include "s/gui/win/control/Listeners.h"

namespace s::gui::win::control {

// The tie-in listeners of a check box or radio button. Each kind is made on
// first use with the control as its source and added to the control's
// checked or unchecked listener list; targets are appended to it.
class TieIns {
 public:
  enum Kind : std::int32_t {
    ENABLE_WHEN_CHECKED,
    DISABLE_WHEN_UNCHECKED,
    ENABLE_WHEN_UNCHECKED,
    DISABLE_WHEN_CHECKED,
    EDITABLE_WHEN_CHECKED,
    READ_ONLY_WHEN_UNCHECKED,
    KINDS,
  };

  TieIns() = default;
  TieIns(const TieIns&) = delete;
  TieIns& operator=(const TieIns&) = delete;
  ~TieIns() { clear(); }

  void add(Kind kind, IComponent* target, base::IObject* source, ListenerList& checked,
           ListenerList& unchecked);
  void clear();

 private:
  std::array<events::IEventListener*, KINDS> listeners_{};
  std::array<thread::IPoolable*, KINDS> owned_{};
};

}  // namespace s::gui::win::control
