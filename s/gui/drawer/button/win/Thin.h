#pragma once

#include <cstdint>

#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/IButton.h"
#include "s/gui/drawer/TextHolder.h"
#include "s/gui/drawer/border/win/Thin.h"

namespace s::gui::drawer::button::win {

// Colour slots of the button drawer.
enum ButtonColorSlot : std::int32_t {
  BUTTON_LINE = 0,           // outline and glyphs of enabled buttons
  BUTTON_DISABLED_LINE = 1,  // of disabled buttons
  BUTTON_LATCHED_LINE = 2,   // of enabled latched buttons
  BUTTON_FILL = 3,           // behind latched and pressed buttons
  BUTTON_HOVER = 4,          // behind hovered buttons, with the hover fill on
  BUTTON_COLOR_SLOTS = 5,
};

// Buttons with one- or two-pixel outlines, a fill for latched and pressed
// buttons, and glyphs for texts starting with "#" (Glyphs.h).
//
// Frame styles: 0 no outline (only latched buttons are filled); 1 a
// one-pixel outline; 2 a two-pixel outline. The outline follows the look
// state (normal, hover raised, pressed sunken). A button whose frame switch is
// off is flat: filled and outlined only when latched, or outlined lightly
// when its flat-outline switch is on.
//
// Glyphs are drawn in the line colour. The first text drawer writes texts in
// its normal colour (dim when disabled); texts and glyphs on the fill of an
// enabled button take the second text drawer's on-fill colour.
class Thin final : public TextDrawerOwner<Thin, IButton, BUTTON_COLOR_SLOTS> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_button_win_Thin";

  Thin() { clear(); }
  void clear() override;

  void paint(IDrawContext& dc, const DrawRect& rect, const ButtonLook& look) override;
  DrawRect getContentRect(const DrawRect& rect, std::int32_t state) const override;
  std::int32_t getFrameStyle() const override { return frameStyle_; }
  // Styles outside 0 to 2 are taken as 1.
  void setFrameStyle(std::int32_t style) override;
  bool isPressOffset() const override { return pressOffset_; }
  void setPressOffset(bool on) override { pressOffset_ = on; }

  // Fill hovered buttons with the hover colour (off by default).
  bool isHoverFill() const { return hoverFill_; }
  void setHoverFill(bool on) { hoverFill_ = on; }
  // Outline disabled buttons in the disabled line colour (on by default);
  // off leaves them without outline.
  bool isOutlineDisabled() const { return outlineDisabled_; }
  void setOutlineDisabled(bool on) { outlineDisabled_ = on; }

  IBorder* getOutlineDrawer() const { return outline_.get(); }
  IText* getSecondTextDrawer() const { return text2_.get(); }

 private:
  bool hoverFill_ = false;
  bool outlineDisabled_ = true;
  bool pressOffset_ = false;
  std::int32_t frameStyle_ = 1;
  thread::Owned<border::win::Thin> outline_ = thread::obtainOwned<border::win::Thin>();
  thread::Owned<text::win::Basic> text2_ = thread::obtainOwned<text::win::Basic>();
};

}  // namespace s::gui::drawer::button::win
