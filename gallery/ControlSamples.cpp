/*
 * Paints fixed samples of skin controls into rectangles the caller chooses. They cover check boxes
 * and radio buttons in four looks, two combos, three sliders, a counter, a scroll bar, a headed
 * file list with its own scroll bar, and a status bar. Each function fills a look for one of the
 * skin's drawers and paints it. Only list reports anything back, by recording two row rectangles
 * in the landmarks.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "gallery/Samples.h"
#include "s/gui/drawer/ICheckBox.h"
#include "s/gui/drawer/ICombo.h"
#include "s/gui/drawer/ICounter.h"
#include "s/gui/drawer/IListBox.h"
#include "s/gui/drawer/IListHeader.h"
#include "s/gui/drawer/IRadioButton.h"
#include "s/gui/drawer/IScrollBar.h"
#include "s/gui/drawer/ISlider.h"
#include "s/gui/drawer/IStatusBar.h"

namespace tintery::gallery::samples {

namespace {

using namespace s::gui::drawer;

// One look shared by the check-box and radio-button rows. Hover and disabled are both shown
// checked so the mark stays visible in them.
struct CheckSample {
  std::u16string_view text;
  bool checked;
  bool enabled;
  std::int32_t state;
};

constexpr CheckSample CHECK_SAMPLES[] = {
    {u"Off", false, true, LOOK_NORMAL},
    {u"On", true, true, LOOK_NORMAL},
    {u"Hover", true, true, LOOK_HOVER},
    {u"Disabled", true, false, LOOK_NORMAL},
};

// The looks side by side, each as wide as its mark and text.
template <class Drawer>
void checks(IDrawContext& dc, const Style& style, const DrawRect& rect, Drawer& drawer) {
  constexpr std::int32_t MARK_AND_GAP = 17;
  constexpr std::int32_t GAP = 10;
  std::int32_t x = rect.left;
  // Samples sit left to right, each as wide as the mark gap plus its measured text, then a 10 px
  // gap.
  for (const CheckSample& sample : CHECK_SAMPLES) {
    CheckLook look;
    look.text = sample.text;
    look.font = &style.font();
    look.checked = sample.checked;
    look.enabled = sample.enabled;
    look.state = sample.state;
    const std::int32_t width = MARK_AND_GAP + dc.measureText(sample.text, style.font()).width;
    // The right edge is capped at rect.right, while x itself is not checked against it.
    drawer.paint(dc, {x, rect.top, std::min(x + width, rect.right), rect.bottom}, look);
    x += width + GAP;
  }
}

// Every slider sample runs from 0 to 100, and only the position differs between callers.
SliderLook sliderAt(std::int32_t position) {
  SliderLook look;
  look.minimum = 0;
  look.maximum = 100;
  look.position = position;
  return look;
}

}  // namespace

void checkBoxes(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  checks(dc, style, rect, *style.skin().getCheckBox());
}

void radioButtons(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  checks(dc, style, rect, *style.skin().getRadioButton());
}

void combos(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  constexpr std::int32_t GAP = 10;
  // For example, a 210 px rect gives two 100 px combos. The right combo is aligned to rect.right,
  // so an odd leftover pixel widens the gap.
  const std::int32_t width = (rect.width() - GAP) / 2;
  ComboLook look;
  look.font = &style.font();
  look.text = u"Hue";
  style.skin().getCombo()->paint(dc, {rect.left, rect.top, rect.left + width, rect.bottom}, look);
  look.text = u"Saturation";
  // The same look is reused, so the disabled combo differs from the first only in text and
  // enabled.
  look.enabled = false;
  style.skin().getCombo()->paint(dc, {rect.right - width, rect.top, rect.right, rect.bottom}, look);
}

void slider(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  style.skin().getSlider()->paint(dc, rect, sliderAt(35));
}

void limitSlider(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  SliderLook look = sliderAt(40);
  // The limit of 75 sits above the position of 40, so both marks are shown apart.
  look.limitMode = true;
  look.limit = 75;
  style.skin().getSlider()->paint(dc, rect, look);
}

void disabledSlider(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  SliderLook look = sliderAt(60);
  look.enabled = false;
  style.skin().getSlider()->paint(dc, rect, look);
}

void counter(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  style.skin().getCounter()->paint(dc, rect, 0, 100, 62);
}

void scrollBar(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  ScrollLook look;
  look.vertical = false;
  look.maximum = 100;
  look.page = 30;
  look.position = 25;
  // The hover state is set so the sample shows the scroll bar's hover look rather than its normal
  // one.
  look.state = LOOK_HOVER;
  style.skin().getScrollBar()->paint(dc, rect, look);
}

void list(IDrawContext& dc, const Style& style, const DrawRect& rect, Landmarks& marks) {
  constexpr std::int32_t HEADER = 20;
  constexpr std::int32_t ROW = 18;
  constexpr std::int32_t BAR = 16;
  constexpr std::int32_t SELECTED = 2;
  constexpr std::array<std::u16string_view, 6> FILES = {
      u"sunset.jpg", u"harbour.png", u"leaf.gif", u"icon.ico", u"scan.bmp", u"portrait.jpg"};
  // The table stops BAR px short of the right edge, leaving that strip to the vertical scroll bar
  // painted last.
  const DrawRect table{rect.left, rect.top, rect.right - BAR, rect.bottom};
  // Name takes two thirds of the table; for example, a 300 px table splits at 200 px.
  const std::int32_t split = table.left + table.width() * 2 / 3;
  IListHeader& header = *style.skin().getListHeader();
  header.paintColumn(dc, {table.left, table.top, split, table.top + HEADER}, u"Name", style.font(),
                     LOOK_NORMAL, SORT_UP);
  header.paintColumn(dc, {split, table.top, table.right, table.top + HEADER}, u"Size", style.font(),
                     LOOK_HOVER, SORT_NONE);

  IListBox& box = *style.skin().getListBox();
  const DrawRect body{table.left, table.top + HEADER, table.right, table.bottom};
  box.paintBackground(dc, body);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(FILES.size()); ++i) {
    // Rows start one pixel inside the body. The loop stops at the first row that would cross the
    // bottom border, so a short rect shows fewer files.
    const std::int32_t top = body.top + 1 + i * ROW;
    if (top + ROW > body.bottom - 1) break;
    const DrawRect row{body.left + 1, top, body.right - 1, top + ROW};
    box.paintItem(dc, row, FILES[static_cast<std::size_t>(i)], style.font(), i, i == SELECTED,
                  i == SELECTED);
    // Both landmarks are set only if enough rows fit: at least two for alternateRow and three for
    // selectedRow. Otherwise the marks keep whatever they held.
    if (i == 1) marks.alternateRow = row;
    if (i == SELECTED) marks.selectedRow = row;
  }

  ScrollLook look;
  look.maximum = 20;
  look.page = 6;
  look.position = 0;
  // The list's scroll bar spans the header and body heights in the strip left beside the table.
  style.skin().getScrollBar()->paint(dc, {table.right, table.top, rect.right, rect.bottom}, look);
}

void statusBar(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  IStatusBar& bar = *style.skin().getStatusBar();
  bar.paint(dc, rect);
  bar.paintGrip(dc, rect);
  // The text is inset 6 px on the left and 20 px on the right, keeping it clear of the bar's right
  // end.
  style.write(dc, rect.inset(6, 1, 20, 0), u"Ready", style.font(),
              s::gui::ALIGN_LEFT | s::gui::ALIGN_MIDDLE);
}

}  // namespace tintery::gallery::samples
