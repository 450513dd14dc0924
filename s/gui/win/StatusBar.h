/*
 * Declares a pooled status bar built on the composite control. It keeps one content component, an
 * optional grip Button it creates itself, a fixed height and a drawer choice that falls back to
 * the skin's drawer.
 */
#pragma once

#include <cstdint>

#include "s/gui/IStatusBar.h"
#include "s/gui/drawer/IStatusBar.h"
#include "s/gui/win/Button.h"
#include "s/gui/win/control/Composite.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

class StatusBar final : public thread::PooledObject<StatusBar, control::Composite<IStatusBar>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_StatusBar";

  // The constructor and destructor both call clear, so a new bar and one being torn down share a
  // single reset path.
  StatusBar() { clear(); }
  ~StatusBar() override { clear(); }
  StatusBar(const StatusBar&) = delete;
  StatusBar& operator=(const StatusBar&) = delete;

  void clear() override;
  void setContent(IComponent* content, bool relayout) override;
  IComponent* getContent() const override { return content_; }
  void setResizer(bool on) override;
  bool hasResizer() const override { return grip_ != nullptr; }
  void setFixedHeight(std::int32_t height) override;
  void setDrawer(drawer::IStatusBar* drawer, bool owned);
  Button* getGrip() const { return grip_; }

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;
  void layoutParts() override;

 private:
  mutable control::DrawerChoice<drawer::IStatusBar> drawer_;
  IComponent* content_ = nullptr;
  // Set by setResizer(true) from Button's pool; null means no grip.
  Button* grip_ = nullptr;
  // -1: the height comes from measure.
  std::int32_t fixedHeight_ = -1;
};

}  // namespace s::gui::win
