#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "s/gui/native/NativeHandle.h"

// What a toolkit component needs from the platform's windowing layer. One
// INativeWindow backs each component; it is always created as a child of its
// parent component's native window, on the same user-interface thread (on X11:
// one Display per user-interface thread, one child X window per component).
// This header is portable: no platform header is included here or by any file
// outside s/gui/native/.
namespace s::gui::native {

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool operator==(const Rect&) const = default;
};

// 24-bit colour 0x00BBGGRR, as components store it.
using Color = std::uint32_t;

constexpr Color rgb(std::int32_t r, std::int32_t g, std::int32_t b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

}  // namespace s::gui::native

namespace s::gui {
class IDrawContext;
}

namespace s::gui::native {

// The kinds of native message a component's hook sees.
enum class MessageKind : std::int32_t {
  FilesDropped,    // `paths`: the dropped files as local paths
  MouseMove,       // `screenX`, `screenY`: pointer position
  LeftButtonDown,  // `screenX`, `screenY`
  MouseWheel,      // `screenX`, `screenY`, `wheelNotches` (> 0: away from the user)
  // `dc`, `rect`: the area to paint, in client coordinates, which are also
  // the coordinates of `dc`.
  Paint,
  EraseBackground,  //
  HitTest,          // `screenX`, `screenY`; the answer goes into `result` (HitResult)
  KeyDown,          // `key`: platform key code; `text`: what the key types; `modifiers`
  DialogCode,       // the answer goes into `result` (DialogCode bits)
  // `code`: one of the toolkit's private message numbers; `component`,
  // `text`. A top-level window also gets them from other processes (without
  // component or text).
  Private,
  LeftButtonUp,      // `screenX`, `screenY`
  RightButtonDown,   // `screenX`, `screenY`
  RightButtonUp,     // `screenX`, `screenY`
  MiddleButtonDown,  // `screenX`, `screenY`
  CaptureLost,       // the pointer capture ended without the window releasing it
  Close,             // the user or the window manager asks a top-level window to close
  Timer,             // `code`: the id the timer was set with
  Configure,         // `rect`: the window's new bounds (a top-level window: on the screen)
  Activate,          // `code`: 1 when the top-level window became active, 0 when it lost that
  MouseEnter,        // `screenX`, `screenY`: the pointer came into the window
  MouseLeave,        // `screenX`, `screenY`: the pointer left it (also into a child window)
  KeyUp,             // `key`, `modifiers`: a key was let go
  MiddleButtonUp,    // `screenX`, `screenY`
  // `screenX`, `screenY`: the second press of a double click, in place of its
  // LeftButtonDown (a LeftButtonUp follows as usual).
  LeftButtonDoubleClick,
  FocusGained,  // the window became the one its top-level window's keys go to
  FocusLost,    // another window of the top-level window took the keys
  // The pop-up's capture ended without the pop-up releasing it: a press
  // outside the pop-ups of the chain, or the pop-up it was opened from went
  // away. The pop-up is expected to close.
  PopupDismissed,
  // `text`: the URL dropped on a window that takes URLs; the hook calls
  // finishDrop when it takes it.
  UrlDropped,
  // The user-interface thread is ending and takes the window down itself:
  // the hook lets go of it (children get it before their parents).
  Detached,
  // `code`: the id of a global hot key (ITopLevelWindow::registerHotKey) that
  // was pressed; once per press, however long the keys are held.
  HotKey,
  // Another owner took the clipboard (ITopLevelWindow::watchClipboard).
  ClipboardChanged,
  // The answer to INativeWindow::requestSelection: `code` is the Selection
  // asked for, `text` its text (empty when no program owns it or it holds
  // no text).
  ClipboardText,
  // `code`: the command id the user chose in a menu opened for this window
  // (the menu's owner).
  Command,
};

// The selections programs share texts through: the clipboard (copy, cut
// and paste) and the primary selection (what is selected now, pasted with
// the middle button).
enum Selection : std::int32_t { SELECTION_CLIPBOARD = 0, SELECTION_PRIMARY = 1 };

// Key codes of `NativeMessage::key` the toolkit itself acts on (the
// platform's key symbols; X11 uses these values).
enum Key : std::int32_t {
  KEY_SPACE = 0x20,
  KEY_BACKSPACE = 0xFF08,
  KEY_TAB = 0xFF09,
  KEY_BACK_TAB = 0xFE20,  // Shift+Tab on keyboards that map it so
  KEY_RETURN = 0xFF0D,
  KEY_ESCAPE = 0xFF1B,
  KEY_HOME = 0xFF50,
  KEY_LEFT = 0xFF51,
  KEY_UP = 0xFF52,
  KEY_RIGHT = 0xFF53,
  KEY_DOWN = 0xFF54,
  KEY_PAGE_UP = 0xFF55,
  KEY_PAGE_DOWN = 0xFF56,
  KEY_END = 0xFF57,
  KEY_KEYPAD_ENTER = 0xFF8D,
  KEY_DELETE = 0xFFFF,
  // Editing keys of text fields, with their keypad twins.
  KEY_INSERT = 0xFF63,
  KEY_KP_HOME = 0xFF95,
  KEY_KP_LEFT = 0xFF96,
  KEY_KP_RIGHT = 0xFF98,
  KEY_KP_END = 0xFF9C,
  KEY_KP_INSERT = 0xFF9E,
  KEY_KP_DELETE = 0xFF9F,
};

// Bits of `NativeMessage::modifiers`: the keys held with a key or pointer message.
enum Modifier : std::int32_t { MOD_SHIFT = 1, MOD_CONTROL = 2, MOD_ALT = 4, MOD_SUPER = 8 };

// One picture of a window's icon: `width` x `height` pixels, rows top-down,
// each pixel 0xAARRGGBB with straight (not premultiplied) alpha. A window
// offers several sizes; the window system picks.
struct IconPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> argb;
};

// The private message (`code`) a top-level window's hook gets about its
// notification-area icon; `key` is the TrayEvent, `screenX`/`screenY` the
// pointer's position.
constexpr std::int32_t TRAY_MESSAGE = 1026;

enum TrayEvent : std::int32_t {
  TRAY_LEFT_UP,    // a click on the icon: the left button was let go over it
  TRAY_RIGHT_UP,   // the right one
  TRAY_MIDDLE_UP,  // the middle one
  TRAY_DOCKED,     // the notification area took the icon in
  // The notification area went away while the icon was shown: the window
  // may want to come back to the screen. The icon comes back by itself when
  // a notification area appears again (TRAY_DOCKED then), until hidden.
  TRAY_GONE,
};

// Pointer shapes a window can show.
enum class Cursor : std::int32_t {
  Arrow,
  Hand,
  Text,      // the I-beam over editable text
  SizeWE,    // left and right edges
  SizeNS,    // top and bottom edges
  SizeNWSE,  // top-left and bottom-right corners
  SizeNESW,  // top-right and bottom-left corners
  Move,
};

enum HitResult : std::int32_t { HIT_CLIENT = 1, HIT_TRANSPARENT = -1 };

// Bits of the answer to a DialogCode query.
enum DialogCode : std::int32_t { WANTS_ARROWS = 1, WANTS_TAB = 2, WANTS_ALL_KEYS = 4 };

struct NativeMessage {
  MessageKind kind = MessageKind::Private;
  std::int32_t code = 0;
  std::int32_t screenX = 0;
  std::int32_t screenY = 0;
  std::int32_t wheelNotches = 0;
  std::int32_t key = 0;
  std::int32_t modifiers = 0;  // Modifier bits
  Rect rect;
  // What a Paint message draws with (an s::gui::IDrawContext).
  IDrawContext* dc = nullptr;
  std::vector<std::u16string> paths;
  // FilesDropped: how many entries of the drop named no file of this
  // machine (web addresses, other hosts, trash: or recent: locations).
  std::int32_t otherEntries = 0;
  std::u16string text;
  // The component a private message is about (an s::gui::IComponent).
  void* component = nullptr;
  // The answer of the message, where it has one (hit test, dialog code).
  std::int32_t result = 0;
  // Set while a container offers the message to one of its children: the
  // child then leaves passing it further on to the container that asked.
  bool offered = false;
};

// The TRAY_MESSAGE about `event` at a screen point.
inline NativeMessage trayMessage(TrayEvent event, std::int32_t screenX, std::int32_t screenY) {
  NativeMessage message;
  message.kind = MessageKind::Private;
  message.code = TRAY_MESSAGE;
  message.key = event;
  message.screenX = screenX;
  message.screenY = screenY;
  return message;
}

class IUiThread;

// A component's view of the messages of its native window. `beforeDefault`
// runs first; when it reports handled, the platform's default handling and
// `afterDefault` are skipped.
class IMessageHook {
 public:
  virtual ~IMessageHook() = default;
  virtual bool beforeDefault(NativeMessage& message) = 0;
  virtual void afterDefault(NativeMessage& message) = 0;
};

// One native window. Its calls happen on the user-interface thread that
// created it. Other threads hold its `handle()` (taken on that thread) rather
// than the pointer: the window may be destroyed at any time on its thread.
class INativeWindow {
 public:
  virtual ~INativeWindow() = default;

  // Creates a child window with the given bounds (parent client coordinates)
  // and visibility; `hook` sees its messages (may be null).
  virtual INativeWindow* createChild(const Rect& bounds, bool visible, IMessageHook* hook) = 0;
  // Destroys this window and every child window below it. The object must not
  // be used afterwards; a window being destroyed does not call its hook.
  virtual void destroy() = 0;

  // Moves and resizes in one call (parent client coordinates).
  virtual void setBounds(const Rect& bounds) = 0;
  virtual Rect getBounds() const = 0;
  virtual void show(bool visible) = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  // Redraws the rectangle of the client area now (erasing it first when asked).
  virtual void repaintRect(const Rect& rect, bool erase) = 0;
  // A transparent window shows what its parent paints behind it: before it
  // paints, the parents up to the first window that is not transparent
  // paint that area into the same drawing context. Any thread may switch it.
  virtual void setTransparent(bool on) = 0;
  virtual bool isTransparent() const = 0;
  // Screen position of the client origin.
  virtual void clientOriginOnScreen(std::int32_t& x, std::int32_t& y) const = 0;
  // Pointer capture (on X11 a pointer grab): all pointer messages go to this
  // window until it is released.
  virtual void setCapture(bool on) = 0;
  virtual bool hasCapture() const = 0;

  // Pop-up capture, for menus and drop-down lists (a window made by
  // IUiThread::createPopup, shown). While a pop-up holds it, keys go to it
  // wherever the pointer is, pointer messages over the thread's own windows
  // reach those windows, and a press outside every pop-up holding capture
  // ends them all: each gets PopupDismissed (the last captured first) and the
  // press goes nowhere. A pop-up opened from a captured pop-up (a sub-menu)
  // captures on top of it and takes the keys; releasing it gives them back
  // to the one below. Releasing a pop-up that has others above it dismisses
  // those, as does hiding or destroying it. A drag capture (setCapture)
  // inside a pop-up leaves its capture in place, and a pop-up capturing
  // ends a drag elsewhere. Returns whether the capture was obtained: false
  // for a window that is not a shown pop-up, and when another program holds
  // the pointer or keyboard and keeps it for a while (the pop-up should then
  // close: nothing could dismiss it). Releasing answers true.
  virtual bool capturePopup(bool on) = 0;
  // Whether the window is one of the pop-ups holding capture.
  virtual bool hasPopupCapture() const = 0;
  // Whether file drops (as local paths) and URL drops reach this window.
  virtual void acceptDrops(bool files, bool urls) = 0;
  // Called by the hook while it handles FilesDropped or UrlDropped: the drop was taken (on
  // X11 the drop source then hears that it was accepted; it hears the end of
  // every drop, taken or not).
  virtual void finishDrop() = 0;
  // Delivers a message on the window's thread and returns once it has been
  // handled: the hook first, then (unless handled) the default handling and
  // the hook's afterDefault. Called on the window's own thread it runs at
  // once; from another thread the caller waits. Returns whether the hook
  // handled it (false as well when the window or its thread is gone).
  virtual bool send(NativeMessage& message) = 0;
  // Queues a copy of the message for the window's thread and returns at once;
  // false when it cannot be delivered.
  virtual bool post(const NativeMessage& message) = 0;
  // Makes this window the one that receives its top-level window's keys
  // (from the window system, whichever window the pointer is over): the
  // previous one gets FocusLost, this one FocusGained. A top-level window without
  // such a window gets its keys itself.
  virtual void setFocus() = 0;
  virtual bool hasFocus() const = 0;
  // Where this window's text caret is (client coordinates) while it has the
  // focus: the input method shows the text being composed and its
  // candidates there. A window without the focus is not asked.
  virtual void setCaretSpot(std::int32_t x, std::int32_t y) = 0;
  // Makes this window's program the owner of the selection, holding `text`:
  // other programs asking for it get the text until another owner takes it.
  // The text outlives the window (it belongs to its user-interface thread).
  virtual void ownSelection(Selection selection, std::u16string_view text) = 0;
  // Asks for the selection's text, from whichever program owns it. The
  // answer comes later, on the window's thread, as a ClipboardText message
  // to this window (also when nobody owns it: empty then); a window
  // destroyed meanwhile hears nothing.
  virtual void requestSelection(Selection selection) = 0;
  // The reference other threads use to reach this window (see INativeHandle).
  virtual NativeHandle handle() const = 0;

  // The pointer shape while the pointer is over this window.
  virtual void setCursor(Cursor cursor) = 0;
  // Starts (or restarts) the timer `id`: every `periodMs` milliseconds the
  // window's thread delivers a Timer message with `code` = id until the timer
  // is killed or the window destroyed.
  virtual void setTimer(std::int32_t id, std::int32_t periodMs) = 0;
  virtual void killTimer(std::int32_t id) = 0;
  // The window system's id of the window (on X11 the Window), for talking to
  // other processes about it.
  virtual std::uint64_t nativeId() const = 0;
  // The user-interface thread the window lives on (null for a headless
  // window made outside one).
  virtual IUiThread* uiThread() const = 0;
};

// The edge or corner of a window being resized, clockwise from the top-left
// corner.
enum class ResizeEdge : std::int32_t {
  TopLeft,
  Top,
  TopRight,
  Right,
  BottomRight,
  Bottom,
  BottomLeft,
  Left,
};

// A top-level window: framed by the window manager, with a title and a close
// request. Created hidden.
class ITopLevelWindow : public INativeWindow {
 public:
  virtual void setTitle(std::u16string_view title) = 0;
  // Asks the window to close, as the window manager's close button does: the
  // hook sees a Close message; unless it handles it, the window hides and
  // reports itself closed. Any thread may ask.
  virtual void requestClose() = 0;
  // Whether the window has closed; any thread may poll it.
  virtual bool isClosed() const = 0;
  // Keeps the window above other windows, or not (asked of the window
  // manager).
  virtual void setKeepOnTop(bool on) = 0;
  // Opacity in percent, 0 to 100 (values outside are limited); 100 is opaque.
  virtual void setOpacity(std::int32_t percent) = 0;
  // Minimises (iconifies), maximises or restores the window.
  virtual void minimize() = 0;
  virtual void maximize(bool on) = 0;
  virtual void restore() = 0;
  // Brings the shown window to the front with the keyboard focus (a dialog
  // that opens): asked of the window manager, or done directly without one.
  virtual void activate() = 0;
  // Hands a press of the left button at this screen point to the window
  // manager, which moves the window with the pointer until it is released
  // (dragging the window by its client area). Ends a capture.
  virtual void beginMove(std::int32_t screenX, std::int32_t screenY) = 0;

  // Window-manager calls for a window that draws its own frame.
  //
  // Without the window manager's frame (title bar and borders), or with it.
  virtual void setFrameless(bool on) = 0;
  // The window this one belongs to (a dialog's main window): kept above it
  // and shown with it by the window manager. Null: none.
  virtual void setOwner(ITopLevelWindow* owner) = 0;
  // The smallest size the user may give the window by resizing it; 0, 0
  // lifts the limit.
  virtual void setMinSize(std::int32_t width, std::int32_t height) = 0;
  // Hands a press of the left button on an edge or corner to the window
  // manager, which resizes the window with the pointer until it is released
  // (as beginMove moves it). Ends a capture.
  virtual void beginResize(ResizeEdge edge, std::int32_t screenX, std::int32_t screenY) = 0;
  // Whether a window manager runs that moves and resizes windows for
  // beginMove and beginResize; without one the window moves and resizes
  // itself under a drag capture.
  virtual bool windowManagerCanMoveResize() const = 0;

  // The window's icon, in one or more sizes (the window manager and the
  // notification area pick). Pictures whose pixel count is not width x
  // height, that are empty, or have a side above 1024 are left out; no
  // valid picture removes the icon.
  virtual void setIcons(const std::vector<IconPicture>& pictures) = 0;

  // Notification-area icon, drawn from the window's icon pictures. Clicks on
  // it and its docking reach the hook as Private messages TRAY_MESSAGE.
  //
  // Whether a notification area (tray) runs now.
  virtual bool hasTray() = 0;
  // Puts the icon into the notification area; false when there is none.
  virtual bool showTrayIcon() = 0;
  virtual void hideTrayIcon() = 0;
  // The text shown while the pointer rests over the icon (empty: none).
  virtual void setTrayTip(std::u16string_view tip) = 0;
  // Whether the icon is in a notification area (between showTrayIcon and
  // hideTrayIcon, except while no notification area runs).
  virtual bool isTrayIconShown() const = 0;

  // Global hot keys: the key `keySym` (a key symbol, as `NativeMessage::key`)
  // with exactly the Modifier bits `modifiers` gives the hook a HotKey
  // message with `code` = id wherever the keyboard focus is (Caps Lock and
  // Num Lock do not matter). Registering an id again replaces its key.
  // False when another program holds that key, or another id of this
  // program does; the id is then left unregistered. Hot keys end with the
  // window.
  virtual bool registerHotKey(std::int32_t id, std::int32_t modifiers, std::int32_t keySym) = 0;
  virtual void unregisterHotKey(std::int32_t id) = 0;
  virtual void unregisterAllHotKeys() = 0;

  // While on, every change of the clipboard's owner gives the hook a
  // ClipboardChanged message.
  virtual void watchClipboard(bool on) = 0;
};

// One monitor of the screen, in screen coordinates.
struct Monitor {
  Rect bounds;
  // The part of the monitor left to ordinary windows: its bounds without
  // the panels and docks along its edges.
  Rect workArea;
  // The user's main monitor (the first one when the system names none).
  bool primary = false;

  bool operator==(const Monitor&) const = default;
};

// What a pop-up window is to the window system (on X11 its
// _NET_WM_WINDOW_TYPE): a menu of its own, or one dropped down from a menu
// bar or a combo box.
enum class PopupType : std::int32_t { PopupMenu, DropDownMenu };

// A user-interface thread with its own connection to the window system. Every
// window it creates lives on it: messages, timers, drops and painting are
// handled there. Destroying it ends the thread and every window still open,
// each hook told Detached first (hooks must outlive the thread).
class IUiThread {
 public:
  virtual ~IUiThread() = default;

  // Whether the calling thread is this user-interface thread.
  virtual bool isCurrent() const = 0;
  // Runs `task` on the thread and returns once it has run (at once when
  // called on the thread itself). Does not run it when the thread has ended.
  virtual void call(const std::function<void()>& task) = 0;
  // Queues `task` for the thread and returns at once.
  virtual void post(std::function<void()> task) = 0;

  // On the thread: a hidden top-level window, `bounds` on the screen.
  virtual ITopLevelWindow* createWindow(const Rect& bounds, IMessageHook* hook) = 0;
  // On the thread: a hidden pop-up (menus, drop-down lists), placed by the
  // program itself at `bounds` on the screen, above other windows, without
  // frame; `type` tells the window system what it is.
  virtual INativeWindow* createPopup(const Rect& bounds, IMessageHook* hook, PopupType type) = 0;
  // On the thread: handles the thread's messages, timers and queued work,
  // as its own loop does, until `done` answers true (asked after each
  // round) or the thread is ending; returns `done()`. A modal pop-up (a
  // menu) runs it to return only once it has closed. It may nest; windows
  // destroyed meanwhile stay allocated until the outermost loop goes on, so
  // the callers below it never touch freed windows. Off the thread it
  // returns false at once.
  virtual bool runUntil(const std::function<bool()>& done) = 0;

  // The screen's monitors, as the window system reports them now (at least
  // one; none once the thread has ended); for placing pop-ups and windows.
  // Any thread may ask.
  virtual std::vector<Monitor> monitors() = 0;
  // The bounding box of all monitors.
  virtual Rect virtualScreen() = 0;
  // How many device pixels a logical pixel takes on this thread's screen (1
  // at 96 dpi, 2 at 192 dpi). Every coordinate and size of this layer is in
  // logical pixels; the layer draws and places at the screen's resolution.
  virtual double scale() const = 0;
  // Where the pointer is on the screen now, and the Modifier bits of the
  // keys held (for behaviours driven by timers, which have no pointer
  // message to read them from). Any thread may ask.
  virtual void queryPointer(std::int32_t& screenX, std::int32_t& screenY,
                            std::int32_t& modifiers) = 0;
};

// A windowing system: starts user-interface threads.
class INativeToolkit {
 public:
  virtual ~INativeToolkit() = default;
  // A running user-interface thread, or null when the window system cannot be
  // reached (no display).
  virtual std::unique_ptr<IUiThread> startUiThread() = 0;
  // Posts the private message `code` (1024 to 32767) to a top-level window,
  // also one of another process, found by its native id; false when it
  // cannot be sent.
  virtual bool postToWindow(std::uint64_t nativeId, std::int32_t code) = 0;
};

// System settings the toolkit reads. The native layer reads them when a
// user-interface thread starts; the values here are the defaults without one.
struct SystemSettings {
  Color buttonFace = rgb(240, 240, 240);
  Color inactiveCaptionText = rgb(0, 0, 0);
  // Lines scrolled per wheel notch.
  std::int32_t wheelScrollLines = 3;
};

// The settings last read, as one consistent copy: any thread may ask while a
// new user-interface thread replaces them.
SystemSettings systemSettings();
void setSystemSettings(const SystemSettings& settings);

}  // namespace s::gui::native
