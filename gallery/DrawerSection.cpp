/*
 * Paints the drawer section as three columns of captioned samples. Each sample is a caption, a
 * fixed pixel height and a painter for the rectangle below the caption. paint rebuilds the three
 * sample lists on every call, splits the given width evenly into columns, and passes each list to
 * paintColumn, which stacks caption and sample and returns the height it used. The section is as
 * tall as its tallest column. The hue picture for the image sample is made once, in the
 * constructor. Only the list painter gets the shared Landmarks; plain wraps every other painter so
 * that it drops them.
 */
#include "gallery/DrawerSection.h"

#include <algorithm>
#include <functional>
#include <span>

#include "gallery/Samples.h"

namespace tintery::gallery {

namespace {

using s::gui::IDrawContext;
using s::gui::Point;

// Must equal the number of sample arrays that paint gathers into columns.
constexpr std::int32_t COLUMNS = 3;
constexpr std::int32_t COLUMN_GAP = 24;
constexpr std::int32_t CAPTION_GAP = 3;
constexpr std::int32_t SAMPLE_GAP = 12;
constexpr std::int32_t PICTURE_WIDTH = 96;
constexpr std::int32_t PICTURE_HEIGHT = 48;

using Painter = std::function<void(IDrawContext&, const Style&, const DrawRect&, Landmarks& marks)>;

struct Sample {
  std::u16string_view caption;
  std::int32_t height;
  Painter paint;
};

// A sample painter that needs no landmarks.
template <class F>
Painter plain(F function) {
  // The wrapped function is captured by value, so the Painter keeps its own copy.
  return [function](IDrawContext& dc, const Style& style, const DrawRect& rect, Landmarks&) {
    function(dc, style, rect);
  };
}

// Writes the samples one under another, each under its caption; returns the
// height taken.
std::int32_t paintColumn(IDrawContext& dc, const Style& style, std::span<const Sample> samples,
                         const DrawRect& column, Landmarks& marks) {
  // Measuring a string with both an ascender and a descender gives every caption row the same
  // height, whatever the caption says.
  const std::int32_t captionHeight = dc.measureText(u"Ag", style.smallFont()).height;
  std::int32_t y = column.top;
  for (const Sample& sample : samples) {
    style.write(dc, {column.left, y, column.right, y + captionHeight}, sample.caption,
                style.smallFont(), s::gui::ALIGN_LEFT | s::gui::ALIGN_TOP);
    y += captionHeight + CAPTION_GAP;
    sample.paint(dc, style, {column.left, y, column.right, y + sample.height}, marks);
    y += sample.height + SAMPLE_GAP;
  }
  // Takes back the gap after the last sample. With captionHeight 12 and two 20-pixel samples, y
  // advances 12+3+20+12 = 47 per sample, so 94 in all, and the result is 94 − 12 = 82. An empty
  // span yields −12.
  return y - SAMPLE_GAP - column.top;
}

// Hue from left to right, value from 255 at the top down to a third of it.
void paintPicture(s::image::win::BufferedImage& picture) {
  for (std::int32_t y = 0; y < picture.getHeight(); ++y) {
    std::uint8_t* row = picture.getRow(y);
    // Value falls linearly from 255 on the first row to 85 on the last. For height 48, row 47
    // gives 255 − 47·170/47 = 85. The max keeps a one-row picture from dividing by zero.
    const std::int32_t value = 255 - y * 170 / std::max(1, picture.getHeight() - 1);
    for (std::int32_t x = 0; x < picture.getWidth(); ++x, row += 4) {
      // For example, at x = 48 of a 96-wide picture, hue = 48·1536/96 = 768, which is sextant 3
      // with rise 0.
      const std::int32_t hue = x * 1536 / picture.getWidth();  // six sextants of 256
      const std::int32_t rise = hue % 256, fall = 255 - rise;
      std::int32_t r = 0, g = 0, b = 0;
      // In each sextant one channel is held at 255, a second ramps up or down with rise or fall,
      // and the third stays 0.
      switch (hue / 256) {
        case 0:
          r = 255, g = rise;
          break;
        case 1:
          r = fall, g = 255;
          break;
        case 2:
          g = 255, b = rise;
          break;
        case 3:
          g = fall, b = 255;
          break;
        case 4:
          r = rise, b = 255;
          break;
        default:
          r = 255, b = fall;
          break;
      }
      // Each 4-byte pixel is written as blue, green, red, then alpha, with every colour byte
      // scaled by the row's value.
      row[0] = static_cast<std::uint8_t>(b * value / 255);
      row[1] = static_cast<std::uint8_t>(g * value / 255);
      row[2] = static_cast<std::uint8_t>(r * value / 255);
      row[3] = 255;
    }
  }
  picture.setHasAlpha(false);
}

}  // namespace

DrawerSection::DrawerSection()
    : picture_(s::image::win::BufferedImage::create(PICTURE_WIDTH, PICTURE_HEIGHT)) {
  // If creation failed, picture_ stays empty and the image sample's painter draws nothing.
  if (picture_) paintPicture(*picture_);
}

Size DrawerSection::paint(IDrawContext& dc, const Style& style, Point origin, std::int32_t width,
                          Landmarks& marks) {
  using namespace samples;
  const Sample controls[] = {
      {u"Check box: off, on, hover, disabled", 20, plain(checkBoxes)},
      {u"Radio button: off, on, hover, disabled", 20, plain(radioButtons)},
      {u"Combo: normal, disabled", 22, plain(combos)},
      {u"Slider", 20, plain(slider)},
      {u"Slider with a limit", 20, plain(limitSlider)},
      {u"Slider, disabled", 20, plain(disabledSlider)},
      {u"Counter", 14, plain(counter)},
  };
  const Sample lists[] = {
      {u"List header, list box, vertical scroll bar", 130, list},
      {u"Scroll bar", 16, plain(scrollBar)},
      {u"Status bar with size grip", 24, plain(statusBar)},
      {u"Image: centred, shrunk, stretched", 56,
       [this](IDrawContext& dc, const Style& style, const DrawRect& rect, Landmarks&) {
         if (picture_) image(dc, style, rect, *picture_);
       }},
  };
  const Sample frames[] = {
      {u"Group box", 60, plain(groupBox)},
      {u"Tab box", 62, plain(tabBox)},
      {u"Text fields: editable, read-only", 22, plain(textFields)},
      {u"Texts: normal, caption, dim", 18, plain(texts)},
      {u"Menu bar over the window's content", 34, plain(menuBar)},
      {u"Borders: window, outlines, plain", 28, plain(borders)},
  };
  const std::span<const Sample> columns[COLUMNS] = {controls, lists, frames};
  // For width 880: (880 − 48) / 3 = 277 per column. Integer division can drop up to two pixels, so
  // the returned width, 3·277 + 48 = 879, may be less than width.
  const std::int32_t columnWidth = (width - (COLUMNS - 1) * COLUMN_GAP) / COLUMNS;
  std::int32_t height = 0;
  for (std::int32_t i = 0; i < COLUMNS; ++i) {
    const std::int32_t left = origin.x + i * (columnWidth + COLUMN_GAP);
    // The column rectangle has zero height; paintColumn reads only its left, right and top.
    height = std::max(height, paintColumn(dc, style, columns[i],
                                          {left, origin.y, left + columnWidth, origin.y}, marks));
  }
  return {COLUMNS * columnWidth + (COLUMNS - 1) * COLUMN_GAP, height};
}

}  // namespace tintery::gallery
