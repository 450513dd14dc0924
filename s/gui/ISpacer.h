#pragma once

#include "s/gui/IComponent.h"

namespace s::gui {

// An empty component that only takes space.
class ISpacer : public IComponent {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_ISpacer";
};

}  // namespace s::gui
