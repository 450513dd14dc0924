#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/drawer/IButton.h"

namespace s::gui::drawer {

struct ComboLook {
  std::int32_t state = LOOK_NORMAL;
  // The selected item's text.
  std::u16string_view text;
  const Font* font = nullptr;
  bool enabled = true;
  bool open = false;
};

// The closed combo box: frame and drop-down arrow in slot 0, the selected
// text by the text drawer (normal colour, dim when disabled).
class ICombo : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_ICombo";

  virtual void paint(IDrawContext& dc, const DrawRect& rect, const ComboLook& look) = 0;
};

}  // namespace s::gui::drawer
