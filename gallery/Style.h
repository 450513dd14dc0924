#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/drawer/DrawRect.h"
#include "s/gui/drawer/ISkin.h"
#include "s/gui/drawer/IText.h"
#include "s/gui/win/Font.h"
#include "s/thread/Pool.h"

namespace tintery::gallery {

using s::gui::drawer::DrawRect;
using s::gui::native::Color;

// What every section paints with: the current skin, three fonts (the
// controls' font, a smaller one for labels, a bold one for titles) and the
// theme's window colours.
class Style {
 public:
  explicit Style(s::gui::drawer::ISkin& skin);

  s::gui::drawer::ISkin& skin() const { return skin_; }
  const s::gui::win::Font& font() const { return *font_; }
  const s::gui::win::Font& smallFont() const { return *small_; }
  const s::gui::win::Font& titleFont() const { return *title_; }

  // The window's client background and frame, and the colour of lines and
  // texts on that background.
  Color background() const;
  Color frame() const;
  Color line() const;

  // Writes a text through the skin's text drawer in one of its colour slots
  // (TextColorSlot).
  void write(s::gui::IDrawContext& dc, const DrawRect& rect, std::u16string_view text,
             const s::gui::win::Font& font, std::int32_t align,
             std::int32_t slot = s::gui::drawer::TEXT_NORMAL) const;

 private:
  s::gui::drawer::ISkin& skin_;
  s::thread::Owned<s::gui::win::Font> font_;
  s::thread::Owned<s::gui::win::Font> small_;
  s::thread::Owned<s::gui::win::Font> title_;
};

}  // namespace tintery::gallery
