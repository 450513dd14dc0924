/*
 * A progress bar keeps a minimum, a maximum and a position. It passes them to the counter drawer
 * on every paint; DrawerChoice picks an explicitly set drawer or the skin's. Setters called off
 * the window's thread re-run themselves there through handedToWindowThread and return, so the
 * fields are written only on that thread.
 */
#pragma once

#include <cstdint>

#include "s/gui/IRangeControls.h"
#include "s/gui/drawer/ICounter.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// A progress bar painted by the counter drawer. Any thread may set it: the
// change is carried out on the window's thread.
class ProgressBar final : public thread::PooledObject<ProgressBar, Control<IProgressBar>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_ProgressBar";

  ProgressBar() { clear(); }
  ~ProgressBar() override { clear(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Restores 0..100 at position 0 and drops any set drawer, so a reused bar starts fresh.
  void clear() override {
    Control::clear();
    drawer_.reset();
    minimum_ = 0;
    maximum_ = 100;
    position_ = 0;
  }

  // Repaints on every call, even when the range is unchanged.
  void setRange(std::int32_t minimum, std::int32_t maximum) override {
    if (handedToWindowThread([&] { setRange(minimum, maximum); })) return;
    minimum_ = minimum;
    maximum_ = maximum;
    repaint();
  }
  void setPosition(std::int32_t position) override {
    if (handedToWindowThread([&] { setPosition(position); })) return;
    // Skips the repaint for an unchanged position, so frequent identical updates cost nothing.
    if (position == position_) return;
    position_ = position;
    repaint();
  }
  std::int32_t getPosition() const override { return position_; }
  std::int32_t getMinimum() const override { return minimum_; }
  std::int32_t getMaximum() const override { return maximum_; }
  void setDrawer(drawer::ICounter* drawer, bool owned) {
    drawer_.set(drawer, owned);
    repaint();
  }

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override {
    paintBackground(dc);
    if (drawer::ICounter* drawer = drawer_.get(skin())) {
      drawer->paint(dc, client, minimum_, maximum_, position_);
    }
  }
  // The height is fixed; only the width varies between the minimum and the preferred size.
  TextSize measure(IDrawContext&, TextSize& minimum) const override {
    minimum = {MIN_WIDTH, HEIGHT};
    return {PREFERRED_WIDTH, HEIGHT};
  }

 private:
  static constexpr std::int32_t MIN_WIDTH = 20;
  static constexpr std::int32_t PREFERRED_WIDTH = 100;
  static constexpr std::int32_t HEIGHT = 14;

  mutable control::DrawerChoice<drawer::ICounter> drawer_;
  std::int32_t minimum_ = 0;
  std::int32_t maximum_ = 100;
  std::int32_t position_ = 0;
};

}  // namespace s::gui::win
