#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

struct TabTitle {
  std::u16string_view text;
  // Set by `measure`, relative to the tab box's top-left corner.
  DrawRect rect;
};

// Tab boxes: a row of tabs along the top over a framed page. Slot 0 lines; the
// text drawer writes the titles.
class ITabBox : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_ITabBox";

  // Lays the tabs out from the left; returns the height of the tab row.
  virtual std::int32_t measure(IDrawContext& dc, std::span<TabTitle> tabs, const Font& font) = 0;
  virtual void paint(IDrawContext& dc, const DrawRect& rect, std::span<const TabTitle> tabs,
                     std::int32_t selected, const Font& font) = 0;
};

}  // namespace s::gui::drawer
