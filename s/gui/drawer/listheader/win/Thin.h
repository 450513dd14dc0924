#pragma once

#include "s/gui/drawer/IListHeader.h"
#include "s/gui/drawer/TextHolder.h"

namespace s::gui::drawer::listheader::win {

enum HeaderColorSlot : std::int32_t { HEADER_LINE = 0, HEADER_FILL = 1 };

// Each column filled in slot 1 with lines in slot 0 along its bottom and
// right edges; a hovered column gets a line along its top, a pressed one has
// its title one pixel lower and to the right. The sort mark is a small
// triangle at the right in the text colour.
class Thin final : public TextDrawerOwner<Thin, IListHeader, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_listheader_win_Thin";

  Thin() { clear(); }
  void clear() override;
  void paintColumn(IDrawContext& dc, const DrawRect& rect, std::u16string_view title,
                   const Font& font, std::int32_t state, std::int32_t sortMark) override;
};

}  // namespace s::gui::drawer::listheader::win
