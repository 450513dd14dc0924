#pragma once

#include "s/gui/ILayoutManager.h"
#include "s/gui/layout/Layouts.h"
#include "s/thread/Pool.h"

// Layout-manager objects: the built-in flow, column and pile layouts with
// both alignments at the start, no gaps, and no size answer to the container.
namespace s::gui::layout {

class FlowH final : public thread::PooledObject<FlowH, ILayoutManager> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_layout_FlowH";
  FlowH() { clear(); }
  void clear() override {}
  void layout(IComponent* container) override {
    if (container != nullptr) layoutFlow(*container, 0, 0, 0, 0);
  }
};

class Vertical final : public thread::PooledObject<Vertical, ILayoutManager> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_layout_Vertical";
  Vertical() { clear(); }
  void clear() override {}
  void layout(IComponent* container) override {
    if (container != nullptr) layoutColumn(*container, 0, 0, 0);
  }
};

class Pile final : public thread::PooledObject<Pile, ILayoutManager> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_layout_Pile";
  Pile() { clear(); }
  void clear() override {}
  void layout(IComponent* container) override {
    if (container != nullptr) layoutPile(*container, 0, 0);
  }
};

}  // namespace s::gui::layout
