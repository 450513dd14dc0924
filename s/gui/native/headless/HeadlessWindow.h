#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "s/gui/IDrawContext.h"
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
  CAPTURE_POPUP,
  FRAMELESS,
  OWNER,
  MIN_SIZE,
  BEGIN_RESIZE,
  SET_ICONS,
  TRAY_ICON,
  TRAY_TIP,
  HOT_KEY,
  WATCH_CLIPBOARD,
};

struct Call {
  Op op;
  std::int32_t window;  // id of the window the call was made on
  // CREATE, SET_BOUNDS, REPAINT; BEGIN_MOVE, BEGIN_RESIZE (the point as the
  // corner); MIN_SIZE (the size)
  Rect rect;
  // SHOW, ENABLE, CAPTURE, CAPTURE_POPUP (on), ACCEPT_DROPS (files), REPAINT
  // (erase), FRAMELESS, TRAY_ICON (show), HOT_KEY (register),
  // WATCH_CLIPBOARD
  bool flag = false;
  // CURSOR (the Cursor), SET_TIMER and KILL_TIMER (the id), POST (the kind),
  // CAPTURE_POPUP (1: obtained), OWNER (the owner's id, -1 for none),
  // BEGIN_RESIZE (the ResizeEdge), SET_ICONS (usable pictures), TRAY_ICON
  // (1: shown), HOT_KEY (the id)
  std::int32_t value = 0;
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
  void setTransparent(bool on) override { transparent_ = on; }
  bool isTransparent() const override { return transparent_; }
  void clientOriginOnScreen(std::int32_t& x, std::int32_t& y) const override;
  void setCapture(bool on) override;
  bool hasCapture() const override;
  // As on X11, with HeadlessDisplay::press and keyDown playing the pointer
  // and the keyboard; refused while HeadlessDisplay::refuseGrabs holds.
  bool capturePopup(bool on) override;
  bool hasPopupCapture() const override;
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
  // Kept for tests (caretSpot), only while the window has the focus.
  void setCaretSpot(std::int32_t x, std::int32_t y) override {
    if (hasFocus()) caretSpot_ = {x, y, 0, 0};
  }
  Rect caretSpot() const { return caretSpot_; }
  // The display keeps one text per selection, shared by all its windows
  // (HeadlessDisplay::selectionText); a request is answered by a posted
  // ClipboardText message.
  void ownSelection(Selection selection, std::u16string_view text) override;
  void requestSelection(Selection selection) override;
  // Where the top-level window's keys go (the focused window, else itself).
  HeadlessWindow* keyTarget();
  void setCursor(Cursor cursor) override;
  void setTimer(std::int32_t id, std::int32_t periodMs) override;
  void killTimer(std::int32_t id) override;
  std::uint64_t nativeId() const override { return static_cast<std::uint64_t>(id_); }
  // The headless thread that made it or its top-level window (null for
  // windows of createRoot).
  IUiThread* uiThread() const override;
  void setTitle(std::u16string_view title) override;
  void requestClose() override;
  bool isClosed() const override { return closed_; }
  void setKeepOnTop(bool on) override;
  void setOpacity(std::int32_t percent) override;
  void minimize() override { showState_ = 1; }
  void maximize(bool on) override { showState_ = on ? 2 : 0; }
  void restore() override { showState_ = 0; }
  void activate() override { ++activations_; }
  std::int32_t activations() const { return activations_; }
  // 0 normal, 1 minimised, 2 maximised.
  std::int32_t showState() const { return showState_; }
  std::int32_t activations_ = 0;
  // Recorded with the point as the rectangle's corner.
  void beginMove(std::int32_t screenX, std::int32_t screenY) override;
  void setFrameless(bool on) override;
  void setOwner(ITopLevelWindow* owner) override;
  void setMinSize(std::int32_t width, std::int32_t height) override;
  // Recorded like beginMove, with the edge as the value.
  void beginResize(ResizeEdge edge, std::int32_t screenX, std::int32_t screenY) override;
  bool windowManagerCanMoveResize() const override;
  // The usable pictures are kept (icons()).
  void setIcons(const std::vector<IconPicture>& pictures) override;
  // As on X11, with HeadlessDisplay::setTray playing the notification area:
  // docking is at once (TRAY_DOCKED is sent before showTrayIcon returns).
  bool hasTray() override;
  bool showTrayIcon() override;
  void hideTrayIcon() override;
  void setTrayTip(std::u16string_view tip) override;
  bool isTrayIconShown() const override { return trayWanted_ && trayDocked_; }
  // As on X11, with HeadlessDisplay::pressHotKey playing the keyboard and
  // holdHotKeyElsewhere other programs.
  bool registerHotKey(std::int32_t id, std::int32_t modifiers, std::int32_t keySym) override;
  void unregisterHotKey(std::int32_t id) override;
  void unregisterAllHotKeys() override;
  // HeadlessDisplay::changeClipboard plays another program copying.
  void watchClipboard(bool on) override;

  const std::vector<IconPicture>& icons() const { return icons_; }
  const std::u16string& trayTip() const { return trayTip_; }
  bool watchesClipboard() const { return watchesClipboard_; }
  // The registered hot keys: id to modifiers and key.
  const std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>>& hotKeys() const {
    return hotKeys_;
  }

  // Delivers the Timer message of a running timer, as its period ending
  // would; false when no timer of that id runs.
  bool fireTimer(std::int32_t id);
  // Running timers: id and period.
  const std::map<std::int32_t, std::int32_t>& timers() const { return timers_; }
  Cursor cursor() const { return cursor_; }
  const std::u16string& title() const { return title_; }
  bool isKeptOnTop() const { return keptOnTop_; }
  std::int32_t opacity() const { return opacity_; }
  bool isFrameless() const { return frameless_; }
  const ITopLevelWindow* owner() const { return owner_; }
  // The minimum size asked for (0, 0: none).
  std::int32_t minWidth() const { return minWidth_; }
  std::int32_t minHeight() const { return minHeight_; }
  bool isPopup() const { return popup_; }
  PopupType popupType() const { return popupType_; }
  // Shown, and its parents likewise, and not destroyed.
  bool isViewable() const;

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
  friend class HeadlessDisplay;
  friend class HeadlessUiThread;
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
  bool transparent_ = false;
  Rect caretSpot_;
  bool destroyed_ = false;
  bool acceptFiles_ = false;
  bool acceptUrls_ = false;
  bool closed_ = false;
  bool keptOnTop_ = false;
  bool popup_ = false;
  PopupType popupType_ = PopupType::DropDownMenu;
  IUiThread* thread_ = nullptr;
  bool frameless_ = false;
  const ITopLevelWindow* owner_ = nullptr;
  std::int32_t minWidth_ = 0;
  std::int32_t minHeight_ = 0;
  std::int32_t opacity_ = 100;
  std::int32_t showState_ = 0;
  Cursor cursor_ = Cursor::Arrow;
  std::u16string title_;
  std::map<std::int32_t, std::int32_t> timers_;
  std::int32_t defaultHandled_ = 0;
  std::vector<IconPicture> icons_;
  std::u16string trayTip_;
  bool trayWanted_ = false;
  bool trayDocked_ = false;
  std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> hotKeys_;
  bool watchesClipboard_ = false;
};

// Owns every window it created, destroyed ones included, until it goes away,
// so that a stale pointer in a test never dangles.
class HeadlessDisplay {
 public:
  // A top-level window at `bounds` on the screen, without hook.
  HeadlessWindow* createRoot(const Rect& bounds);
  // A top-level window as the user-interface thread creates it: hidden.
  HeadlessWindow* createTopLevel(const Rect& bounds, IMessageHook* hook);
  // A pop-up as the user-interface thread creates it: hidden, on the screen.
  HeadlessWindow* createPopup(const Rect& bounds, IMessageHook* hook,
                              PopupType type = PopupType::DropDownMenu);

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // Calls of one kind made on one window.
  std::int32_t count(Op op, const INativeWindow* window) const;
  // Calls of one kind on any window.
  std::int32_t count(Op op) const;

  HeadlessWindow* captured() const { return captured_; }

  // Pop-up captures, kept as the X11 layer keeps them (HeadlessCapture.cpp).
  // The pop-ups holding capture, the top one last.
  const std::vector<HeadlessWindow*>& popupStack() const { return popups_; }
  // While on, pop-up captures are refused, as when another program keeps
  // the pointer or the keyboard.
  void refuseGrabs(bool on) { grabsRefused_ = on; }
  // A left-button press at a screen point over `under` (null: over another
  // program's window), routed as the layer routes it: outside the pop-ups
  // holding capture it dismisses them and reaches nobody; otherwise it goes
  // to the drag capture or to `under`. Returns the window that got it.
  HeadlessWindow* press(HeadlessWindow* under, std::int32_t screenX, std::int32_t screenY);
  // A key pressed while `focused` has the focus: it goes to the top pop-up
  // holding capture, else to `focused`. Returns the window that got it.
  HeadlessWindow* keyDown(HeadlessWindow* focused, std::int32_t key);

  // The monitors the user-interface threads report: one of 1024 x 768 unless
  // set.
  void setMonitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
  const std::vector<Monitor>& monitors() const { return monitors_; }
  // What scale() answers.
  double scale = 1.0;
  // Where queryPointer says the pointer is, and the keys held with it.
  std::int32_t pointerX = 0;
  std::int32_t pointerY = 0;
  std::int32_t pointerModifiers = 0;
  // What windowManagerCanMoveResize answers (no window manager unless set).
  void setWindowManagerCanMoveResize(bool can) { canMoveResize_ = can; }
  bool windowManagerCanMoveResize() const { return canMoveResize_; }

  // The notification area: none unless set. Taking it away makes every
  // shown icon hear TRAY_GONE; bringing it back docks those still wanted
  // (TRAY_DOCKED).
  void setTray(bool running);
  bool hasTray() const { return trayRunning_; }
  // A click on the window's icon with the button `event` names
  // (TRAY_LEFT_UP ...) at a screen point; false when the icon is not shown.
  bool clickTray(HeadlessWindow* window, TrayEvent event, std::int32_t screenX,
                 std::int32_t screenY);
  // Another program holds the key (with exactly these modifiers), or lets
  // it go: registering it fails while held.
  void holdHotKeyElsewhere(std::int32_t modifiers, std::int32_t keySym, bool held);
  // The key pressed: the window whose hot key it is hears HotKey. Returns
  // that window, or null when no hot key has it.
  HeadlessWindow* pressHotKey(std::int32_t modifiers, std::int32_t keySym);
  // Another program took the clipboard: every watching window hears
  // ClipboardChanged. Returns how many did.
  std::int32_t changeClipboard();
  // The in-process selections: what ownSelection left there. Setting one
  // plays another program owning it.
  const std::u16string& selectionText(Selection selection) const;
  void setSelectionText(Selection selection, std::u16string_view text);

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
  // HeadlessCapture.cpp
  void beginDrag(HeadlessWindow* window);
  void endDrag(HeadlessWindow* window);
  bool pushPopup(HeadlessWindow* popup);
  void releasePopup(HeadlessWindow* popup);
  void popFrom(std::size_t from, bool includingFrom);
  void windowGone(HeadlessWindow* window);
  void windowHidden();
  void releaseForWindowManager();

  struct Posted {
    HeadlessWindow* window;
    NativeMessage message;
    // Queued through the window's handle, in place of the message.
    std::function<void(INativeWindow&)> work;
  };

  std::vector<std::unique_ptr<HeadlessWindow>> windows_;
  std::vector<Call> calls_;
  std::deque<Posted> posted_;
  std::u16string selections_[2];
  HeadlessWindow* captured_ = nullptr;
  std::vector<HeadlessWindow*> popups_;
  bool grabsRefused_ = false;
  std::vector<Monitor> monitors_{{{0, 0, 1024, 768}, {0, 0, 1024, 768}, true}};
  bool canMoveResize_ = false;
  bool trayRunning_ = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> heldElsewhere_;
};

// The user-interface thread without a display: everything runs on the
// calling thread. Tasks posted to it wait until runPosted.
class HeadlessUiThread final : public IUiThread {
 public:
  explicit HeadlessUiThread(HeadlessDisplay& display) : display_(display) {}
  // As on X11: the windows it made that are still open are destroyed, each
  // hook told Detached first, children before parents.
  ~HeadlessUiThread() override;
  HeadlessUiThread(const HeadlessUiThread&) = delete;
  HeadlessUiThread& operator=(const HeadlessUiThread&) = delete;

  bool isCurrent() const override { return true; }
  void call(const std::function<void()>& task) override { task(); }
  void post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
  ITopLevelWindow* createWindow(const Rect& bounds, IMessageHook* hook) override;
  INativeWindow* createPopup(const Rect& bounds, IMessageHook* hook, PopupType type) override;
  // Runs the posted tasks and messages until `done` holds or none are left
  // (nothing else could change it: there is no display to wait for).
  bool runUntil(const std::function<bool()>& done) override;
  std::vector<Monitor> monitors() override { return display_.monitors(); }
  Rect virtualScreen() override;
  double scale() const override { return display_.scale; }
  void queryPointer(std::int32_t& screenX, std::int32_t& screenY,
                    std::int32_t& modifiers) override {
    screenX = display_.pointerX;
    screenY = display_.pointerY;
    modifiers = display_.pointerModifiers;
  }

  // Runs the posted tasks, then delivers the posted messages.
  void runPosted();

 private:
  HeadlessDisplay& display_;
  std::deque<std::function<void()>> tasks_;
  // The top-level windows and pop-ups it made.
  std::vector<HeadlessWindow*> windows_;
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

// A drawing context that keeps the rectangles it was asked to fill (where
// they land, after translate) and draws nothing else.
class RecordingPainter final : public IDrawContext {
 public:
  struct Fill {
    Rect rect;
    Color color;
  };
  std::int32_t getWidth() const override { return 0; }
  std::int32_t getHeight() const override { return 0; }
  void fillRect(const Rect& rect, Color color) override {
    fills.push_back({{rect.x + dx_, rect.y + dy_, rect.width, rect.height}, color});
  }
  void drawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Color) override {}
  void drawFrame(const Rect&, Color) override {}
  void fillPolygon(std::span<const Point>, Color) override {}
  void drawPolygon(std::span<const Point>, Color) override {}
  TextSize measureText(std::u16string_view, const win::Font&) override { return {}; }
  void drawText(std::u16string_view, std::int32_t, std::int32_t, const win::Font&) override {}
  void drawText(std::u16string_view, const Rect&, const win::Font&, std::int32_t) override {}
  void setClip(const Rect&) override {}
  void clearClip() override {}
  void translate(std::int32_t dx, std::int32_t dy) override {
    dx_ += dx;
    dy_ += dy;
  }
  void clipTo(const Rect&) override {}
  void save() override { saved_.push_back({dx_, dy_}); }
  void restore() override {
    if (saved_.empty()) return;
    dx_ = saved_.back().first;
    dy_ = saved_.back().second;
    saved_.pop_back();
  }
  void drawImage(image::IBufferedImage&, std::int32_t, std::int32_t) override {}

  std::vector<Fill> fills;

 private:
  std::int32_t dx_ = 0;
  std::int32_t dy_ = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> saved_;
};

}  // namespace s::gui::native::headless
