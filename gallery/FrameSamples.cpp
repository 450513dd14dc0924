/*
 * Painters for the frame and text samples: group box, tab box, text fields, text slots, menu bar,
 * borders and the image drawer. Each one draws into the rectangle it is handed, using the skin's
 * drawers or border and image drawers obtained with obtainOwned for that call. Space is shared out
 * with fixed gaps and integer division, so a rectangle that does not divide evenly leaves a few
 * pixels over.
 */
#include <array>
#include <string_view>

#include "gallery/Samples.h"
#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/IGroupBox.h"
#include "s/gui/drawer/IListBox.h"
#include "s/gui/drawer/IMenu.h"
#include "s/gui/drawer/ITabBox.h"
#include "s/gui/drawer/border/win/Thin.h"
#include "s/gui/drawer/image/win/Basic.h"

namespace tintery::gallery::samples {

namespace {

using namespace s::gui::drawer;
using s::gui::ALIGN_CENTER;
using s::gui::ALIGN_LEFT;
using s::gui::ALIGN_MIDDLE;
using s::gui::ALIGN_TOP;

// Where a field's text goes: in from the frame.
DrawRect fieldText(const DrawRect& field) {
  // Moves in 5 pixels from the left and right and 1 pixel from the top and bottom.
  return field.inset(5, 1, 5, 1);
}

}  // namespace

void groupBox(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  constexpr std::u16string_view TITLE = u"Convert to";
  const s::gui::TextSize title = dc.measureText(TITLE, style.font());
  // The frame's top drops by half the measured title height; a 16-pixel title moves it down 8
  // pixels.
  const DrawRect frame{rect.left, rect.top + title.height / 2, rect.right, rect.bottom};
  style.skin().getGroupBox()->paint(dc, frame, TITLE, style.font(), title.width, title.height,
                                    true);
  // The body text starts 4 pixels below the lower half of the title and sits 10 pixels in from
  // each side.
  style.write(dc, frame.inset(10, title.height / 2 + 4, 10, 6), u"Hue, saturation, brightness",
              style.font(), ALIGN_LEFT | ALIGN_MIDDLE);
}

void tabBox(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  std::array<TabTitle, 3> tabs{TabTitle{u"Hue", {}}, TabTitle{u"Saturation", {}},
                               TabTitle{u"Brightness", {}}};
  ITabBox& drawer = *style.skin().getTabBox();
  // Tab rectangles stay relative to the tab box's corner.
  const std::int32_t row = drawer.measure(dc, tabs, style.font());
  // Index 1 is the second tab, the one the page text below names.
  drawer.paint(dc, rect, tabs, 1, style.font());
  style.write(dc, {rect.left + 10, rect.top + row, rect.right - 10, rect.bottom},
              u"Page of the second tab", style.font(), ALIGN_LEFT | ALIGN_MIDDLE);
}

void textFields(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  constexpr std::int32_t GAP = 10;
  // Two equal fields with GAP between them. For width 300, each field is (300 − 10) / 2 = 145. The
  // read-only field is aligned to the right edge, so an odd leftover pixel widens the gap.
  const std::int32_t width = (rect.width() - GAP) / 2;
  IText& text = *style.skin().getText();
  const DrawRect editable{rect.left, rect.top, rect.left + width, rect.bottom};
  const DrawRect readOnly{rect.right - width, rect.top, rect.right, rect.bottom};
  // The third argument tells the two fields apart: true for the editable one, false for the
  // read-only one.
  text.drawField(dc, editable, true);
  text.draw(dc, fieldText(editable), u"Editable", style.font(), ALIGN_LEFT | ALIGN_MIDDLE,
            TEXT_NORMAL);
  text.drawField(dc, readOnly, false);
  text.draw(dc, fieldText(readOnly), u"Read-only", style.font(), ALIGN_LEFT | ALIGN_MIDDLE,
            TEXT_NORMAL);
}

void texts(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  struct Sample {
    std::u16string_view text;
    std::int32_t slot;
  };
  constexpr Sample SAMPLES[] = {
      {u"Normal", TEXT_NORMAL}, {u"Caption", TEXT_CAPTION}, {u"Dim", TEXT_DIM}};
  constexpr auto count = static_cast<std::int32_t>(std::size(SAMPLES));
  // Three equal slots, one per text slot kind; the remainder of the division is left empty on the
  // right.
  const std::int32_t width = rect.width() / count;
  for (std::int32_t i = 0; i < count; ++i) {
    const DrawRect place{rect.left + i * width, rect.top, rect.left + (i + 1) * width, rect.bottom};
    style.write(dc, place, SAMPLES[i].text, style.font(), ALIGN_LEFT | ALIGN_MIDDLE,
                SAMPLES[i].slot);
  }
}

void menuBar(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  std::array<MenuTitle, 4> titles{MenuTitle{u"File", {}}, MenuTitle{u"View", {}},
                                  MenuTitle{u"Language", {}}, MenuTitle{u"About", {}}};
  IMenu& menu = *style.skin().getMenu();
  // A bar takes the drawer's fonts when the drawer is handed to it.
  auto font = s::thread::obtainOwned<s::gui::win::Font>();
  auto hoverFont = s::thread::obtainOwned<s::gui::win::Font>();
  // Fills both pool-obtained fonts from the menu drawer; they are then used both to measure and to
  // paint the bar.
  menu.copyFontsTo(*font, *hoverFont);
  constexpr std::int32_t MARGIN_H = 6;
  constexpr std::int32_t MARGIN_V = 3;
  const MenuBarSizes sizes = menu.measure(dc, titles, *font, MARGIN_H, MARGIN_V, false);
  MenuBarLook look;
  look.titles = titles;
  look.font = font.get();
  look.hoverFont = hoverFont.get();
  look.horizontalMargin = MARGIN_H;
  look.verticalMargin = MARGIN_V;
  // Marks the title at index 1, "View", as hot.
  look.hot = 1;
  // The bar is only as tall as the measured minimum; the rest of rect shows the content under the
  // menu.
  const DrawRect bar{rect.left, rect.top, rect.right, rect.top + sizes.minHeight};
  menu.paint(dc, bar, look);
  // The window's content right under the bar, parted from it by a line.
  auto under = s::thread::obtainOwned<border::win::UnderWindowMenu>();
  under->setColor(0, style.line());
  under->paint(dc, {rect.left, bar.bottom, rect.right, rect.bottom});
}

void borders(IDrawContext& dc, const Style& style, const DrawRect& rect) {
  constexpr std::int32_t GAP = 8;
  // Every sample after the window one is a square as wide as rect is tall; the window sample is
  // 1.5 times that, so 42 pixels for a height of 28.
  const std::int32_t side = rect.height();
  std::int32_t x = rect.left;
  auto next = [&](std::int32_t width) {
    const DrawRect place{x, rect.top, x + width, rect.bottom};
    // Each call returns the next slot and moves x past it and GAP, so the borders line up left to
    // right.
    x += width + GAP;
    return place;
  };
  // The skinned window's look in small.
  style.skin().getWindow()->paint(dc, next(side * 3 / 2));
  auto outline = s::thread::obtainOwned<border::win::Thin>();
  for (std::int32_t kind : {OUTLINE_NORMAL, OUTLINE_HOVER, OUTLINE_PRESSED, OUTLINE_FLAT})
    outline->drawOutline(dc, next(side), kind, 1, style.line());
  // The same normal outline again, with 2 in place of the 1 used above.
  outline->drawOutline(dc, next(side), OUTLINE_NORMAL, 2, style.line());
  auto plain = s::thread::obtainOwned<border::win::Plain>();
  plain->setColor(0, style.line());
  plain->paint(dc, next(side));
}

void image(IDrawContext& dc, const Style& style, const DrawRect& rect,
           s::image::IBufferedImage& picture) {
  auto drawer = s::thread::obtainOwned<image::win::Basic>();
  // The area around a picture takes the list box's background colour.
  drawer->setColor(image::win::IMAGE_BACKGROUND,
                   style.skin().getListBox()->getColor(LIST_BACKGROUND));
  drawer->setFramed(true);
  drawer->setColor(image::win::IMAGE_FRAME, style.line());
  constexpr std::int32_t GAP = 10;
  // Three equal widths with two gaps; for width 300, each is (300 − 20) / 3 = 93.
  const std::int32_t width = (rect.width() - 2 * GAP) / 3;
  const auto fits = {FIT_CENTER, FIT_SHRINK, FIT_STRETCH};
  std::int32_t x = rect.left;
  for (std::int32_t fit : fits) {
    // The same picture is drawn three times, once per fit mode.
    drawer->paint(dc, {x, rect.top, x + width, rect.bottom}, &picture, fit);
    x += width + GAP;
  }
}

}  // namespace tintery::gallery::samples
