#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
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
  POST,
  CURSOR,
  SET_TIMER,
  KILL_TIMER,
  TITLE,
  KEEP_ON_TOP,
  OPACITY,
  BEGIN_MOVE,
};

struct Call {
  Op op;
  std::int32_t window;  // id of the window the call was made on
  Rect rect;            // CREATE, SET_BOUNDS, REPAINT
  bool flag = false;    // SHOW, ENABLE, CAPTURE, ACCEPT_DROPS (files), REPAINT (erase)
  std::int32_t value =
      0;  // CURSOR (the Cursor), SET_TIMER and KILL_TIMER (the id), POST (the kind)
};

// Every headless window can serve as a top-level window; one made by
// createRoot or by the headless user-interface thread does.
class HeadlessWindow final : public ITopLevelWindow {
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
  // Kept until HeadlessDisplay::deliverPosted.
  bool post(const NativeMessage& message) override;
  // Everything runs on the calling thread; queued work waits like posted
  // messages.
  NativeHandle handle() const override { return handle_; }
  void setFocus() override;
  bool hasFocus() const override;
  // Where the top-level window's keys go (the focused window, else itself).
  HeadlessWindow* keyTarget();
  void setCursor(Cursor cursor) override;
  void setTimer(std::int32_t id, std::int32_t periodMs) override;
  void killTimer(std::int32_t id) override;
  std::uint64_t nativeId() const override { return static_cast<std::uint64_t>(id_); }
  void setTitle(std::u16string_view title) override;
  void requestClose() override;
  bool isClosed() const override { return closed_; }
  void setKeepOnTop(bool on) override;
  void setOpacity(std::int32_t percent) override;
  void minimize() override { showState_ = 1; }
  void maximize(bool on) override { showState_ = on ? 2 : 0; }
  void restore() override { showState_ = 0; }
  // 0 normal, 1 minimised, 2 maximised.
  std::int32_t showState() const { return showState_; }
  // Recorded with the point as the rectangle's corner.
  void beginMove(std::int32_t screenX, std::int32_t screenY) override;

  // Delivers the Timer message of a running timer, as its period ending
  // would; false when no timer of that id runs.
  bool fireTimer(std::int32_t id);
  // Running timers: id and period.
  const std::map<std::int32_t, std::int32_t>& timers() const { return timers_; }
  Cursor cursor() const { return cursor_; }
  const std::u16string& title() const { return title_; }
  bool isKeptOnTop() const { return keptOnTop_; }
  std::int32_t opacity() const { return opacity_; }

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
  friend class HeadlessHandle;
  void markDestroyed();

  HeadlessDisplay& display_;
  NativeHandle handle_;
  HeadlessWindow* parent_;
  std::vector<HeadlessWindow*> children_;
  HeadlessWindow* focused_ = nullptr;  // of a top-level window
  IMessageHook* hook_;
  Rect bounds_;
  std::int32_t id_;
  bool visible_;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool acceptFiles_ = false;
  bool acceptUrls_ = false;
  bool closed_ = false;
  bool keptOnTop_ = false;
  std::int32_t opacity_ = 100;
  std::int32_t showState_ = 0;
  Cursor cursor_ = Cursor::Arrow;
  std::u16string title_;
  std::map<std::int32_t, std::int32_t> timers_;
  std::int32_t defaultHandled_ = 0;
};

// Owns every window it created, destroyed ones included, until it goes away,
// so that a stale pointer in a test never dangles.
class HeadlessDisplay {
 public:
  // A top-level window at `bounds` on the screen, without hook.
  HeadlessWindow* createRoot(const Rect& bounds);
  // A top-level window as the user-interface thread creates it: hidden.
  HeadlessWindow* createTopLevel(const Rect& bounds, IMessageHook* hook);

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // Calls of one kind made on one window.
  std::int32_t count(Op op, const INativeWindow* window) const;
  // Calls of one kind on any window.
  std::int32_t count(Op op) const;

  HeadlessWindow* captured() const { return captured_; }

  // The window of that id, or null.
  HeadlessWindow* find(std::uint64_t nativeId) const;
  // Delivers the posted messages in the order they were posted (windows
  // destroyed since are skipped); returns how many were delivered.
  std::int32_t deliverPosted();

 private:
  friend class HeadlessWindow;
  friend class HeadlessHandle;
  HeadlessWindow* make(HeadlessWindow* parent, const Rect& bounds, bool visible,
                       IMessageHook* hook);
  void record(Op op, const HeadlessWindow& window, const Rect& rect = {}, bool flag = false,
              std::int32_t value = 0);

  struct Posted {
    HeadlessWindow* window;
    NativeMessage message;
    // Queued through the window's handle, in place of the message.
    std::function<void(INativeWindow&)> work;
  };

  std::vector<std::unique_ptr<HeadlessWindow>> windows_;
  std::vector<Call> calls_;
  std::deque<Posted> posted_;
  HeadlessWindow* captured_ = nullptr;
};

// The user-interface thread without a display: everything runs on the
// calling thread. Tasks posted to it wait until runPosted.
class HeadlessUiThread final : public IUiThread {
 public:
  explicit HeadlessUiThread(HeadlessDisplay& display) : display_(display) {}

  bool isCurrent() const override { return true; }
  void call(const std::function<void()>& task) override { task(); }
  void post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
  ITopLevelWindow* createWindow(const Rect& bounds, IMessageHook* hook) override;
  INativeWindow* createPopup(const Rect& bounds, IMessageHook* hook) override;

  // Runs the posted tasks, then delivers the posted messages.
  void runPosted();

 private:
  HeadlessDisplay& display_;
  std::deque<std::function<void()>> tasks_;
};

// Starts headless user-interface threads on one display.
class HeadlessToolkit final : public INativeToolkit {
 public:
  std::unique_ptr<IUiThread> startUiThread() override {
    return std::make_unique<HeadlessUiThread>(display);
  }
  bool postToWindow(std::uint64_t nativeId, std::int32_t code) override;

  HeadlessDisplay display;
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
