#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "s/col/_array/ArrayP.h"
#include "s/gui/IBox.h"
#include "s/gui/win/Component.h"
#include "s/gui/win/UrlDropTarget.h"
#include "s/str/StrArray.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// The toolkit's container: lays its children out (row, column, flow, pile or
// a layout manager), reports the sizes they need, and routes the messages of
// its native window (drops, wheel, clicks, hovering, painting) to listeners.
// The child list does not own the children.
class Box final : public thread::PooledObject<Box, Component<IBox>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_Box";

  // Private messages of the toolkit.
  static constexpr std::int32_t CREATE_CHILD_MESSAGE = 32770;  // attach `component`
  static constexpr std::int32_t DETACH_MESSAGE = 1039;         // let go of the native window
  static constexpr std::int32_t URL_DROPPED_MESSAGE = 1046;    // `text`: the dropped URL

  Box() { clear(); }
  ~Box() override { clear(); }
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

  void clear() override;

  // IEventListener: a box ignores the events sent to it, except its URL
  // drop target's word that a URL came (URL_RECEIVED), which becomes the
  // box's URL event.
  void onEvent(base::IObject* source, std::int32_t code) override;

  // IComponent.
  void setClientWidth(std::int32_t width) override;
  void setClientHeight(std::int32_t height) override;
  std::int32_t getMinWidth() const override;
  std::int32_t getMinHeight() const override;
  std::int32_t getMinClientWidth() const override;
  std::int32_t getMinClientHeight() const override;
  std::int32_t getPreferredWidth() const override;
  std::int32_t getPreferredHeight() const override;
  std::int32_t getPreferredClientWidth() const override;
  std::int32_t getPreferredClientHeight() const override;
  void add(IComponent* child) override;
  void insert(IComponent* child, std::int32_t index) override;
  void remove(IComponent* child) override;
  bool isContainer() const override { return true; }
  void invalidateLayout() override { doLayout(); }
  std::int32_t getChildCount() const override { return children_.getLength(); }
  IComponent* getChild(std::int32_t index) const override;
  const col::_array::ArrayP* getChildren() const override { return &children_; }
  void suspendLayout() override;
  void resumeLayout() override;

  // IBox.
  void doLayout() override;
  ILayoutManager* getLayoutManager() const override;
  void setLayoutManager(ILayoutManager* manager) override { manager_ = manager; }
  void setHorizontalGap(std::int32_t gap) override { horizontalGap_ = gap; }
  void setVerticalGap(std::int32_t gap) override { verticalGap_ = gap; }
  void setLeftInset(std::int32_t inset) override;
  void setRightInset(std::int32_t inset) override;
  void setTopInset(std::int32_t inset) override;
  void setBottomInset(std::int32_t inset) override;
  void setHorizontalInsets(std::int32_t left, std::int32_t right) override;
  void setVerticalInsets(std::int32_t top, std::int32_t bottom) override;
  void setInsets(std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) override;
  void alignTop() override { verticalAlign_ = ALIGN_START; }
  void alignMiddle() override { verticalAlign_ = ALIGN_CENTER; }
  void alignBottom() override { verticalAlign_ = ALIGN_END; }
  void alignLeft() override { horizontalAlign_ = ALIGN_START; }
  void alignCenter() override { horizontalAlign_ = ALIGN_CENTER; }
  void alignRight() override { horizontalAlign_ = ALIGN_END; }
  std::int32_t getLayoutKind() const override { return kind_; }
  void useRowLayout() override { kind_ = ROW; }
  void useColumnLayout() override { kind_ = COLUMN; }
  void useFlowLayout() override { kind_ = FLOW; }
  void usePileLayout() override { kind_ = PILE; }
  void fillParent() override;
  void setWidthPercent(std::int32_t percent, bool relayout) override;
  void setHeightPercent(std::int32_t percent, bool relayout) override;
  void setFixedWidth(std::int32_t width, bool relayout) override;
  void setFixedHeight(std::int32_t height, bool relayout) override;
  void setMinWidthFloor(std::int32_t width) override { minWidthFloor_ = width; }
  void setAcceptFiles(bool on) override;
  void addDropListener(events::IEventListener* listener) override;
  const str::StrArray* getDroppedFiles() const override { return &droppedFiles_; }
  // How many entries of the last drop named no local file.
  std::int32_t getDroppedOtherCount() const { return droppedOthers_; }
  void setAcceptUrls(bool on) override;
  void addUrlListener(events::IEventListener* listener) override;
  std::u16string_view getDroppedUrl() const override { return droppedUrl_; }
  void addWheelListener(events::IEventListener* listener) override;
  std::int32_t getWheelLines() const override { return wheelLines_; }
  void setCollapsedWidth(bool on) override { collapsedWidth_ = on; }
  void setCollapsedHeight(bool on) override { collapsedHeight_ = on; }
  void setDecorator(base::IObject* decorator, bool owned) override;
  void addLayoutListener(events::IEventListener* listener) override;
  void showOnly(std::int32_t index) override;
  void showPage(std::int32_t index) override;
  void addMoveListener(events::IEventListener* listener) override;
  void setMousePassThrough(bool on) override { mousePassThrough_ = on; }
  void setPaintColor(std::int32_t r, std::int32_t g, std::int32_t b) override;
  void freezeVisibility(bool frozen) override { visibilityFrozen_ = frozen; }
  void addClickListener(events::IEventListener* listener) override;
  bool beforeDefault(native::NativeMessage& message) override;
  void afterDefault(native::NativeMessage& message) override;

  // Not part of the box's interface: what tests and the skins read back.
  base::IObject* getDecorator() const { return decorator_; }
  // Present while URL dropping is on.
  const UrlDropTarget* getUrlDropTarget() const { return urlDropTarget_; }
  bool isHovered() const { return hover_; }
  std::int32_t getLeftInset() const { return leftInset_; }
  std::int32_t getTopInset() const { return topInset_; }
  std::int32_t getRightInset() const { return rightInset_; }
  std::int32_t getBottomInset() const { return bottomInset_; }

 protected:
  std::int32_t insetsH() const override { return leftInset_ + rightInset_; }
  std::int32_t insetsV() const override { return topInset_ + bottomInset_; }
  native::IMessageHook* messageHook() override { return this; }
  void moved() override;
  void nativeCreated() override;
  bool visibilityFrozen() const override { return visibilityFrozen_; }
  void destroyNative() override;

 private:
  using Listeners = std::vector<events::IEventListener*>;

  void tell(const Listeners& listeners, std::int32_t code);
  // Asks the parent to lay out again; twice for a flow box, whose height
  // depends on the width the parent's layout gives it.
  void relayoutParent();
  void relayoutWithParent();
  void applyInsetOffsets();
  void attachChild(IComponent* child);
  void detachChildrenNatives();
  bool filesDropped(const native::NativeMessage& message);
  // A URL drop, from the native layer or as the private message: taken
  // through the URL drop target while URL dropping is on.
  bool urlDropped(const native::NativeMessage& message);
  // The native window goes away without the box: the box and its children
  // let go of their windows, keeping the tree.
  void detached();
  void mouseMoved(const native::NativeMessage& message);
  bool passToWindow(native::NativeMessage& message);
  bool wheelTurned(native::NativeMessage& message);
  void paint(const native::NativeMessage& message);

  std::int32_t kind_;
  std::int32_t horizontalAlign_;
  std::int32_t verticalAlign_;
  std::int32_t horizontalGap_;
  std::int32_t verticalGap_;
  ILayoutManager* manager_;
  col::_array::ArrayP children_;
  std::int32_t layoutDepth_;

  std::int32_t minClientWidth_;
  std::int32_t minClientHeight_;
  std::int32_t preferredClientWidth_;
  std::int32_t preferredClientHeight_;
  std::int32_t widthPercent_;
  std::int32_t heightPercent_;
  std::int32_t fixedWidth_;
  std::int32_t fixedHeight_;
  std::int32_t leftInset_;
  std::int32_t rightInset_;
  std::int32_t topInset_;
  std::int32_t bottomInset_;
  std::int32_t minWidthFloor_;
  bool collapsedWidth_;
  bool collapsedHeight_;

  Listeners dropListeners_;
  Listeners urlListeners_;
  Listeners wheelListeners_;
  Listeners clickListeners_;
  Listeners moveListeners_;
  Listeners layoutListeners_;
  str::StrArray droppedFiles_;
  std::int32_t droppedOthers_ = 0;
  std::u16string droppedUrl_;
  std::int32_t wheelLines_;
  bool acceptFiles_;
  bool acceptUrls_;
  bool hover_;
  bool mousePassThrough_;
  bool visibilityFrozen_;
  base::IObject* decorator_ = nullptr;
  bool decoratorOwned_ = false;
  UrlDropTarget* urlDropTarget_ = nullptr;
};

}  // namespace s::gui::win
