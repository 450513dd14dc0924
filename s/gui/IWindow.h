#pragma once

#include "s/gui/IContainer.h"

namespace s::gui {

// The top-level window of a component tree. The skinned window adds its own
// operations; components only need to reach it.
class IWindow : public IContainer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IWindow";
};

}  // namespace s::gui
