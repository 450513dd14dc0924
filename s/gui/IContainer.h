#pragma once

#include "s/gui/IComponent.h"

namespace s::gui {

// A component that holds and lays out children.
class IContainer : public IComponent {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IContainer";
};

}  // namespace s::gui
