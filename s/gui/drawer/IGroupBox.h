#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

// A group box's frame with its title. The group box passes the rectangle from
// half the title height down; the title is centred on the top edge. Slot 0 is
// the frame's line colour; the title is written in the text drawer's caption
// colour (dim when disabled).
class IGroupBox : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IGroupBox";

  virtual void paint(IDrawContext& dc, const DrawRect& rect, std::u16string_view title,
                     const Font& font, std::int32_t titleWidth, std::int32_t titleHeight,
                     bool enabled) = 0;
};

}  // namespace s::gui::drawer
