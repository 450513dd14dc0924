#pragma once

#include "s/gui/drawer/ICheckBox.h"
#include "s/gui/drawer/IText.h"

namespace s::gui::drawer {

// Writes a check control's text right of its mark: in the font's colour, or
// the text drawer's dim colour when the control is disabled.
void writeCheckText(IText* writer, IDrawContext& dc, const DrawRect& rect, const DrawRect& mark,
                    const CheckLook& look);

}  // namespace s::gui::drawer
