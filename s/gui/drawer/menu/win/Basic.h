#pragma once

#include "s/gui/drawer/IMenu.h"
#include "s/gui/drawer/TextHolder.h"
#include "s/gui/drawer/button/win/Thin.h"
#include "s/gui/win/FontSetting.h"

namespace s::gui::drawer::menu::win {

// The colour the special last title is written in.
constexpr Color SPECIAL_TITLE_COLOR = native::rgb(0, 0, 204);

// Measures and paints menu bars. Titles are laid out from x = 0 without gaps,
// each as wide as its text plus the horizontal title margins on both sides;
// the text drawer writes them in the bar's fonts. A hot title gets the hover
// fill (when that is on) and, with the press offset on, its text moves by one
// pixel as the bar is pressed or not. A single-button bar is one button
// painted by the drawer's button drawer.
//
// Colour slots (MenuColorSlot): 0 and 2 are the text colours of the two font
// settings, 1 the hover fill.
class Basic final : public TextDrawerOwner<Basic, IMenu, MENU_COLOR_SLOTS> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_menu_win_Basic";

  Basic() { clear(); }
  void clear() override;

  Color getColor(std::int32_t slot) const override;
  void setColor(std::int32_t slot, Color color) override;

  MenuBarSizes measure(IDrawContext& dc, std::span<MenuTitle> titles, const Font& font,
                       std::int32_t horizontalMargin, std::int32_t verticalMargin,
                       bool singleButton) override;
  void paint(IDrawContext& dc, const DrawRect& area, const MenuBarLook& look) override;
  MenuItemSize measureItem(IDrawContext& dc, const MenuItemLook& item) override;
  void paintItem(IDrawContext& dc, const DrawRect& area, const MenuItemLook& item) override;
  const gui::win::FontSetting& getFontSetting(std::int32_t index) const override {
    return fonts_[index == 1 ? 1 : 0];
  }
  void copyFontsTo(Font& first, Font& second) const override;
  bool isHoverFill() const override { return hoverFill_; }
  void setHoverFill(bool on) override { hoverFill_ = on; }
  bool isPressOffset() const override { return pressOffset_; }
  void setPressOffset(bool on) override { pressOffset_ = on; }

  button::win::Thin* getButtonDrawer() const { return button_.get(); }

 private:
  void paintTitle(IDrawContext& dc, const DrawRect& area, const MenuBarLook& look,
                  std::int32_t index);

  gui::win::FontSetting fonts_[2];
  bool hoverFill_ = true;
  bool pressOffset_ = false;
  thread::Owned<button::win::Thin> button_ = thread::obtainOwned<button::win::Thin>();
  // The first font in the special title's colour.
  thread::Owned<Font> special_;
  // An item's font in its greyed colour.
  thread::Owned<Font> greyed_;
};

}  // namespace s::gui::drawer::menu::win
