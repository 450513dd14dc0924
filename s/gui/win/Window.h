#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "s/gui/IWindow.h"
#include "s/gui/native/NativeWindow.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/Component.h"
#include "s/gui/win/FrameHit.h"
#include "s/gui/win/HoverEffects.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// The report of a hot key another program holds: "(" error ") HotKey ", the
// modifiers as "Alt+", "Ctrl+", "Shift+", "WinKey+" in that order, the key
// code in decimal, " has been occupied by another application.".
std::u16string hotKeyTakenText(std::int32_t error, std::int32_t modifiers, std::int32_t key);

// The toolkit's top-level window. It owns a user-interface thread and the
// native top-level window on it; its children live in a content box that
// fills the window and is laid out by the window's layout manager. Every
// listener call and every native call happens on the window's thread; the
// operations other threads call hand themselves over to it.
class Window : public thread::PooledObject<Window, Component<IWindow>>,
               private native::IMessageHook {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_Window";
  static constexpr std::int32_t POOL_CAPACITY = 0;

  // Private window messages, from this process or another.
  static constexpr std::int32_t INVOKE_MESSAGE = 1025;
  static constexpr std::int32_t RESTORE_MESSAGE = 1027;
  static constexpr std::int32_t REFRESH_MESSAGE = 1031;
  // Message boxes of the three kinds (1028 + kind): `text` holds the
  // caption, a line feed, then the message.
  static constexpr std::int32_t MESSAGE_BOX_MESSAGE = 1028;
  // Posted by other threads of this process to have work done on the
  // window's thread; their values ride in the message:
  //   REGISTER_HOT_KEY_MESSAGE: `text` the name, `modifiers`, `key`, and
  //     `screenX` 1 to report a key another program holds;
  //   UNREGISTER_HOT_KEY_MESSAGE: `text` the name;
  //   START_TIMER_MESSAGE: `key` the timer's id, `screenX` its period in ms;
  //   STOP_TIMER_MESSAGE: `key` the timer's id;
  //   ATTACH_CHILD_MESSAGE: `component` the child to add.
  static constexpr std::int32_t REGISTER_HOT_KEY_MESSAGE = 1036;
  static constexpr std::int32_t UNREGISTER_HOT_KEY_MESSAGE = 1037;
  static constexpr std::int32_t UNREGISTER_ALL_HOT_KEYS_MESSAGE = 1038;
  static constexpr std::int32_t START_TIMER_MESSAGE = 1044;
  static constexpr std::int32_t STOP_TIMER_MESSAGE = 1045;
  static constexpr std::int32_t ATTACH_CHILD_MESSAGE = 32770;
  // The error number a hot key held by another program is reported with.
  static constexpr std::int32_t HOT_KEY_TAKEN_ERROR = 1409;
  // Custom timers run under native ids from this number on.
  static constexpr std::int32_t CUSTOM_TIMER_BASE = 10000;
  // The size a window is created with.
  static constexpr std::int32_t INITIAL_WIDTH = 240;
  static constexpr std::int32_t INITIAL_HEIGHT = 120;

  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Starts the window's thread on `toolkit` and creates the native window
  // there, hidden, 240 x 120 pixels. False when the window system cannot be
  // reached; the window then does nothing.
  bool create(native::INativeToolkit& toolkit);
  // Creates the native window on the thread of `owner` (a message box or a
  // dialog of that window), hidden and kept above it. The owner must
  // outlive this window.
  bool createOn(IWindow& owner);
  void showMessage(std::int32_t kind, std::u16string_view caption,
                   std::u16string_view text) override;
  // The message boxes showing now (tests read them).
  const std::vector<Window*>& getMessageBoxes() const { return messageBoxes_; }
  // Brings the shown window to the front with the keyboard focus.
  void activate();
  // The thread the window lives on (null before create).
  native::IUiThread* getUiThread() const { return thread_; }
  // Ends the thread and the native window; the window can be created again.
  void clear() override;

  // IEventListener: the attached localizer's language changes.
  void onEvent(base::IObject* source, std::int32_t code) override;

  // IComponent.
  std::int32_t getMinWidth() const override;
  std::int32_t getMinHeight() const override;
  std::int32_t getMinClientWidth() const override;
  std::int32_t getMinClientHeight() const override;
  std::int32_t getPreferredWidth() const override;
  std::int32_t getPreferredHeight() const override;
  std::int32_t getPreferredClientWidth() const override;
  std::int32_t getPreferredClientHeight() const override;
  void setVisible(bool show, bool relayout) override;
  void add(IComponent* child) override;
  void insert(IComponent* child, std::int32_t index) override;
  void remove(IComponent* child) override;
  bool isContainer() const override { return true; }
  void invalidateLayout() override;
  std::int32_t getChildCount() const override;
  IComponent* getChild(std::int32_t index) const override;
  const col::_array::ArrayP* getChildren() const override;

  // IWindow.
  void close() override;
  void cancelClose() override { closeCancelled_ = true; }
  bool isClosed() const override { return closed_.load(); }
  void waitUntilClosed() const override;
  void addWindowListener(std::int32_t code, events::IEventListener* listener) override;
  void removeWindowListener(std::int32_t code, events::IEventListener* listener) override;
  void setTitle(std::u16string_view title) override;
  std::u16string getTitle() const override;
  void setTitleIds(std::int32_t titleId, std::int32_t versionId) override;
  void setLocalizer(lang::Localizer* localizer) override;
  lang::Localizer* getLocalizer() const override { return localizer_; }
  void setSkin(drawer::ISkin* skin) override;
  drawer::ISkin* getSkin() const override { return skin_; }
  void setStatusBar(IComponent* bar) override;
  IComponent* getStatusBar() const override { return statusBar_; }
  void setEasyDrag(bool on) override;
  bool isEasyDrag() const override { return easyDrag_; }
  void setKeepOnTop(bool on) override;
  bool isKeptOnTop() const override { return keepOnTop_; }
  void setOpacity(std::int32_t percent) override;
  std::int32_t getOpacity() const override { return opacity_; }
  void setOpacityOnlyOnTop(bool on) override;
  void setMiddleClickAction(std::u16string_view action) override;
  std::u16string getMiddleClickAction() const override { return middleClickAction_; }
  void setKeepMinimumSize(bool width, bool height) override;
  void setFrameDrawer(base::IObject* drawer) override;
  bool isSkinned() const override { return frameDrawer_ != nullptr; }
  void minimize() override;
  void maximize() override;
  void restore() override;
  bool isMinimized() const override { return minimized_; }
  bool isMaximized() const override { return maximized_; }
  void iconize() override;
  bool isIconized() const override { return iconized_; }
  void setFadeOnHover(bool on) override;
  void setSlideOnHover(bool on) override;
  void setHoverOnlyOnTop(bool onlyOnTop, bool shiftOverride) override;
  void setSlideSize(std::int32_t width, std::int32_t height) override;
  void setHoverDelay(std::int32_t seconds) override;
  void setFollowPointer(bool on) override;
  void setClampToScreen(bool on) override;
  void setCheckVisibleOnShow(bool on) override;
  void setCloseToTray(bool on) override;
  void setAlwaysShowTrayIcon(bool on) override;
  void setTrayClickToggles(bool on) override;
  void setTrayMenu(std::function<void(std::int32_t x, std::int32_t y)> open) override;
  bool isTrayIconShown() const override;
  bool registerHotKey(std::u16string_view name, std::int32_t modifiers, std::int32_t key,
                      bool reportFailure) override;
  void unregisterHotKey(std::u16string_view name) override;
  void unregisterAllHotKeys() override;
  std::int32_t getHotKeyId(std::u16string_view name) const override;
  void setHotKeyReporter(std::function<void(std::u16string_view)> reporter) override;
  void setClipboardViewer(bool on) override;
  void setIcons(const std::vector<native::IconPicture>& pictures) override;
  IComponent* getFocus() const override;
  void moveFocus(bool backward) override;
  void sendStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                  std::u16string_view text) override;
  std::u16string getInvokeName() const override { return invokeName_; }
  std::int32_t getInvokeFirst() const override { return invokeFirst_; }
  std::int32_t getInvokeSecond() const override { return invokeSecond_; }
  std::u16string getInvokeText() const override { return invokeText_; }
  std::int32_t getEventKey() const override { return eventKey_; }
  std::int32_t getEventWheelLines() const override { return eventWheelLines_; }
  std::int32_t getEventHotKey() const override { return eventHotKey_; }
  std::int32_t getEventTimer() const override { return eventTimer_; }

  // Not part of the interface.
  // The box that holds the window's children (tests and the gallery read it).
  Box* getContent() const { return content_; }
  // The rectangle proposed while the user resizes; code-8 listeners may
  // change it.
  native::Rect getSizingRect() const { return sizingRect_; }
  void setSizingRect(const native::Rect& rect) { sizingRect_ = rect; }
  // Custom timers (code 26 with the id).
  void startTimer(std::int32_t id, std::int32_t periodMs);
  void stopTimer(std::int32_t id);
  // Where a point of the window (relative to its top-left corner) lies for
  // moving and resizing, with the right button held or not.
  FrameArea frameAreaAt(std::int32_t x, std::int32_t y, bool rightButtonHeld) const;

 private:
  // IMessageHook of the native top-level window, and of messages the
  // content's boxes pass up to it.
  bool beforeDefault(native::NativeMessage& message) override;
  void afterDefault(native::NativeMessage& message) override;

  void moved() override;
  void tell(std::int32_t code);
  native::ITopLevelWindow* top() const;
  void layoutContent();
  bool createNative();
  void openMessageBox(std::int32_t kind, std::u16string_view captionAndText);
  void closeMessageBoxes();
  // Moves the status bar to the bottom of the content's client area.
  void dockStatusBar();
  void rebuildTitle();
  void applyOpacity();
  void closeNow();
  void privateMessage(const native::NativeMessage& message);
  void pointerPressed(const native::NativeMessage& message, bool rightHeld, bool tellPress);
  void pointerMoved(const native::NativeMessage& message);
  void pointerReleased();
  // Passes a rectangle proposed by resizing through the sizing listeners
  // and the minimum-size switches; the size the window takes.
  native::Rect proposeSize(const native::Rect& proposed, FrameArea area);
  // Tells the window system the smallest size the user may resize to.
  void applyMinSizeHint();
  void keyPressed(native::NativeMessage& message);
  // The window became active or stopped being so.
  void activated(bool active);
  // A click on the notification-area icon, or its docking.
  void trayMessage(const native::NativeMessage& message);
  // The window's left and top edges on the screen.
  native::Rect screenBounds() const;
  // Where the window may be on the screen: the position clamping leaves.
  native::Rect clampedToScreen(const native::Rect& bounds) const;
  // Centres the window when checking on show asks for it.
  void placeVisible();

  // What the hover behaviours act on: this window, on its thread.
  class HoverHost final : public IHoverHost {
   public:
    explicit HoverHost(Window& window) : window_(window) {}
    std::int32_t opacity() const override { return window_.shownOpacity_; }
    void setOpacity(std::int32_t percent) override;
    native::Rect bounds() const override { return window_.screenBounds(); }
    void setBounds(const native::Rect& bounds) override;
    PointerState pointer() const override;
    bool isKeptOnTop() const override { return window_.keepOnTop_; }
    void startTimer(std::int32_t id, std::int32_t periodMs) override;
    void stopTimer(std::int32_t id) override;

   private:
    Window& window_;
  };

  // The user-interface thread the window lives on: its own, or the one of
  // the window it was created on (createOn).
  std::unique_ptr<native::IUiThread> ownThread_;
  native::IUiThread* thread_ = nullptr;
  Box* content_ = nullptr;
  std::map<std::int32_t, std::vector<events::IEventListener*>> listeners_;
  std::u16string title_;
  std::int32_t titleId_ = -1;
  std::int32_t versionId_ = -1;
  lang::Localizer* localizer_ = nullptr;
  drawer::ISkin* skin_ = nullptr;
  IComponent* statusBar_ = nullptr;
  std::vector<Window*> messageBoxes_;
  base::IObject* frameDrawer_ = nullptr;

  std::atomic<bool> closed_{false};
  mutable std::mutex closedLock_;
  mutable std::condition_variable closedChanged_;
  bool closeCancelled_ = false;
  bool easyDrag_ = false;
  bool keepOnTop_ = false;
  bool opacityOnlyOnTop_ = false;
  std::int32_t opacity_ = 100;
  // The opacity the window shows now (fading changes it for a while).
  std::int32_t shownOpacity_ = 100;
  HoverHost hoverHost_{*this};
  HoverEffects hover_{hoverHost_};
  bool clampToScreen_ = false;
  bool checkVisibleOnShow_ = false;
  std::u16string middleClickAction_{DO_NOTHING};
  bool keepMinWidth_ = false;
  bool keepMinHeight_ = false;
  bool minimized_ = false;
  bool maximized_ = false;
  bool iconized_ = false;
  bool closeToTray_ = false;
  bool alwaysShowTrayIcon_ = false;
  bool trayClickToggles_ = true;
  bool clipboardViewer_ = false;
  bool active_ = false;
  std::chrono::steady_clock::time_point deactivatedAt_;
  // Registered hot keys by name, and the id the last one got.
  std::map<std::u16string, std::int32_t> hotKeys_;
  std::int32_t lastHotKeyId_ = 0;
  std::function<void(std::u16string_view)> hotKeyReporter_;
  std::function<void(std::int32_t, std::int32_t)> trayMenu_;

  // A drag of the window by the pointer: moving or resizing from an edge.
  FrameArea dragArea_ = FrameArea::CLIENT;
  bool rightHeld_ = false;
  native::Cursor cursor_ = native::Cursor::Arrow;
  native::Rect dragStart_;
  std::int32_t dragX_ = 0;
  std::int32_t dragY_ = 0;
  native::Rect sizingRect_;
  // The edge the window manager is resizing the window from, if it is.
  FrameArea managerSizing_ = FrameArea::CLIENT;
  bool managerResized_ = false;
  // The smallest size last given to the window system.
  std::int32_t minHintWidth_ = 0;
  std::int32_t minHintHeight_ = 0;

  std::u16string invokeName_;
  std::int32_t invokeFirst_ = 0;
  std::int32_t invokeSecond_ = 0;
  std::u16string invokeText_;
  std::int32_t eventKey_ = 0;
  std::int32_t eventWheelLines_ = 0;
  std::int32_t eventHotKey_ = 0;
  std::int32_t eventTimer_ = 0;
};

}  // namespace s::gui::win
