#pragma once

#include <cstdint>
#include <vector>

#include "s/gui/drawer/IMenu.h"
#include "s/gui/native/NativeWindow.h"
#include "s/gui/win/popup/PopupHook.h"

namespace s::gui {
class IDrawContext;
}
namespace s::gui::win {
class PopupMenu;
}

namespace s::gui::win::popupmenu {

class MenuChain;

// One pop-up window of a menu chain: the entries of one menu in rows,
// measured and painted by the menu's drawer. It follows the pointer (the
// hot row; a sub-menu opens after the pointer rests on its entry), chooses
// on a button let go over an item, and takes the keys while it is the top
// of the chain (MenuKeys.cpp).
class MenuLevel final : public popup::PopupHook {
 public:
  // The frame's width around the rows.
  static constexpr std::int32_t FRAME = 1;
  // The window's timer that opens or closes a sub-menu after the pointer
  // rested.
  static constexpr std::int32_t HOVER_TIMER = 1;

  MenuLevel(MenuChain& chain, PopupMenu& menu, std::int32_t depth);
  ~MenuLevel() override;
  MenuLevel(const MenuLevel&) = delete;
  MenuLevel& operator=(const MenuLevel&) = delete;

  // Measures the rows; the size the window needs.
  void measure();
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  // The top of row `row` in the window.
  std::int32_t rowTop(std::int32_t row) const;
  // Creates the window at `bounds` on the screen, shows it and captures;
  // false when the capture was refused.
  bool show(const native::Rect& bounds);
  // Lets go of the capture and destroys the window.
  void close();

  native::INativeWindow* window() const { return window_; }
  native::Rect bounds() const { return bounds_; }
  PopupMenu& menu() const { return menu_; }
  std::int32_t hot() const { return hot_; }
  void setHot(std::int32_t row);

 private:
  // The pop-up's steps.
  void paint(IDrawContext& dc) override;
  bool pointerLeft() override;
  bool otherButton(const native::NativeMessage& message) override;
  bool timer(std::int32_t id) override;
  void dismissed() override;
  void detached() override;
  drawer::MenuItemLook lookOf(std::int32_t row) const;
  // The row under a screen point, or -1 (also outside the window).
  std::int32_t rowAt(std::int32_t screenX, std::int32_t screenY) const;
  bool inside(std::int32_t screenX, std::int32_t screenY) const;
  void pointerMoved(const native::NativeMessage& message) override;
  void pressed(const native::NativeMessage& message) override;
  void released(const native::NativeMessage& message) override;
  void hoverElapsed();
  bool isSubMenuRow(std::int32_t row) const;
  bool isSelectable(std::int32_t row) const;
  std::int32_t rowCount() const;
  // Acts on a row the keys or the pointer picked: opens its sub-menu, or
  // chooses its command.
  void activate(std::int32_t row, bool byKeys);
  // MenuKeys.cpp
  bool keyDown(const native::NativeMessage& message) override;

  MenuChain& chain_;
  PopupMenu& menu_;
  const std::int32_t depth_;
  native::INativeWindow* window_ = nullptr;
  native::Rect bounds_;
  std::vector<std::int32_t> rowHeights_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t hot_ = -1;
};

}  // namespace s::gui::win::popupmenu
