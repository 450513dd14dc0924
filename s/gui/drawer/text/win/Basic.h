#pragma once

#include "s/gui/drawer/DrawerBase.h"
#include "s/gui/drawer/IText.h"
#include "s/gui/win/Font.h"

namespace s::gui::drawer::text::win {

// Writes texts through the drawing context, in a colour slot or an explicit
// colour; a text's minimum and preferred boxes are both its measured box.
// Without other colours it uses the system's: black text, grey dim text,
// white fields.
class Basic final : public ColoredDrawer<Basic, IText, TEXT_COLOR_SLOTS> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_text_win_Basic";

  Basic() { clear(); }
  void clear() override;

  void measure(IDrawContext& dc, std::u16string_view text, const Font& font, TextSize& minimum,
               TextSize& preferred) override;
  void draw(IDrawContext& dc, const DrawRect& rect, std::u16string_view text, const Font& font,
            std::int32_t align, std::int32_t colorSlot) override;
  void drawInColor(IDrawContext& dc, const DrawRect& rect, std::u16string_view text,
                   const Font& font, std::int32_t align, Color color) override;
  void drawField(IDrawContext& dc, const DrawRect& rect, bool editable) override;

 private:
  // The caller's font with another text colour; kept between calls.
  thread::Owned<Font> recoloured_;
};

}  // namespace s::gui::drawer::text::win
