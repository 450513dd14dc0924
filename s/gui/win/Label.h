#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "s/gui/ILabel.h"
#include "s/gui/drawer/IText.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/gui/win/control/Listeners.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// A line of text written by the text drawer (the label's own, else the
// skin's); a link label changes its font with its look and opens its
// target when clicked.
class Label final : public thread::PooledObject<Label, Control<ILabel>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_Label";
  // The timer that ends a text shown for a while.
  static constexpr std::int32_t TEMPORARY_TEXT_TIMER = 100;

  Label() { clear(); }
  ~Label() override;
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;

  void clear() override;

  using Control<ILabel>::setText;
  void setText(std::u16string_view text, bool repaint) override;
  void showTextFor(std::u16string_view text, std::int32_t milliseconds) override;
  void setLink(bool on, std::u16string_view target) override;
  bool isLink() const override { return link_; }
  void setAlign(std::int32_t align) override;
  void addClickListener(events::IEventListener* listener) override;
  void removeClickListener(events::IEventListener* listener) override;

  void setDrawer(drawer::IText* drawer, bool owned);
  // The fonts of a link's looks (normal, hover, pressed) and of a disabled
  // label; the normal font is getFont().
  Font& getLinkFont(std::int32_t look);
  Font& getDisabledFont() { return *disabledFont_; }
  std::u16string_view getLinkTarget() const { return target_; }
  bool isShowingTemporaryText() const { return temporary_; }

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;
  bool isMouseTransparent() const override { return !link_; }
  bool tracksPointer() const override { return link_; }
  void released(std::int32_t x, std::int32_t y, bool clicked) override;
  void timer(std::int32_t id) override;
  void skinChanged() override {}
  void nativeCreated() override;

 private:
  drawer::IText* textDrawer() const;
  const Font& paintFont() const;
  void resetLinkFonts();

  mutable control::DrawerChoice<drawer::IText> drawer_;
  Font* disabledFont_ = nullptr;
  Font* linkFonts_[3] = {nullptr, nullptr, nullptr};
  control::ListenerList clickListeners_;
  std::u16string target_;
  std::u16string savedText_;
  std::int32_t savedTextId_ = -1;
  std::int32_t align_ = 0;
  bool link_ = false;
  bool temporary_ = false;
};

}  // namespace s::gui::win
