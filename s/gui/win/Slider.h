#pragma once

#include <cstdint>

#include "s/gui/IRangeControls.h"
#include "s/gui/drawer/ISlider.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/gui/win/control/Listeners.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// A slider painted by the slider drawer: a 10-pixel thumb at
// (width − 10) × position ÷ (maximum − minimum), and in limit mode the limit
// marker likewise. The thumb (or, in limit mode, the part pressed) follows
// the pointer while the left button is held; keys and the wheel move it.
class Slider final : public thread::PooledObject<Slider, Control<ISlider>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_Slider";

  Slider() { clear(); }
  ~Slider() override { clear(); }
  Slider(const Slider&) = delete;
  Slider& operator=(const Slider&) = delete;

  void clear() override;

  void setRange(std::int32_t minimum, std::int32_t maximum) override;
  std::int32_t getMinimum() const override { return minimum_; }
  std::int32_t getMaximum() const override { return maximum_; }
  std::int32_t getPosition() const override { return position_; }
  void setPosition(std::int32_t position) override;
  void setTicks(std::int32_t n) override;
  void showTicks(bool on) override;
  void setThumbLength(std::int32_t length) override;
  void setLimitMode(bool on) override;
  std::int32_t getLimit() const override { return limit_; }
  void setLimit(std::int32_t limit) override;
  void setMarkColor(std::int32_t r, std::int32_t g, std::int32_t b) override;
  void addPositionListener(events::IEventListener* l) override {
    control::addListener(listeners_, l);
  }
  void removePositionListener(events::IEventListener* l) override {
    control::removeListener(listeners_, l);
  }

  void setDrawer(drawer::ISlider* drawer, bool owned);
  bool isLimitMode() const { return limitMode_; }
  std::int32_t getPageSize() const { return page_; }
  std::int32_t getLineSize() const { return line_; }
  // Left edge of the 10-pixel part standing for `value` (client coordinates).
  std::int32_t partX(std::int32_t value) const;

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;
  bool isMouseTransparent() const override { return false; }
  void pressed(std::int32_t x, std::int32_t y) override;
  void dragged(std::int32_t x, std::int32_t y) override;
  void released(std::int32_t, std::int32_t, bool) override { dragging_ = DRAG_NONE; }
  bool keyDown(const native::NativeMessage& message) override;
  bool wheel(const native::NativeMessage& message) override;

 private:
  enum Drag : std::int32_t { DRAG_NONE, DRAG_POSITION, DRAG_LIMIT };

  drawer::SliderLook sliderLook() const;
  // The value under the pointer at client x.
  std::int32_t valueAt(std::int32_t x) const;
  // Moves the position as the user does: listeners hear of a real change.
  void userMove(std::int32_t position);
  void userMoveLimit(std::int32_t limit);

  mutable control::DrawerChoice<drawer::ISlider> drawer_;
  control::ListenerList listeners_;
  std::int32_t minimum_ = 0;
  std::int32_t maximum_ = 100;
  std::int32_t position_ = 0;
  std::int32_t limit_ = 0;
  std::int32_t ticks_ = 1;
  std::int32_t page_ = 10;
  std::int32_t line_ = 1;
  std::int32_t thumbLength_ = 0;
  native::Color markColor_ = 0;
  Drag dragging_ = DRAG_NONE;
  bool limitMode_ = false;
  bool showTicks_ = false;
};

}  // namespace s::gui::win
