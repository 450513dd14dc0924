#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "s/gui/native/NativeWindow.h"

// A native layer without a display: windows are records in memory that keep
// geometry, visibility, enablement and parent links, and every call that
// reaches the layer is written to the display's call log. Tests use it to see
// what the toolkit asked of the platform.
namespace s::gui::native::headless {

class HeadlessDisplay;

enum class Op : std::int32_t {
  CREATE,
  DESTROY,
  SET_BOUNDS,
  SHOW,
  ENABLE,
  REPAINT,
  CAPTURE,
  ACCEPT_DROPS,
  FINISH_DROP,
};

struct Call {
  Op op;
  std::int32_t window;  // id of the window the call was made on
  Rect rect;            // CREATE, SET_BOUNDS, REPAINT
  bool flag = false;    // SHOW, ENABLE, CAPTURE, ACCEPT_DROPS (files), REPAINT (erase)
};

class HeadlessWindow final : public INativeWindow {
 public:
  HeadlessWindow(HeadlessDisplay& display, HeadlessWindow* parent, const Rect& bounds, bool visible,
                 IMessageHook* hook);

  INativeWindow* createChild(const Rect& bounds, bool visible, IMessageHook* hook) override;
  void destroy() override;
  void setBounds(const Rect& bounds) override;
  Rect getBounds() const override { return bounds_; }
  void show(bool visible) override;
  void setEnabled(bool enabled) override;
  bool isEnabled() const override { return enabled_; }
  void repaintRect(const Rect& rect, bool erase) override;
  void clientOriginOnScreen(std::int32_t& x, std::int32_t& y) const override;
  void setCapture(bool on) override;
  bool hasCapture() const override;
  void acceptDrops(bool files, bool urls) override;
  void finishDrop() override;
  bool send(NativeMessage& message) override;

  std::int32_t id() const { return id_; }
  HeadlessWindow* parent() const { return parent_; }
  const std::vector<HeadlessWindow*>& children() const { return children_; }
  bool isShown() const { return visible_; }
  bool isDestroyed() const { return destroyed_; }
  bool acceptsFiles() const { return acceptFiles_; }
  bool acceptsUrls() const { return acceptUrls_; }
  // Messages that reached the default handling (not handled by the hook).
  std::int32_t defaultHandled() const { return defaultHandled_; }

 private:
  void markDestroyed();

  HeadlessDisplay& display_;
  HeadlessWindow* parent_;
  std::vector<HeadlessWindow*> children_;
  IMessageHook* hook_;
  Rect bounds_;
  std::int32_t id_;
  bool visible_;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool acceptFiles_ = false;
  bool acceptUrls_ = false;
  std::int32_t defaultHandled_ = 0;
};

// Owns every window it created, destroyed ones included, until it goes away,
// so that a stale pointer in a test never dangles.
class HeadlessDisplay {
 public:
  // A top-level window at `bounds` on the screen, without hook.
  HeadlessWindow* createRoot(const Rect& bounds);

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // Calls of one kind made on one window.
  std::int32_t count(Op op, const INativeWindow* window) const;
  // Calls of one kind on any window.
  std::int32_t count(Op op) const;

  HeadlessWindow* captured() const { return captured_; }

 private:
  friend class HeadlessWindow;
  HeadlessWindow* make(HeadlessWindow* parent, const Rect& bounds, bool visible,
                       IMessageHook* hook);
  void record(Op op, const HeadlessWindow& window, const Rect& rect = {}, bool flag = false);

  std::vector<std::unique_ptr<HeadlessWindow>> windows_;
  std::vector<Call> calls_;
  HeadlessWindow* captured_ = nullptr;
};

// A painter that keeps the rectangles it was asked to fill.
class RecordingPainter final : public IPainter {
 public:
  struct Fill {
    Rect rect;
    Color color;
  };
  void fillRect(const Rect& rect, Color color) override { fills.push_back({rect, color}); }
  std::vector<Fill> fills;
};

}  // namespace s::gui::native::headless
