#pragma once

#include "s/gui/drawer/DrawRect.h"

namespace s::gui::drawer::skin {

// Texts need at least this contrast with the fill behind them to be read
// with ease (the ratio of the lighter colour's relative luminance + 0.05 to
// the darker's, from 1 to 21).
constexpr double READABLE_CONTRAST = 3.0;

double contrastRatio(Color a, Color b);

// `text` when it contrasts enough with `fill`; otherwise black or white,
// whichever contrasts more.
Color readableOn(Color text, Color fill);

}  // namespace s::gui::drawer::skin
