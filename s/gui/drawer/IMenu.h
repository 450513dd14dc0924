#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "s/gui/drawer/IDrawer.h"

namespace s::gui::win {
class FontSetting;
}

namespace s::gui::drawer {

// One title of a menu bar with its rectangle relative to the bar's client
// origin (set by `IMenu::measure`).
struct MenuTitle {
  std::u16string_view text;
  DrawRect rect;
};

struct MenuBarSizes {
  std::int32_t minWidth = 0;
  std::int32_t minHeight = 0;
  std::int32_t preferredWidth = 0;
  std::int32_t preferredHeight = 0;

  bool operator==(const MenuBarSizes&) const = default;
};

// What a menu bar hands its drawer when it paints.
struct MenuBarLook {
  std::span<const MenuTitle> titles;
  // The bar's two fonts: titles, and titles on the hover fill.
  const Font* font = nullptr;
  const Font* hoverFont = nullptr;
  std::int32_t horizontalMargin = 0;
  std::int32_t verticalMargin = 0;
  std::int32_t hot = -1;  // the hot title, -1 for none
  bool pressed = false;
  bool singleButton = false;
  bool lastRight = false;    // the last title ends at the area's right edge
  bool specialLast = false;  // the last title is written in its own colour
};

// One item of a pop-up menu, as a pop-up hands it to its drawer to measure
// and paint.
struct MenuItemLook {
  std::u16string_view text;
  // The item's font, and its font on the hover fill.
  const Font* font = nullptr;
  const Font* hoverFont = nullptr;
  // The pop-up's background: greyed text is mixed half-way towards it.
  Color background = 0;
  bool separator = false;
  bool checked = false;
  bool enabled = true;
  bool hot = false;      // under the pointer or chosen by the keys
  bool subMenu = false;  // opens a sub-menu: an arrow at the right
};

struct MenuItemSize {
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool operator==(const MenuItemSize&) const = default;
};

// Colour slots of the menu drawer.
enum MenuColorSlot : std::int32_t {
  MENU_TEXT = 0,        // the first font's text colour
  MENU_HOVER_FILL = 1,  // fill behind the hot title
  MENU_HOVER_TEXT = 2,  // the second font's text colour
  MENU_COLOR_SLOTS = 3,
};

// Measures and paints menu bars.
class IMenu : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IMenu";

  // Lays the titles out in `font` with the title margins, setting each
  // title's rectangle, and returns the bar's client sizes.
  virtual MenuBarSizes measure(IDrawContext& dc, std::span<MenuTitle> titles, const Font& font,
                               std::int32_t horizontalMargin, std::int32_t verticalMargin,
                               bool singleButton) = 0;
  virtual void paint(IDrawContext& dc, const DrawRect& area, const MenuBarLook& look) = 0;
  // The size an item of a pop-up menu takes: its text between a column for
  // the check mark and one for the sub-menu arrow, or a thin separator.
  virtual MenuItemSize measureItem(IDrawContext& dc, const MenuItemLook& item) = 0;
  // Paints an item in `area` (as wide as the widest item of its pop-up):
  // the hover fill behind a hot enabled item, a check mark, the text
  // (greyed when disabled), the sub-menu arrow; a separator is a line.
  virtual void paintItem(IDrawContext& dc, const DrawRect& area, const MenuItemLook& item) = 0;
  // The drawer's font settings (0: titles, 1: titles on the hover fill).
  virtual const win::FontSetting& getFontSetting(std::int32_t index) const = 0;
  // Handing the drawer to a bar: the bar's two fonts take the drawer's settings.
  virtual void copyFontsTo(Font& first, Font& second) const = 0;
  virtual bool isHoverFill() const = 0;
  virtual void setHoverFill(bool on) = 0;
  virtual bool isPressOffset() const = 0;
  virtual void setPressOffset(bool on) = 0;
};

}  // namespace s::gui::drawer
