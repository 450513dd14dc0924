#pragma once

#include "s/gui/drawer/IGroupBox.h"
#include "s/gui/drawer/TextHolder.h"

namespace s::gui::drawer::groupbox::win {

// Where a group box's title sits: from 8 pixels right of the frame's left
// edge, with 2 pixels of the frame left open on each side of the text.
constexpr std::int32_t TITLE_INDENT = 8;
constexpr std::int32_t TITLE_GAP = 2;

// A one-pixel frame in slot 0, open behind the title.
class Thin final : public TextDrawerOwner<Thin, IGroupBox, 1> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_groupbox_win_Thin";

  Thin() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, std::u16string_view title, const Font& font,
             std::int32_t titleWidth, std::int32_t titleHeight, bool enabled) override;
};

// The etched look of controls without a skin: the frame in the shadow colour
// (slot 0) with a light line (slot 1) one pixel further right and down.
class Basic final : public TextDrawerOwner<Basic, IGroupBox, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_groupbox_win_Basic";

  Basic() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, std::u16string_view title, const Font& font,
             std::int32_t titleWidth, std::int32_t titleHeight, bool enabled) override;
};

}  // namespace s::gui::drawer::groupbox::win
