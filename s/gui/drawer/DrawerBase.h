#pragma once

#include <array>
#include <cstdint>

#include "s/gui/drawer/IDrawer.h"
#include "s/thread/Pool.h"

namespace s::gui::drawer {

// The pooled base of a drawer T with N colour slots behind its interface.
template <class T, class Interface, std::int32_t N>
class ColoredDrawer : public thread::PooledObject<T, Interface> {
 public:
  static constexpr std::int32_t COLOR_SLOTS = N;

  std::int32_t getColorCount() const override { return N; }
  Color getColor(std::int32_t slot) const override {
    return slot >= 0 && slot < N ? colors_[slot] : 0;
  }
  void setColor(std::int32_t slot, Color color) override {
    if (slot >= 0 && slot < N) colors_[slot] = color;
  }
  IText* getTextDrawer() const override { return nullptr; }

 protected:
  std::array<Color, N> colors_{};
};

}  // namespace s::gui::drawer
