#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "s/gui/IComponent.h"
#include "s/gui/IWindow.h"
#include "s/gui/native/NativeWindow.h"

namespace s::gui::win {

// Position at which hidden components are parked.
constexpr std::int32_t HIDDEN_X = -10000;
constexpr std::int32_t HIDDEN_Y = 10000;

// The part every concrete component shares: geometry with offset and layout
// suspension, the parent link and the native window, visibility, enablement
// and background. `Interface` is the component's interface (IComponent or one
// below it). Sizes and container operations are left to the concrete class.
template <class Interface>
class Component : public Interface {
 public:
  std::int32_t getX() const override { return x_; }
  void setX(std::int32_t x) override { this->setLocation(x, y_); }
  std::int32_t getY() const override { return y_; }
  void setY(std::int32_t y) override { this->setLocation(x_, y); }

  std::int32_t getScreenX() const override {
    if (native_ == nullptr) return offsetX_ + x_;
    std::int32_t x, y;
    native_->clientOriginOnScreen(x, y);
    return x;
  }
  std::int32_t getScreenY() const override {
    if (native_ == nullptr) return offsetY_ + y_;
    std::int32_t x, y;
    native_->clientOriginOnScreen(x, y);
    return y;
  }
  bool containsScreenPoint(std::int32_t x, std::int32_t y) const override {
    if (!this->isVisible()) return false;
    const std::int32_t left = getScreenX();
    const std::int32_t top = getScreenY();
    return x >= left && y >= top && x <= left + width_ && y <= top + height_;
  }

  std::int32_t getWidth() const override { return width_; }
  void setWidth(std::int32_t width) override { this->setSize(width, height_); }
  std::int32_t getHeight() const override { return height_; }
  void setHeight(std::int32_t height) override { this->setSize(width_, height); }

  std::int32_t getClientWidth() const override { return nonNegative(width_ - insetsH()); }
  void setClientWidth(std::int32_t width) override {
    this->setSize(nonNegative(width + insetsH()), height_);
  }
  std::int32_t getClientHeight() const override { return nonNegative(height_ - insetsV()); }
  void setClientHeight(std::int32_t height) override {
    this->setSize(width_, nonNegative(height + insetsV()));
  }

  void setLocation(std::int32_t x, std::int32_t y) override {
    if (handedToWindowThread([&] { setLocation(x, y); })) return;
    x_ = x;
    y_ = y;
    place();
    moved();
  }
  void setSize(std::int32_t width, std::int32_t height) override {
    if (handedToWindowThread([&] { setSize(width, height); })) return;
    width_ = width;
    height_ = height;
    place();
    moved();
  }
  void setBounds(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override {
    if (handedToWindowThread([&] { setBounds(x, y, width, height); })) return;
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    place();
    moved();
  }
  void setOffset(std::int32_t dx, std::int32_t dy) override {
    if (handedToWindowThread([&] { setOffset(dx, dy); })) return;
    offsetX_ = dx;
    offsetY_ = dy;
    place();
  }
  void addOffset(std::int32_t dx, std::int32_t dy) override {
    if (handedToWindowThread([&] { addOffset(dx, dy); })) return;
    offsetX_ += dx;
    offsetY_ += dy;
    place();
  }
  std::int32_t getOffsetX() const { return offsetX_; }
  std::int32_t getOffsetY() const { return offsetY_; }

  bool isVisible() const override { return shown_ && native_ != nullptr; }
  void setVisible(bool show, bool relayout) override {
    if (handedToWindowThread([&] { setVisible(show, relayout); })) return;
    if (visibilityFrozen()) return;
    shown_ = show;
    if (native_ != nullptr) native_->show(show);
    if (!show) this->setLocation(HIDDEN_X, HIDDEN_Y);
    if (relayout && parent_ != nullptr) {
      parent_->invalidateLayout();
      if (this->isContainer()) parent_->invalidateLayout();
    }
  }
  bool isEnabled() const override { return native_ != nullptr ? native_->isEnabled() : enabled_; }
  void setEnabled(bool on) override {
    if (handedToWindowThread([&] { setEnabled(on); })) return;
    enabled_ = on;
    if (native_ != nullptr) native_->setEnabled(on);
  }
  bool isEditable() const override { return false; }
  void setEditable(bool) override {}

  void centerInParent() override {
    this->setLocation(centered(parentClientWidth(), width_),
                      centered(parentClientHeight(), height_));
  }
  void centerHorizontally() override {
    this->setLocation(centered(parentClientWidth(), width_), y_);
  }
  void centerVertically() override {
    this->setLocation(x_, centered(parentClientHeight(), height_));
  }

  native::Color getBackgroundColor() const override { return background_; }
  bool isTransparent() const override { return transparent_; }
  void setTransparent(bool repaint) override {
    if (handedToWindowThread([&] { setTransparent(repaint); })) return;
    transparent_ = true;
    if (native_ != nullptr) native_->setTransparent(true);
    if (repaint) this->repaint();
  }
  void setBackgroundWhite(bool repaint) override {
    this->setBackgroundColor(255, 255, 255, repaint);
  }
  void setBackgroundDefault(bool repaint) override {
    const native::Color c = native::systemSettings().buttonFace;
    this->setBackgroundColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, repaint);
  }
  void setBackgroundBlack(bool repaint) override { this->setBackgroundColor(0, 0, 0, repaint); }
  // Each channel of the inactive caption text colour half-way to 255.
  void setBackgroundPale(bool repaint) override {
    const native::Color c = native::systemSettings().inactiveCaptionText;
    auto pale = [](std::int32_t channel) { return 255 - (255 - channel) / 2; };
    this->setBackgroundColor(pale(c & 0xFF), pale((c >> 8) & 0xFF), pale((c >> 16) & 0xFF),
                             repaint);
  }
  void setBackgroundColor(std::int32_t r, std::int32_t g, std::int32_t b, bool repaint) override {
    if (handedToWindowThread([&] { setBackgroundColor(r, g, b, repaint); })) return;
    background_ = native::rgb(r, g, b);
    transparent_ = false;
    if (native_ != nullptr) native_->setTransparent(false);
    if (repaint) this->repaint();
  }

  IWindow* getWindow() const override { return window_; }
  IComponent* getParent() const override { return parent_; }
  void setParent(IComponent* parent) override {
    destroyNative();
    parent_ = parent;
    window_ = nullptr;
    if (parent == nullptr) {
      handle_.store(nullptr);
      return;
    }
    window_ = parent->getWindow();
    if (window_ == nullptr) window_ = dynamic_cast<IWindow*>(parent);
    native::INativeWindow* parentNative = parent->getNativeWindow();
    if (parentNative == nullptr) return;
    native_ = parentNative->createChild(nativeBounds(), shown_, messageHook());
    if (native_ == nullptr) return;
    handle_.store(native_->handle());
    pending_ = false;
    if (!enabled_) native_->setEnabled(false);
    if (transparent_) native_->setTransparent(true);
    nativeCreated();
  }

  void add(IComponent*) override {}
  void insert(IComponent*, std::int32_t) override {}
  void remove(IComponent*) override {}
  bool isContainer() const override { return false; }

  // From another thread the repaint is queued for the window's thread (a
  // progress bar fed by a worker never paints off it) and the caller goes on.
  void repaintRect(std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) override {
    const native::NativeHandle handle = handle_.load();
    if (handle != nullptr && !handle->isCurrent()) {
      handle->queue([rect = native::Rect{x, y, width, height}](native::INativeWindow& window) {
        window.repaintRect(rect, true);
      });
      return;
    }
    if (this->isVisible()) native_->repaintRect({x, y, width, height}, true);
  }
  void repaint() override { repaintRect(0, 0, getClientWidth(), getClientHeight()); }

  void resizeWithin(std::int32_t width, std::int32_t height) override {
    const std::int32_t w = max(this->getMinWidth(), min(width, this->getPreferredWidth()));
    const std::int32_t h = max(this->getMinHeight(), min(height, this->getPreferredHeight()));
    this->setSize(w, h);
    this->invalidateLayout();
  }
  void invalidateLayout() override {}
  std::int32_t getChildCount() const override { return 0; }
  IComponent* getChild(std::int32_t) const override { return nullptr; }
  const col::_array::ArrayP* getChildren() const override { return nullptr; }

  bool isLayoutSuspended() const override { return suspended_; }
  void suspendLayout() override { suspended_ = true; }
  void resumeLayout() override {
    if (handedToWindowThread([&] { resumeLayout(); })) return;
    suspended_ = false;
    if (pending_) {
      pending_ = false;
      if (native_ != nullptr) native_->setBounds(nativeBounds());
    }
  }

  native::INativeWindow* getNativeWindow() const override { return native_; }

  bool isFocusable() const override { return focusable_; }
  void setFocusable(bool on) override { focusable_ = on; }
  bool requestFocus() override {
    bool done = false;
    if (handedToWindowThread([&] { done = requestFocus(); })) return done;
    if (native_ == nullptr) return false;
    native_->setFocus();
    return true;
  }
  bool hasFocus() const override { return native_ != nullptr && native_->hasFocus(); }

  void clear() override {
    // A recycled component leaves its parent's list first, so that the pool
    // never hands out an object a box still lays out.
    if (parent_ != nullptr) parent_->remove(this);
    destroyNative();
    handle_.store(nullptr);
    parent_ = nullptr;
    window_ = nullptr;
    x_ = y_ = offsetX_ = offsetY_ = width_ = height_ = 0;
    shown_ = true;
    enabled_ = true;
    focusable_ = false;
    suspended_ = false;
    pending_ = false;
    transparent_ = false;
    background_ = native::systemSettings().buttonFace;
  }

 protected:
  // Operations that reach the native window run on the window's thread. Called
  // on another thread, this runs `op` there, waits for it and answers true
  // (when the window is gone by then, `op` does not run); on the window's
  // thread, or without a native window, it answers false and the caller goes
  // on itself.
  template <class Op>
  bool handedToWindowThread(Op&& op) {
    const native::NativeHandle handle = handle_.load();
    if (handle == nullptr || handle->isCurrent()) return false;
    handle->call([&](native::INativeWindow&) { op(); });
    return true;
  }

  static std::int32_t min(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
  static std::int32_t max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
  static std::int32_t nonNegative(std::int32_t v) { return v < 0 ? 0 : v; }

  // Insets between the outer edge and the client area (boxes have them).
  virtual std::int32_t insetsH() const { return 0; }
  virtual std::int32_t insetsV() const { return 0; }
  // The hook that sees the native window's messages.
  virtual native::IMessageHook* messageHook() { return nullptr; }
  // Runs after setLocation, setSize and setBounds.
  virtual void moved() {}
  // Runs once a native window has been created for this component.
  virtual void nativeCreated() {}
  virtual bool visibilityFrozen() const { return false; }

  // Destroys the native window (children of containers go with it).
  virtual void destroyNative() {
    if (native_ != nullptr) {
      native_->destroy();
      native_ = nullptr;
    }
  }

  std::int32_t parentClientWidth() const {
    return parent_ != nullptr ? parent_->getClientWidth() : 0;
  }
  std::int32_t parentClientHeight() const {
    return parent_ != nullptr ? parent_->getClientHeight() : 0;
  }
  bool isShown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }
  native::INativeWindow* native() const { return native_; }
  void forgetNative() { native_ = nullptr; }
  // A component that makes its own native window (a top-level window) hands
  // it over here, on the window's thread.
  void adoptNative(native::INativeWindow* window) {
    native_ = window;
    handle_.store(window != nullptr ? window->handle() : nullptr);
  }
  // Takes bounds the platform reports (the user moved or resized a
  // top-level window) without asking the platform to apply them again.
  void noteBounds(const native::Rect& bounds) {
    x_ = bounds.x;
    y_ = bounds.y;
    width_ = bounds.width;
    height_ = bounds.height;
    moved();
  }
  native::Color& background() { return background_; }

 private:
  static std::int32_t centered(std::int32_t outer, std::int32_t inner) {
    return inner < outer ? (outer - inner) / 2 : 0;
  }

  native::Rect nativeBounds() const { return {x_ + offsetX_, y_ + offsetY_, width_, height_}; }

  // Moves the native window now, or marks the bounds pending while layout is
  // suspended.
  void place() {
    if (suspended_) {
      pending_ = true;
    } else if (native_ != nullptr) {
      native_->setBounds(nativeBounds());
    }
  }

  IComponent* parent_ = nullptr;
  IWindow* window_ = nullptr;
  native::INativeWindow* native_ = nullptr;
  // The thread-safe way to the native window's thread; set on that thread
  // when the native window is created, kept while the component is attached.
  std::atomic<native::NativeHandle> handle_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t offsetX_ = 0;
  std::int32_t offsetY_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  bool shown_ = true;
  bool enabled_ = true;
  bool focusable_ = false;
  bool suspended_ = false;
  bool pending_ = false;
  bool transparent_ = false;
  native::Color background_ = 0;
};

}  // namespace s::gui::win
