#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/IContainer.h"
#include "s/gui/ILayoutManager.h"
#include "s/gui/native/NativeWindow.h"
#include "s/str/StrArray.h"

namespace s::gui {

// A container that lays its children out in a row, a column, a wrapping row
// (flow) or a pile, or through a layout manager. Its message hooks
// (IMessageHook) route drops, the wheel, clicks, hovering and painting.
class IBox : public IContainer, public native::IMessageHook {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IBox";

  // Layout kinds.
  static constexpr std::int32_t ROW = 0;
  static constexpr std::int32_t COLUMN = 1;
  static constexpr std::int32_t FLOW = 2;
  static constexpr std::int32_t PILE = 3;
  // Alignments: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 middle, 2 bottom.
  static constexpr std::int32_t ALIGN_START = 0;
  static constexpr std::int32_t ALIGN_CENTER = 1;
  static constexpr std::int32_t ALIGN_END = 2;

  virtual void doLayout() = 0;
  // The custom layout manager, or the one process-wide FlowH.
  virtual ILayoutManager* getLayoutManager() const = 0;
  // Not owned; null returns to the built-in layout.
  virtual void setLayoutManager(ILayoutManager* manager) = 0;
  virtual void setHorizontalGap(std::int32_t gap) = 0;
  virtual void setVerticalGap(std::int32_t gap) = 0;
  virtual void setLeftInset(std::int32_t inset) = 0;
  virtual void setRightInset(std::int32_t inset) = 0;
  virtual void setTopInset(std::int32_t inset) = 0;
  virtual void setBottomInset(std::int32_t inset) = 0;
  virtual void setHorizontalInsets(std::int32_t left, std::int32_t right) = 0;
  virtual void setVerticalInsets(std::int32_t top, std::int32_t bottom) = 0;
  virtual void setInsets(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) = 0;
  virtual void alignTop() = 0;
  virtual void alignMiddle() = 0;
  virtual void alignBottom() = 0;
  virtual void alignLeft() = 0;
  virtual void alignCenter() = 0;
  virtual void alignRight() = 0;
  virtual std::int32_t getLayoutKind() const = 0;
  virtual void useRowLayout() = 0;
  virtual void useColumnLayout() = 0;
  virtual void useFlowLayout() = 0;
  virtual void usePileLayout() = 0;
  // Both percents 100.
  virtual void fillParent() = 0;
  // A percent of the parent's client size (-1: not used); clears the fixed size.
  virtual void setWidthPercent(std::int32_t percent, bool relayout) = 0;
  virtual void setHeightPercent(std::int32_t percent, bool relayout) = 0;
  // A fixed outer size (-1: not used); clears the percent.
  virtual void setFixedWidth(std::int32_t width, bool relayout) = 0;
  virtual void setFixedHeight(std::int32_t height, bool relayout) = 0;
  // The least outer minimum width (-1: not used).
  virtual void setMinWidthFloor(std::int32_t width) = 0;
  virtual void setAcceptFiles(bool on) = 0;
  virtual void addDropListener(events::IEventListener* listener) = 0;
  // The paths of the last drop. Written and read on the box's window thread
  // only (the drop listeners run there), so no lock guards them.
  virtual const str::StrArray* getDroppedFiles() const = 0;
  virtual void setAcceptUrls(bool on) = 0;
  virtual void addUrlListener(events::IEventListener* listener) = 0;
  virtual std::u16string_view getDroppedUrl() const = 0;
  virtual void addWheelListener(events::IEventListener* listener) = 0;
  // Signed lines of the last wheel turn, negative towards the user.
  virtual std::int32_t getWheelLines() const = 0;
  virtual void setCollapsedWidth(bool on) = 0;
  virtual void setCollapsedHeight(bool on) = 0;
  // The object that decorates the box when it paints; recycled with the box
  // when `owned`.
  virtual void setDecorator(base::IObject* decorator, bool owned) = 0;
  virtual void addLayoutListener(events::IEventListener* listener) = 0;
  virtual void showOnly(std::int32_t index) = 0;
  virtual void showPage(std::int32_t index) = 0;
  virtual void addMoveListener(events::IEventListener* listener) = 0;
  // On: the box lets the pointer through to its parent and does not hover.
  virtual void setMousePassThrough(bool on) = 0;
  // The colour the box paints its background with; no repaint.
  virtual void setPaintColor(std::int32_t r, std::int32_t g, std::int32_t b) = 0;
  // While frozen, setVisible is ignored.
  virtual void freezeVisibility(bool frozen) = 0;
  // Also turns mouse pass-through off.
  virtual void addClickListener(events::IEventListener* listener) = 0;
};

}  // namespace s::gui
