#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "s/gui/IContainer.h"
#include "s/gui/events/IEventListener.h"
#include "s/gui/native/NativeWindow.h"

namespace s::lang {
class Localizer;
}
namespace s::gui::drawer {
class ISkin;
}

namespace s::gui {

// The top-level window of a component tree: a container with its own
// user-interface thread and native top-level window, a title from texts,
// and the desktop behaviours the program switches on. What it observes is
// told to its listeners as onEvent(window, code) with the codes of
// events/WindowEvents.h, always on the window's own thread.
class IWindow : public IContainer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IWindow";

  // Middle-click actions.
  static constexpr std::u16string_view DO_NOTHING = u"DoNothing";
  static constexpr std::u16string_view CLOSE = u"Close";
  static constexpr std::u16string_view ICONIZE = u"Iconize";

  // Kinds of message boxes.
  static constexpr std::int32_t MESSAGE_INFORMATION = 0;
  static constexpr std::int32_t MESSAGE_WARNING = 1;
  static constexpr std::int32_t MESSAGE_ERROR = 2;

  // Shows a small modal message box over the window, on the window's
  // thread, and returns at once; any thread may ask. Its OK button, Enter
  // and Escape close it.
  virtual void showMessage(std::int32_t kind, std::u16string_view caption,
                           std::u16string_view text) = 0;

  // Closing: the close listeners (code 1) may cancel; otherwise the window
  // hides and counts as closed. Any thread may ask.
  virtual void close() = 0;
  // Called by a close listener while it is told code 1.
  virtual void cancelClose() = 0;
  virtual bool isClosed() const = 0;
  // Waits (not on the window's thread) until the window has closed.
  virtual void waitUntilClosed() const = 0;

  virtual void addWindowListener(std::int32_t code, events::IEventListener* listener) = 0;
  virtual void removeWindowListener(std::int32_t code, events::IEventListener* listener) = 0;

  virtual void setTitle(std::u16string_view title) = 0;
  virtual std::u16string getTitle() const = 0;
  // The title from the texts of the attached localizer: text `titleId`, then
  // " v" and text `versionId` unless that is -1. Rebuilt on every language
  // change.
  virtual void setTitleIds(std::int32_t titleId, std::int32_t versionId) = 0;
  virtual void setLocalizer(lang::Localizer* localizer) = 0;
  virtual lang::Localizer* getLocalizer() const = 0;
  // The skin whose drawers the window's controls paint with (those without
  // a drawer of their own); null: the basic drawers. A change tells the
  // listeners code 28 and repaints the window. Not owned.
  virtual void setSkin(drawer::ISkin* skin) = 0;
  virtual drawer::ISkin* getSkin() const = 0;
  // A component kept at the bottom of the window across its whole width
  // (a status bar), below the other components; null removes it. Not owned.
  virtual void setStatusBar(IComponent* bar) = 0;
  virtual IComponent* getStatusBar() const = 0;

  // Moving the window by dragging its client area.
  virtual void setEasyDrag(bool on) = 0;
  virtual bool isEasyDrag() const = 0;
  virtual void setKeepOnTop(bool on) = 0;
  virtual bool isKeptOnTop() const = 0;
  // Percent, 0 to 100 (100 opaque).
  virtual void setOpacity(std::int32_t percent) = 0;
  virtual std::int32_t getOpacity() const = 0;
  // The window is opaque whenever it is not kept on top.
  virtual void setOpacityOnlyOnTop(bool on) = 0;
  // DO_NOTHING, CLOSE or ICONIZE; other values do nothing.
  virtual void setMiddleClickAction(std::u16string_view action) = 0;
  virtual std::u16string getMiddleClickAction() const = 0;
  // Keeps the user from resizing below the minimum width or height.
  virtual void setKeepMinimumSize(bool width, bool height) = 0;

  // The skin's window drawer paints the frame and the background, and the
  // window manager's frame is switched off; null goes back to it.
  virtual void setFrameDrawer(base::IObject* drawer) = 0;
  virtual bool isSkinned() const = 0;

  virtual void minimize() = 0;
  virtual void maximize() = 0;
  virtual void restore() = 0;
  virtual bool isMinimized() const = 0;
  virtual bool isMaximized() const = 0;
  // Hides the window into the notification area (minimises it where there
  // is none); restore() brings it back.
  virtual void iconize() = 0;
  virtual bool isIconized() const = 0;

  // Hover behaviours. Fading: while the pointer is over the window it fades
  // out, and comes back a delay after the pointer has left. Sliding (while
  // fading is off): the window shrinks to its slide size and grows back
  // once the pointer has left. Following: the window's centre follows the
  // pointer. `onlyOnTop`: fading and sliding only while kept on top;
  // `shiftOverride`: holding Shift keeps the window (and brings it back).
  virtual void setFadeOnHover(bool on) = 0;
  virtual void setSlideOnHover(bool on) = 0;
  virtual void setHoverOnlyOnTop(bool onlyOnTop, bool shiftOverride) = 0;
  // -1 for an axis that does not slide.
  virtual void setSlideSize(std::int32_t width, std::int32_t height) = 0;
  // Seconds a faded or slid window waits before it may come back (5).
  virtual void setHoverDelay(std::int32_t seconds) = 0;
  virtual void setFollowPointer(bool on) = 0;

  // Screen fitting. Clamping keeps the window inside the screen as it is
  // moved; checking on show centres a window that would show less than 10
  // pixels of itself (used while clamping is off).
  virtual void setClampToScreen(bool on) = 0;
  virtual void setCheckVisibleOnShow(bool on) = 0;

  // The notification area. With close-to-tray on, the window manager's
  // close iconises the window instead (other ways of closing still close).
  // The icon shows while iconised, or always when asked. A left click on
  // the icon (with toggling on) restores an iconised window, iconises an
  // active one (or one active until 150 ms before) and brings any other to
  // the front; code 22 follows. A right click tells code 18.
  virtual void setCloseToTray(bool on) = 0;
  virtual void setAlwaysShowTrayIcon(bool on) = 0;
  virtual void setTrayClickToggles(bool on) = 0;
  // Opens the notification icon's menu at a screen point (a pop-up menu's
  // popupAt): called after code 18 on a right click. Empty: no menu.
  virtual void setTrayMenu(std::function<void(std::int32_t x, std::int32_t y)> open) = 0;
  virtual bool isTrayIconShown() const = 0;

  // Global hot keys (native::Modifier bits and a key symbol), by name: a
  // second registration of a name replaces the first. A key another program
  // holds is not registered and, when asked, reported with the text of
  // win::hotKeyTakenText through the reporter. A pressed hot key stores its
  // id (getEventHotKey) and tells code 23.
  virtual bool registerHotKey(std::u16string_view name, std::int32_t modifiers, std::int32_t key,
                              bool reportFailure) = 0;
  virtual void unregisterHotKey(std::u16string_view name) = 0;
  virtual void unregisterAllHotKeys() = 0;
  // The id of a registered hot key, 0 for none.
  virtual std::int32_t getHotKeyId(std::u16string_view name) const = 0;
  // Where reports of taken hot keys go (the program shows a message box);
  // without one they go to the standard error stream.
  virtual void setHotKeyReporter(std::function<void(std::u16string_view)> reporter) = 0;

  // Clipboard watching: each change tells code 27.
  virtual void setClipboardViewer(bool on) = 0;
  // The window's icon in one or more sizes (also the notification icon's).
  virtual void setIcons(const std::vector<native::IconPicture>& pictures) = 0;

  // Keyboard focus: one component of the window has it; Tab and Shift+Tab
  // move it through the focusable components in layout order.
  virtual IComponent* getFocus() const = 0;
  virtual void moveFocus(bool backward) = 0;

  // The synchronous hand-off of a worker: returns once the window's thread
  // has stored the four values and told the listeners code 2. From the
  // window's own thread it runs at once.
  virtual void sendStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                          std::u16string_view text) = 0;
  // The stored invoke values, read by a listener while it handles code 2.
  virtual std::u16string getInvokeName() const = 0;
  virtual std::int32_t getInvokeFirst() const = 0;
  virtual std::int32_t getInvokeSecond() const = 0;
  virtual std::u16string getInvokeText() const = 0;

  // Values stored with an event: the key of code 12, the wheel lines of
  // code 14, the hot key of code 23, the timer of code 26.
  virtual std::int32_t getEventKey() const = 0;
  virtual std::int32_t getEventWheelLines() const = 0;
  virtual std::int32_t getEventHotKey() const = 0;
  virtual std::int32_t getEventTimer() const = 0;
};

}  // namespace s::gui
