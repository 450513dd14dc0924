#include "gallery/Style.h"

#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/window/win/Thin.h"

namespace tintery::gallery {

using s::gui::drawer::TEXT_CAPTION;
using s::gui::drawer::TEXT_LINE;
using s::gui::drawer::TEXT_NORMAL;
using s::gui::drawer::window::win::WINDOW_BACKGROUND;
using s::gui::drawer::window::win::WINDOW_FRAME;

Style::Style(s::gui::drawer::ISkin& skin)
    : skin_(skin),
      font_(s::thread::obtainOwned<s::gui::win::Font>()),
      small_(s::thread::obtainOwned<s::gui::win::Font>()),
      title_(s::thread::obtainOwned<s::gui::win::Font>()) {
  // The controls' font is the dialog face at its default size; texts take
  // the text drawer's colours, so the fonts' own colour is the theme's text.
  const Color text = skin.getText()->getColor(TEXT_NORMAL);
  font_->setTextColor(text);
  small_->setHeight(-11);
  small_->setTextColor(text);
  title_->setBold(true);
  title_->setTextColor(skin.getText()->getColor(TEXT_CAPTION));
}

Color Style::background() const {
  return skin_.getWindow()->getColor(WINDOW_BACKGROUND);
}
Color Style::frame() const {
  return skin_.getWindow()->getColor(WINDOW_FRAME);
}
Color Style::line() const {
  return skin_.getText()->getColor(TEXT_LINE);
}

void Style::write(s::gui::IDrawContext& dc, const DrawRect& rect, std::u16string_view text,
                  const s::gui::win::Font& font, std::int32_t align, std::int32_t slot) const {
  skin_.getText()->draw(dc, rect, text, font, align, slot);
}

}  // namespace tintery::gallery
