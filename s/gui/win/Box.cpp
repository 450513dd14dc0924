/*
 * Implements the container component. It keeps a list of children that it does not own, works out
 * minimum and preferred sizes from insets, fixed or percent sizes, or what the last layout
 * measured, and lays children out through a layout manager or the built-in row, column, flow or
 * pile layouts. Methods that change the tree first call handedToWindowThread with a lambda that
 * repeats the call; when that returns true, they return at once. A child's offset carries the
 * insets, and listeners are told by index so that they may add listeners while being told.
 */
#include "s/gui/win/Box.h"

#include "s/gui/events/EventCodes.h"
#include "s/gui/layout/LayoutManagers.h"
#include "s/gui/layout/Layouts.h"

namespace s::gui::win {

namespace {

using std::int32_t;

// parent × percent / 100, rounded half away from zero.
int32_t percentOf(int32_t whole, int32_t percent, int32_t minus) {
  // Widened to 64 bits so that whole × percent cannot overflow. `minus` is taken off after
  // scaling, so the result is whole × percent / 100 − minus.
  const std::int64_t scaled =
      static_cast<std::int64_t>(whole) * percent - static_cast<std::int64_t>(minus) * 100;
  // Example: whole 250, percent 33, minus 10 gives scaled 7250 and a result of 73. A scaled value
  // of −150 gives −2.
  const std::int64_t rounded = scaled >= 0 ? (scaled + 50) / 100 : -((-scaled + 50) / 100);
  return static_cast<int32_t>(rounded);
}

}  // namespace

// Run by both the constructor and the destructor. It returns every field to its default, recycles
// the URL drop target, and releases an owned decorator through setDecorator.
void Box::clear() {
  // Children stay with whoever owns them; they only lose this box.
  for (int32_t i = 0; i < children_.getLength(); ++i)
    getChild(i)->setParent(nullptr);
  // The children lose their parent before the list is emptied, because getChild reads from the
  // list.
  children_.removeAllWithoutDisposing();
  Component::clear();
  kind_ = ROW;
  horizontalAlign_ = ALIGN_START;
  verticalAlign_ = ALIGN_START;
  horizontalGap_ = 0;
  verticalGap_ = 0;
  manager_ = nullptr;
  layoutDepth_ = 0;
  minClientWidth_ = minClientHeight_ = 0;
  preferredClientWidth_ = preferredClientHeight_ = 0;
  // −1 means unset for the percent sizes, the fixed sizes and the width floor.
  widthPercent_ = heightPercent_ = -1;
  fixedWidth_ = fixedHeight_ = -1;
  leftInset_ = rightInset_ = topInset_ = bottomInset_ = 0;
  minWidthFloor_ = -1;
  collapsedWidth_ = collapsedHeight_ = false;
  dropListeners_.clear();
  urlListeners_.clear();
  wheelListeners_.clear();
  clickListeners_.clear();
  moveListeners_.clear();
  layoutListeners_.clear();
  droppedFiles_.clear();
  droppedOthers_ = 0;
  droppedUrl_.clear();
  wheelLines_ = 0;
  acceptFiles_ = acceptUrls_ = false;
  thread::recycleAndNull(urlDropTarget_);
  hover_ = false;
  mousePassThrough_ = false;
  visibilityFrozen_ = false;
  setDecorator(nullptr, false);
}

void Box::onEvent(base::IObject* source, int32_t code) {
  // Only URL_RECEIVED from this box's own drop target counts. The URL is copied before the
  // listeners run, so they can read it through getDroppedUrl.
  if (source == nullptr || source != urlDropTarget_ || code != events::URL_RECEIVED) return;
  droppedUrl_ = urlDropTarget_->getUrl();
  tell(urlListeners_, events::URL_DROPPED);
}

// Sizes.

void Box::setClientWidth(int32_t width) {
  // Example: a client width of 100 with insets of 8 and 8 sets an outer width of 116. A negative
  // sum is clamped to 0.
  setSize(nonNegative(width + insetsH()), getHeight());
}
void Box::setClientHeight(int32_t height) {
  setSize(getWidth(), nonNegative(height + insetsV()));
}

// Collapsed wins over fixed, and fixed wins over the computed size. The floor only raises the
// computed size: insets of 10 and a minimum client width of 40 against a floor of 80 give 80.
int32_t Box::getMinWidth() const {
  if (collapsedWidth_) return 0;
  if (fixedWidth_ >= 0) return fixedWidth_;
  const int32_t width = insetsH() + minClientWidth_;
  return minWidthFloor_ >= 0 ? max(width, minWidthFloor_) : width;
}

int32_t Box::getMinHeight() const {
  if (collapsedHeight_) return 0;
  if (fixedHeight_ >= 0) return fixedHeight_;
  return insetsV() + minClientHeight_;
}

// The client sizes are the outer sizes without the insets.
int32_t Box::getMinClientWidth() const {
  // Example: a fixed width of 30 with insets of 40 gives 0, not −10.
  if (collapsedWidth_) return 0;
  return nonNegative(getMinWidth() - insetsH());
}

int32_t Box::getMinClientHeight() const {
  if (collapsedHeight_) return 0;
  return nonNegative(getMinHeight() - insetsV());
}

// Collapsing does not affect the preferred sizes. The percent is taken of the parent's client
// width.
int32_t Box::getPreferredWidth() const {
  if (fixedWidth_ >= 0) return fixedWidth_;
  if (widthPercent_ >= 0) return percentOf(parentClientWidth(), widthPercent_, 0);
  return insetsH() + max(preferredClientWidth_, minClientWidth_);
}

int32_t Box::getPreferredHeight() const {
  if (fixedHeight_ >= 0) return fixedHeight_;
  if (heightPercent_ >= 0) return percentOf(parentClientHeight(), heightPercent_, 0);
  return insetsV() + max(preferredClientHeight_, minClientHeight_);
}

int32_t Box::getPreferredClientWidth() const {
  if (fixedWidth_ >= 0) return nonNegative(fixedWidth_ - insetsH());
  if (widthPercent_ >= 0) {
    // Example: a parent client width of 400 at 50% with insets of 20 gives (20000 − 2000 + 50) /
    // 100 = 180.
    return nonNegative(percentOf(parentClientWidth(), widthPercent_, insetsH()));
  }
  return max(preferredClientWidth_, minClientWidth_);
}

int32_t Box::getPreferredClientHeight() const {
  if (fixedHeight_ >= 0) return nonNegative(fixedHeight_ - insetsV());
  if (heightPercent_ >= 0) {
    return nonNegative(percentOf(parentClientHeight(), heightPercent_, insetsV()));
  }
  return max(preferredClientHeight_, minClientHeight_);
}

// The fixed sizes are cleared because they would take precedence over the percent in the getters.
// No relayout follows.
void Box::fillParent() {
  widthPercent_ = heightPercent_ = 100;
  fixedWidth_ = fixedHeight_ = -1;
}

void Box::setWidthPercent(int32_t percent, bool relayout) {
  // The percent and fixed sizes exclude each other, so each setter clears the other.
  widthPercent_ = percent;
  fixedWidth_ = -1;
  if (relayout) relayoutWithParent();
}

void Box::setHeightPercent(int32_t percent, bool relayout) {
  heightPercent_ = percent;
  fixedHeight_ = -1;
  if (relayout) relayoutWithParent();
}

void Box::setFixedWidth(int32_t width, bool relayout) {
  fixedWidth_ = width;
  widthPercent_ = -1;
  if (relayout) relayoutWithParent();
}

void Box::setFixedHeight(int32_t height, bool relayout) {
  fixedHeight_ = height;
  heightPercent_ = -1;
  if (relayout) relayoutWithParent();
}

// Insets. Children are placed in client coordinates; their offset carries the
// inset, so a change moves every child. Insets of (0, 0) leave the offsets
// alone, so that offsets set for another purpose (pages) survive.

void Box::applyInsetOffsets() {
  // Right and bottom insets never move children; they only change the sizes.
  if (leftInset_ == 0 && topInset_ == 0) return;
  for (int32_t i = 0; i < children_.getLength(); ++i)
    getChild(i)->setOffset(leftInset_, topInset_);
}

void Box::setLeftInset(int32_t inset) {
  leftInset_ = inset;
  applyInsetOffsets();
}

void Box::setRightInset(int32_t inset) {
  rightInset_ = inset;
  applyInsetOffsets();
}

void Box::setTopInset(int32_t inset) {
  topInset_ = inset;
  applyInsetOffsets();
}

void Box::setBottomInset(int32_t inset) {
  bottomInset_ = inset;
  applyInsetOffsets();
}

void Box::setHorizontalInsets(int32_t left, int32_t right) {
  leftInset_ = left;
  rightInset_ = right;
  applyInsetOffsets();
}

void Box::setVerticalInsets(int32_t top, int32_t bottom) {
  topInset_ = top;
  bottomInset_ = bottom;
  applyInsetOffsets();
}

void Box::setInsets(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  leftInset_ = left;
  topInset_ = top;
  rightInset_ = right;
  bottomInset_ = bottom;
  applyInsetOffsets();
}

// Children.

IComponent* Box::getChild(int32_t index) const {
  // Returns null when out of range. showOnly and showPage rely on this to hide every child when
  // given a bad index.
  if (index < 0 || index >= children_.getLength()) return nullptr;
  return static_cast<IComponent*>(children_.get(index));
}

void Box::attachChild(IComponent* child) {
  // With a native window, the parenting is asked for as the private CREATE_CHILD_MESSAGE carrying
  // the child. The inset offset is set the same way in either case.
  if (native() != nullptr) {
    // The child is attached on this box's own thread, through its window.
    native::NativeMessage request;
    request.kind = native::MessageKind::Private;
    request.code = CREATE_CHILD_MESSAGE;
    request.component = child;
    native()->send(request);
  } else {
    child->setParent(this);
  }
  if (leftInset_ != 0 || topInset_ != 0) child->setOffset(leftInset_, topInset_);
}

void Box::add(IComponent* child) {
  insert(child, children_.getLength());
}

void Box::insert(IComponent* child, int32_t index) {
  // Runs only on the window's thread.
  if (handedToWindowThread([&] { insert(child, index); })) return;
  // Null, the box itself and children already present are ignored. An out-of-range index appends:
  // −1 in a list of 3 becomes 3.
  if (child == nullptr || child == this || children_.indexOf(child) >= 0) return;
  if (index < 0 || index > children_.getLength()) index = children_.getLength();
  children_.insert(index, child);
  attachChild(child);
  relayoutWithParent();
}

void Box::remove(IComponent* child) {
  if (handedToWindowThread([&] { remove(child); })) return;
  const int32_t index = children_.indexOf(child);
  // Not a child: nothing changes and no relayout happens.
  if (index < 0) return;
  children_.remove(index);
  child->setParent(nullptr);
  relayoutWithParent();
}

// Drop settings made before the window existed reach it now, and the kept children are parented
// again.
void Box::nativeCreated() {
  native()->acceptDrops(acceptFiles_, acceptUrls_);
  for (int32_t i = 0; i < children_.getLength(); ++i)
    getChild(i)->setParent(this);
}

// The children's windows go with this box's window; the children stay in the
// list and get windows again when the box does.
void Box::detachChildrenNatives() {
  for (int32_t i = 0; i < children_.getLength(); ++i)
    getChild(i)->setParent(nullptr);
}

void Box::destroyNative() {
  if (native() == nullptr) return;
  // Children are unparented before the box's window goes and parented again afterwards, so the
  // tree stays whole.
  detachChildrenNatives();
  Component::destroyNative();
  for (int32_t i = 0; i < children_.getLength(); ++i)
    getChild(i)->setParent(this);
}

void Box::suspendLayout() {
  if (handedToWindowThread([&] { suspendLayout(); })) return;
  // Passes down the whole subtree, because each child box repeats this for its own children.
  Component::suspendLayout();
  for (int32_t i = 0; i < children_.getLength(); ++i)
    getChild(i)->suspendLayout();
}

void Box::resumeLayout() {
  if (handedToWindowThread([&] { resumeLayout(); })) return;
  Component::resumeLayout();
  for (int32_t i = 0; i < children_.getLength(); ++i)
    getChild(i)->resumeLayout();
}

// Layout.

ILayoutManager* Box::getLayoutManager() const {
  if (manager_ != nullptr) return manager_;
  // A single function-local FlowH, shared by every box that has no manager of its own.
  static layout::FlowH shared;
  return &shared;
}

void Box::doLayout() {
  if (handedToWindowThread([&] { doLayout(); })) return;
  // A layout may re-enter itself once (a flow whose height feeds back into
  // its parent), never more.
  if (layoutDepth_ >= 2) return;
  // Example: the first call raises the depth 0→1, one re-entry raises it 1→2, and a third nested
  // call returns at once.
  ++layoutDepth_;
  // An empty box reports zero client sizes. With a manager, these are not filled in here.
  minClientWidth_ = minClientHeight_ = 0;
  preferredClientWidth_ = preferredClientHeight_ = 0;
  if (children_.getLength() > 0) {
    if (manager_ != nullptr) {
      manager_->layout(this);
    } else {
      layout::LayoutSizes sizes;
      switch (kind_) {
        case COLUMN:
          sizes = layout::layoutColumn(*this, horizontalAlign_, verticalAlign_, verticalGap_);
          break;
        case FLOW:
          sizes = layout::layoutFlow(*this, horizontalAlign_, verticalAlign_, horizontalGap_,
                                     verticalGap_);
          break;
        case PILE:
          sizes = layout::layoutPile(*this, horizontalAlign_, verticalAlign_);
          break;
        // Covers ROW and any other value of kind_.
        default:
          sizes = layout::layoutRow(*this, horizontalAlign_, verticalAlign_, horizontalGap_);
          break;
      }
      minClientWidth_ = sizes.minWidth;
      minClientHeight_ = sizes.minHeight;
      preferredClientWidth_ = sizes.preferredWidth;
      preferredClientHeight_ = sizes.preferredHeight;
    }
  }
  // Layout listeners are told even when there are no children.
  tell(layoutListeners_, events::LAID_OUT);
  --layoutDepth_;
}

void Box::relayoutParent() {
  IComponent* parent = getParent();
  if (parent == nullptr) return;
  parent->invalidateLayout();
  if (kind_ == FLOW) parent->invalidateLayout();
}

void Box::relayoutWithParent() {
  // The box lays itself out first, so the parent reads its new sizes.
  doLayout();
  relayoutParent();
}

void Box::showOnly(int32_t index) {
  if (handedToWindowThread([&] { showOnly(index); })) return;
  for (int32_t i = 0; i < children_.getLength(); ++i) {
    // Hides every child but the one shown. An index out of range leaves all of them hidden.
    if (i != index) getChild(i)->setVisible(false, true);
  }
  if (IComponent* shown = getChild(index)) shown->setVisible(true, true);
}

void Box::showPage(int32_t index) {
  if (handedToWindowThread([&] { showPage(index); })) return;
  for (int32_t i = 0; i < children_.getLength(); ++i) {
    if (i == index) continue;
    IComponent* page = getChild(i);
    page->setVisible(false, false);
    // Hidden pages are moved 3000 down and out of view. This overwrites any inset offset, and the
    // shown page gets (0, 0).
    page->setOffset(0, 3000);
  }
  if (IComponent* shown = getChild(index)) {
    shown->setOffset(0, 0);
    shown->setVisible(true, true);
  }
}

// Listeners.

void Box::tell(const Listeners& listeners, int32_t code) {
  // A listener may add listeners while being told; index, don't iterate.
  for (std::size_t i = 0; i < listeners.size(); ++i)
    listeners[i]->onEvent(this, code);
}

void Box::moved() {
  tell(moveListeners_, events::MOVED);
}

void Box::addDropListener(events::IEventListener* listener) {
  dropListeners_.push_back(listener);
}
void Box::addUrlListener(events::IEventListener* listener) {
  urlListeners_.push_back(listener);
}
void Box::addWheelListener(events::IEventListener* listener) {
  wheelListeners_.push_back(listener);
}
void Box::addLayoutListener(events::IEventListener* listener) {
  layoutListeners_.push_back(listener);
}
void Box::addMoveListener(events::IEventListener* listener) {
  moveListeners_.push_back(listener);
}
void Box::addClickListener(events::IEventListener* listener) {
  clickListeners_.push_back(listener);
  // A click listener needs the mouse, so it turns pass-through off.
  mousePassThrough_ = false;
}

void Box::setAcceptFiles(bool on) {
  if (handedToWindowThread([&] { setAcceptFiles(on); })) return;
  acceptFiles_ = on;
  // Without a window, nativeCreated passes the flags on later.
  if (native() != nullptr) native()->acceptDrops(acceptFiles_, acceptUrls_);
}

void Box::setAcceptUrls(bool on) {
  if (handedToWindowThread([&] { setAcceptUrls(on); })) return;
  acceptUrls_ = on;
  // The drop target is obtained from the pool on demand with the box as its listener, so that
  // onEvent hears of URLs. It is recycled when URLs are turned off.
  if (!on) {
    thread::recycleAndNull(urlDropTarget_);
  } else if (urlDropTarget_ == nullptr) {
    urlDropTarget_ = UrlDropTarget::obtain();
    urlDropTarget_->setListener(this);
  }
  if (native() != nullptr) native()->acceptDrops(acceptFiles_, acceptUrls_);
}

void Box::setDecorator(base::IObject* decorator, bool owned) {
  // The old decorator is released only if it was owned and differs from the new one: it is
  // recycled when poolable and deleted otherwise. A null decorator is never marked owned.
  if (decorator_ != nullptr && decoratorOwned_ && decorator_ != decorator) {
    if (auto* poolable = dynamic_cast<thread::IPoolable*>(decorator_)) {
      poolable->recycle();
    } else {
      delete decorator_;
    }
  }
  decorator_ = decorator;
  decoratorOwned_ = decorator != nullptr && owned;
}

void Box::setPaintColor(int32_t r, int32_t g, int32_t b) {
  // Sets the background that painting uses.
  background() = native::rgb(r, g, b);
}

}  // namespace s::gui::win
