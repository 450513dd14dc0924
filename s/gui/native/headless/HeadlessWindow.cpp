#include "s/gui/native/headless/HeadlessWindow.h"

#include <algorithm>

namespace s::gui::native::headless {

HeadlessWindow::HeadlessWindow(HeadlessDisplay& display, HeadlessWindow* parent, const Rect& bounds,
                               bool visible, IMessageHook* hook)
    : display_(display),
      parent_(parent),
      hook_(hook),
      bounds_(bounds),
      id_(static_cast<std::int32_t>(display.windows_.size())),
      visible_(visible) {}

INativeWindow* HeadlessWindow::createChild(const Rect& bounds, bool visible, IMessageHook* hook) {
  HeadlessWindow* child = display_.make(this, bounds, visible, hook);
  children_.push_back(child);
  display_.record(Op::CREATE, *child, bounds, visible);
  return child;
}

void HeadlessWindow::destroy() {
  display_.record(Op::DESTROY, *this);
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  markDestroyed();
}

void HeadlessWindow::markDestroyed() {
  destroyed_ = true;
  hook_ = nullptr;
  if (display_.captured_ == this) display_.captured_ = nullptr;
  for (HeadlessWindow* child : children_)
    child->markDestroyed();
  children_.clear();
}

void HeadlessWindow::setBounds(const Rect& bounds) {
  bounds_ = bounds;
  display_.record(Op::SET_BOUNDS, *this, bounds);
}

void HeadlessWindow::show(bool visible) {
  visible_ = visible;
  display_.record(Op::SHOW, *this, {}, visible);
}

void HeadlessWindow::setEnabled(bool enabled) {
  enabled_ = enabled;
  display_.record(Op::ENABLE, *this, {}, enabled);
}

void HeadlessWindow::repaintRect(const Rect& rect, bool erase) {
  display_.record(Op::REPAINT, *this, rect, erase);
}

void HeadlessWindow::clientOriginOnScreen(std::int32_t& x, std::int32_t& y) const {
  x = 0;
  y = 0;
  for (const HeadlessWindow* window = this; window != nullptr; window = window->parent_) {
    x += window->bounds_.x;
    y += window->bounds_.y;
  }
}

void HeadlessWindow::setCapture(bool on) {
  if (on) {
    display_.captured_ = this;
  } else if (display_.captured_ == this) {
    display_.captured_ = nullptr;
  }
  display_.record(Op::CAPTURE, *this, {}, on);
}

bool HeadlessWindow::hasCapture() const {
  return display_.captured_ == this;
}

void HeadlessWindow::acceptDrops(bool files, bool urls) {
  acceptFiles_ = files;
  acceptUrls_ = urls;
  display_.record(Op::ACCEPT_DROPS, *this, {}, files);
}

void HeadlessWindow::finishDrop() {
  display_.record(Op::FINISH_DROP, *this);
}

bool HeadlessWindow::send(NativeMessage& message) {
  if (destroyed_) return false;
  IMessageHook* hook = hook_;
  if (hook != nullptr && hook->beforeDefault(message)) return true;
  ++defaultHandled_;
  // The default answer of a hit test is the client area; other messages have
  // no default answer here.
  if (message.kind == MessageKind::HitTest) message.result = HIT_CLIENT;
  if (hook_ != nullptr) hook_->afterDefault(message);
  return false;
}

HeadlessWindow* HeadlessDisplay::createRoot(const Rect& bounds) {
  HeadlessWindow* root = make(nullptr, bounds, true, nullptr);
  record(Op::CREATE, *root, bounds, true);
  return root;
}

HeadlessWindow* HeadlessDisplay::make(HeadlessWindow* parent, const Rect& bounds, bool visible,
                                      IMessageHook* hook) {
  windows_.push_back(std::make_unique<HeadlessWindow>(*this, parent, bounds, visible, hook));
  return windows_.back().get();
}

void HeadlessDisplay::record(Op op, const HeadlessWindow& window, const Rect& rect, bool flag) {
  calls_.push_back({op, window.id(), rect, flag});
}

std::int32_t HeadlessDisplay::count(Op op, const INativeWindow* window) const {
  const auto* headless = static_cast<const HeadlessWindow*>(window);
  return static_cast<std::int32_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.op == op && headless != nullptr && c.window == headless->id();
  }));
}

std::int32_t HeadlessDisplay::count(Op op) const {
  return static_cast<std::int32_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
}

}  // namespace s::gui::native::headless
