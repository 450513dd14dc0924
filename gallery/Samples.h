#pragma once

#include "gallery/Section.h"
#include "gallery/Style.h"

namespace s::image {
class IBufferedImage;
}

// One sample of each drawer kind, each painted into the rectangle it is
// given, with the current skin's drawers.
namespace tintery::gallery::samples {

using s::gui::IDrawContext;

// Controls (ControlSamples.cpp).
void checkBoxes(IDrawContext& dc, const Style& style, const DrawRect& rect);
void radioButtons(IDrawContext& dc, const Style& style, const DrawRect& rect);
void combos(IDrawContext& dc, const Style& style, const DrawRect& rect);
void slider(IDrawContext& dc, const Style& style, const DrawRect& rect);
void limitSlider(IDrawContext& dc, const Style& style, const DrawRect& rect);
void disabledSlider(IDrawContext& dc, const Style& style, const DrawRect& rect);
void counter(IDrawContext& dc, const Style& style, const DrawRect& rect);
void scrollBar(IDrawContext& dc, const Style& style, const DrawRect& rect);
// A list header over a list box with a vertical scroll bar beside it; notes
// where an alternate row and the selected row went.
void list(IDrawContext& dc, const Style& style, const DrawRect& rect, Landmarks& marks);
void statusBar(IDrawContext& dc, const Style& style, const DrawRect& rect);

// Frames, texts and pictures (FrameSamples.cpp).
void groupBox(IDrawContext& dc, const Style& style, const DrawRect& rect);
void tabBox(IDrawContext& dc, const Style& style, const DrawRect& rect);
void textFields(IDrawContext& dc, const Style& style, const DrawRect& rect);
void texts(IDrawContext& dc, const Style& style, const DrawRect& rect);
// The menu bar over a box with the border that parts it from the bar.
void menuBar(IDrawContext& dc, const Style& style, const DrawRect& rect);
// The window drawer, the outline looks and the plain border.
void borders(IDrawContext& dc, const Style& style, const DrawRect& rect);
void image(IDrawContext& dc, const Style& style, const DrawRect& rect,
           s::image::IBufferedImage& picture);

}  // namespace tintery::gallery::samples
