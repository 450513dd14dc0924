#pragma once

namespace s::gui::win {

// Installs MemDC as the measuring context of portable code (a one-pixel
// surface: text is measured with the same fonts as it is drawn).
void installMeasuringContext();

}  // namespace s::gui::win
