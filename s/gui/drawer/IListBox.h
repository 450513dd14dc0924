#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::drawer {

// Colour slots of list boxes.
enum ListColorSlot : std::int32_t {
  LIST_BACKGROUND = 0,
  LIST_TEXT = 1,
  LIST_SELECTION = 2,
  LIST_SELECTION_TEXT = 3,
  LIST_ALTERNATE = 4,  // background of every second row
  LIST_COLOR_SLOTS = 5,
};

// Lists of rows: the background, then each visible row.
class IListBox : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IListBox";

  virtual void paintBackground(IDrawContext& dc, const DrawRect& rect) = 0;
  // Row `index` (0 first; odd rows take the alternate background).
  virtual void paintItem(IDrawContext& dc, const DrawRect& rect, std::u16string_view text,
                         const Font& font, std::int32_t index, bool selected, bool focused) = 0;
};

}  // namespace s::gui::drawer
