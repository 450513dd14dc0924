#pragma once

#include "s/base/IObject.h"
#include "s/thread/IPoolable.h"

namespace s::gui {

class IComponent;

// Places the children of a container in place of the container's built-in
// layout.
class ILayoutManager : public base::IObject, public thread::IPoolable {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_ILayoutManager";

  virtual void layout(IComponent* container) = 0;
};

}  // namespace s::gui
