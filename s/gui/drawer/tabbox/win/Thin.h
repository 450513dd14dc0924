#pragma once

#include "s/gui/drawer/ITabBox.h"
#include "s/gui/drawer/TextHolder.h"

namespace s::gui::drawer::tabbox::win {

// Tabs from x = 2, each its text's width plus 12 pixels and the text's
// height plus 6, framed in slot 0 on three sides. The selected tab reaches
// the top and opens into the page below it; the others stand 2 pixels lower
// behind the page's top line. Titles are written in the text drawer's
// normal colour.
class Thin final : public TextDrawerOwner<Thin, ITabBox, 1> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_tabbox_win_Thin";

  Thin() { clear(); }
  void clear() override;
  std::int32_t measure(IDrawContext& dc, std::span<TabTitle> tabs, const Font& font) override;
  void paint(IDrawContext& dc, const DrawRect& rect, std::span<const TabTitle> tabs,
             std::int32_t selected, const Font& font) override;
};

}  // namespace s::gui::drawer::tabbox::win
