#pragma once

#include <cstdint>

#include "s/gui/ITextControl.h"
#include "s/gui/win/Control.h"
#include "s/thread/Pool.h"

namespace s::gui::win::control {

// The sign of a message box's kind: a blue "i" for information, a yellow
// triangle with "!" for a warning, a red disc with "×" for an error.
class MessageIcon final : public thread::PooledObject<MessageIcon, Control<ITextControl>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_control_MessageIcon";
  static constexpr std::int32_t SIZE = 32;

  MessageIcon() { clear(); }
  ~MessageIcon() override { clear(); }
  MessageIcon(const MessageIcon&) = delete;
  MessageIcon& operator=(const MessageIcon&) = delete;

  void clear() override {
    Control::clear();
    kind_ = 0;
    setTransparent(false);
  }
  void setKind(std::int32_t kind) {
    kind_ = kind;
    repaint();
  }
  std::int32_t getKind() const { return kind_; }

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext&, TextSize& minimum) const override {
    minimum = {SIZE, SIZE};
    return minimum;
  }

 private:
  std::int32_t kind_ = 0;
};

}  // namespace s::gui::win::control
