#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/drawer/IButton.h"

namespace s::gui::drawer {

// Sort marks of a header column.
enum SortMark : std::int32_t { SORT_NONE = 0, SORT_UP = 1, SORT_DOWN = 2 };

// The column titles above a list: slot 0 lines, slot 1 the fill of a hovered
// or pressed column; the text drawer writes the titles.
class IListHeader : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IListHeader";

  virtual void paintColumn(IDrawContext& dc, const DrawRect& rect, std::u16string_view title,
                           const Font& font, std::int32_t state, std::int32_t sortMark) = 0;
};

}  // namespace s::gui::drawer
