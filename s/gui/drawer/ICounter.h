#pragma once

#include <cstdint>

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

// A progress counter: the part from the minimum up to the position in slot 0,
// a mark at the position in slot 1.
class ICounter : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_ICounter";

  virtual void paint(IDrawContext& dc, const DrawRect& rect, std::int32_t minimum,
                     std::int32_t maximum, std::int32_t position) = 0;
};

}  // namespace s::gui::drawer
