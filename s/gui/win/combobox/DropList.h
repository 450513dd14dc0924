#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "s/gui/drawer/DrawRect.h"
#include "s/gui/native/NativeWindow.h"
#include "s/gui/win/popup/PopupHook.h"

namespace s::gui {
class IDrawContext;
}

namespace s::gui::win::combobox {

// The first row shown when a list of `count` rows, `rows` of them visible,
// opens with `selection` chosen and was last left at `previousTop`: the old
// top while the selection lies less than a page from it (or the selection
// when that is above it); otherwise, with more than three rows visible, the
// selection in the middle. Always within 0 .. count - rows.
std::int32_t scrolledTop(std::int32_t previousTop, std::int32_t selection, std::int32_t rows,
                         std::int32_t count);

// What a drop-down list shows: its rows, drawn by the owner.
class ListRows {
 public:
  virtual ~ListRows() = default;
  virtual std::int32_t rowCount() const = 0;
  // Whether the row can be chosen (not a header or separator).
  virtual bool isChoosable(std::int32_t row) const = 0;
  virtual std::u16string_view rowText(std::int32_t row) const = 0;
  // Paints the row into `area`; `highlighted`: the row the keys or the
  // pointer are on.
  virtual void paintRow(IDrawContext& dc, const drawer::DrawRect& area, std::int32_t row,
                        bool highlighted) = 0;
};

// A list dropped down from a box: an override-redirect pop-up under the box
// (above it when there is no room below, never off the screen) holding the
// pointer and keyboard. A click outside or Escape closes it without a
// choice; a click on a row or Enter chooses. The keys move the highlight
// (Up, Down, Home, End, Page Up, Page Down, a letter to the next row
// starting with it), as does the wheel; at most MAX_ROWS rows show, with a
// scroll bar when there are more.
class DropList final : public popup::PopupHook {
 public:
  static constexpr std::int32_t MAX_ROWS = 30;
  static constexpr std::int32_t SCROLL_BAR_WIDTH = 17;
  static constexpr std::int32_t FRAME = 1;

  explicit DropList(ListRows& rows) : rows_(rows) {}
  ~DropList() override;
  DropList(const DropList&) = delete;
  DropList& operator=(const DropList&) = delete;

  // Shows the list and returns once it has closed: the chosen row, or -1.
  // `anchor` is the box on the screen; the list is `width` wide with rows
  // `rowHeight` high, `selected` highlighted and scrolled from
  // `previousTop`.
  std::int32_t run(native::IUiThread& thread, const native::Rect& anchor, std::int32_t width,
                   std::int32_t rowHeight, std::int32_t selected, std::int32_t previousTop);
  // The first row shown when the list closed.
  std::int32_t top() const { return top_; }
  bool isOpen() const { return window_ != nullptr && !done_; }
  void close() { done_ = true; }
  // While open: the list's window and bounds, the highlighted row.
  native::INativeWindow* window() const { return window_; }
  native::Rect bounds() const { return bounds_; }
  std::int32_t highlighted() const { return highlighted_; }
  std::int32_t visibleRows() const { return visible_; }

 private:
  // The pop-up's steps.
  void paint(IDrawContext& dc) override;
  void dismissed() override { done_ = true; }
  void detached() override {
    window_ = nullptr;
    done_ = true;
  }
  void paintScrollBar(IDrawContext& dc);
  std::int32_t rowAt(std::int32_t screenX, std::int32_t screenY) const;
  bool overScrollBar(std::int32_t screenX, std::int32_t screenY) const;
  // Highlights the row and scrolls it into view.
  void highlight(std::int32_t row);
  void scrollTo(std::int32_t top);
  // DropListInput.cpp
  bool keyDown(const native::NativeMessage& message) override;
  bool wheel(const native::NativeMessage& message) override;
  void pointerMoved(const native::NativeMessage& message) override;
  void pressed(const native::NativeMessage& message) override;
  void released(const native::NativeMessage& message) override;
  void choose(std::int32_t row);
  void repaint();

  ListRows& rows_;
  native::INativeWindow* window_ = nullptr;
  native::Rect bounds_;
  std::int32_t rowHeight_ = 1;
  std::int32_t visible_ = 0;
  std::int32_t top_ = 0;
  std::int32_t highlighted_ = -1;
  std::int32_t chosen_ = -1;
  bool done_ = false;
  // A release chooses only after the pointer moved or pressed in the list.
  bool armed_ = false;
};

}  // namespace s::gui::win::combobox
