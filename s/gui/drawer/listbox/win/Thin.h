#pragma once

#include "s/gui/drawer/SystemColors.h"
#include "s/gui/drawer/listbox/win/ListDrawer.h"

namespace s::gui::drawer::listbox::win {

// Skinned lists: framed in the selection colour.
class Thin final : public ListDrawer<Thin> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_listbox_win_Thin";
  static constexpr bool FRAMED = true;

  Thin() { clear(); }
  void clear() override {
    clearList(SystemColors::WINDOW, SystemColors::WINDOW_TEXT, SystemColors::HIGHLIGHT,
              SystemColors::HIGHLIGHT_TEXT, native::rgb(243, 243, 243));
  }
};

// Lists without a skin: system colours, no frame, every row on the window colour.
class Basic final : public ListDrawer<Basic> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_listbox_win_Basic";
  static constexpr bool FRAMED = false;

  Basic() { clear(); }
  void clear() override {
    clearList(SystemColors::WINDOW, SystemColors::WINDOW_TEXT, SystemColors::HIGHLIGHT,
              SystemColors::HIGHLIGHT_TEXT, SystemColors::WINDOW);
  }
};

}  // namespace s::gui::drawer::listbox::win
