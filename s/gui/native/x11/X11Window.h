#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "s/gui/native/NativeWindow.h"
#include "s/gui/native/x11/WindowHandle.h"

namespace s::gui::native::x11 {

class TrayIcon;
class UiThread;

// One X window: a top-level window (framed by the window manager), a pop-up
// (override-redirect, placed by the program) or a child window of a
// component. Created, used and destroyed on its thread; other threads reach
// it through its handle (`requestClose` and `isClosed` go through it too).
class X11Window final : public ITopLevelWindow {
 public:
  enum class Kind { TOP_LEVEL, POPUP, CHILD };

  // Creates the X window (hidden unless `visible`). `parent` is null for top
  // levels and pop-ups, whose bounds are on the screen.
  X11Window(UiThread& thread, Kind kind, X11Window* parent, const Rect& bounds, bool visible,
            IMessageHook* hook, PopupType popupType = PopupType::DropDownMenu);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  INativeWindow* createChild(const Rect& bounds, bool visible, IMessageHook* hook) override;
  void destroy() override;
  void setBounds(const Rect& bounds) override;
  Rect getBounds() const override { return bounds_; }
  void show(bool visible) override;
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool isEnabled() const override { return enabled_; }
  void repaintRect(const Rect& rect, bool erase) override;
  void setTransparent(bool on) override { transparent_ = on; }
  bool isTransparent() const override { return transparent_.load(); }
  void clientOriginOnScreen(std::int32_t& x, std::int32_t& y) const override;
  void setCapture(bool on) override;
  bool hasCapture() const override;
  bool capturePopup(bool on) override;
  bool hasPopupCapture() const override;
  void acceptDrops(bool files, bool urls) override;
  void finishDrop() override { dropTaken_ = true; }
  bool send(NativeMessage& message) override;
  bool post(const NativeMessage& message) override;
  NativeHandle handle() const override { return handle_; }
  void setFocus() override;
  bool hasFocus() const override;
  void setCaretSpot(std::int32_t x, std::int32_t y) override;
  void ownSelection(Selection selection, std::u16string_view text) override;
  void requestSelection(Selection selection) override;
  void setCursor(Cursor cursor) override;
  void setTimer(std::int32_t id, std::int32_t periodMs) override;
  void killTimer(std::int32_t id) override;
  std::uint64_t nativeId() const override { return window_; }
  IUiThread* uiThread() const override;
  void setTitle(std::u16string_view title) override;
  void requestClose() override;
  bool isClosed() const override { return closed_.load(); }
  void setKeepOnTop(bool on) override;
  void setOpacity(std::int32_t percent) override;
  void minimize() override;
  void maximize(bool on) override;
  void restore() override;
  void activate() override;
  void beginMove(std::int32_t screenX, std::int32_t screenY) override;
  void setFrameless(bool on) override;
  void setOwner(ITopLevelWindow* owner) override;
  void setMinSize(std::int32_t width, std::int32_t height) override;
  void beginResize(ResizeEdge edge, std::int32_t screenX, std::int32_t screenY) override;
  bool windowManagerCanMoveResize() const override;
  void setIcons(const std::vector<IconPicture>& pictures) override;
  bool hasTray() override;
  bool showTrayIcon() override;
  void hideTrayIcon() override;
  void setTrayTip(std::u16string_view tip) override;
  bool isTrayIconShown() const override;
  bool registerHotKey(std::int32_t id, std::int32_t modifiers, std::int32_t keySym) override;
  void unregisterHotKey(std::int32_t id) override;
  void unregisterAllHotKeys() override;
  void watchClipboard(bool on) override;

  // The usable icon pictures last set.
  const std::vector<IconPicture>& icons() const { return icons_; }

  // On the thread: the hook, then the default handling and afterDefault.
  bool deliver(NativeMessage& message);
  // Delivers dropped files or a dropped URL; true when the hook took the
  // drop (finishDrop).
  bool deliverDrop(NativeMessage& message);

  Window xid() const { return window_; }
  Kind kind() const { return kind_; }
  X11Window* parent() const { return parent_; }
  const std::vector<X11Window*>& children() const { return children_; }
  UiThread& thread() const { return thread_; }
  bool isDestroyed() const { return destroyed_; }
  bool acceptsFiles() const { return acceptFiles_; }
  bool acceptsUrls() const { return acceptUrls_; }
  // Whether input reaches the window: it and every window above it enabled.
  bool takesInput() const;
  // Shown, with a size X can give a window, and its parents likewise.
  bool isViewable() const;
  // The top-level window or pop-up this window lies in.
  X11Window* topLevel();
  // Where this top-level window's keys go: the window that took the focus,
  // else the top-level window itself.
  X11Window* keyTarget();

  // Exposure (in the screen's pixels): the area is remembered until the
  // last event of a series.
  void exposed(const Rect& area, bool last);
  // Paints what repaintRect asked for since the last time; the thread calls
  // it once per round of its loop.
  void paintDirty();
  // The window manager moved or resized a top-level window (the screen's
  // pixels).
  void configured(const Rect& device);

 private:
  // Ends the program with a message when called off the window's thread.
  void onOwnThread(const char* call) const;
  // Queues `work` for this window on its thread, from any thread; dropped
  // when the window is gone by then. False once the thread is ending.
  bool queueForWindow(std::function<void(X11Window&)> work);
  void createXWindow(bool visible);
  void applyMapping();
  void destroyTree();
  void forgetChild(X11Window* child);
  // A request to the window manager about this window.
  void tellWindowManager(Atom type, long l0, long l1, long l2, long l3, long l4);
  // Hands the pointer to the window manager to move or resize the window
  // (an EWMH direction).
  void moveResize(long direction, std::int32_t screenX, std::int32_t screenY);

  UiThread& thread_;
  const std::shared_ptr<WindowHandle> handle_;
  const Kind kind_;
  // Of a pop-up: what it tells the window system it is.
  const PopupType popupType_;
  X11Window* parent_;
  std::vector<X11Window*> children_;
  // Of a top-level window or pop-up: the window its keys go to, if not itself.
  X11Window* focused_ = nullptr;
  IMessageHook* hook_;
  Window window_ = 0;
  Rect bounds_;
  Rect pendingExpose_;
  // Areas to repaint, gathered until the thread paints them in one go.
  Rect dirty_;
  bool dirtyErase_ = false;
  bool paintQueued_ = false;
  bool visible_;
  bool mapped_ = false;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool acceptFiles_ = false;
  bool acceptUrls_ = false;
  bool dropTaken_ = false;
  std::atomic<bool> closed_{false};
  std::atomic<bool> transparent_{false};
  std::vector<IconPicture> icons_;
  // Of a top-level window, once asked for.
  std::unique_ptr<TrayIcon> trayIcon_;
};

}  // namespace s::gui::native::x11
