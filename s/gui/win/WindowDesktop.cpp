#include <chrono>
#include <iostream>
#include <string>

#include "s/gui/events/WindowEvents.h"
#include "s/gui/win/Window.h"
#include "s/str/Utf.h"

// The window on the desktop: iconising into the notification area and the
// clicks on its icon, closing to it, global hot keys, clipboard watching and
// the window icon.
namespace s::gui::win {

namespace ev = events::window;
using std::int32_t;

namespace {

// A window deactivated this shortly before a click on its icon was active
// when the user reached for the icon: the click hides it.
constexpr std::chrono::milliseconds RECENTLY_ACTIVE{150};

void append(std::u16string& text, long long number) {
  for (const char c : std::to_string(number))
    text += static_cast<char16_t>(c);
}

}  // namespace

std::u16string hotKeyTakenText(int32_t error, int32_t modifiers, int32_t key) {
  std::u16string text = u"(";
  append(text, error);
  text += u") HotKey ";
  if ((modifiers & native::MOD_ALT) != 0) text += u"Alt+";
  if ((modifiers & native::MOD_CONTROL) != 0) text += u"Ctrl+";
  if ((modifiers & native::MOD_SHIFT) != 0) text += u"Shift+";
  if ((modifiers & native::MOD_SUPER) != 0) text += u"WinKey+";
  append(text, key);
  text += u" has been occupied by another application.";
  return text;
}

// Iconising and restoring.

void Window::iconize() {
  if (handedToWindowThread([&] { iconize(); })) return;
  if (native() == nullptr || iconized_) return;
  // Into the notification area when one takes the icon; the window is
  // hidden only then, so that the user always has a way back to it.
  // Without one it is minimised: the task bar leads back.
  const bool inTray = top()->isTrayIconShown() || top()->showTrayIcon();
  if (inTray) {
    native()->show(false);
    setShown(false);
  } else {
    top()->minimize();
    minimized_ = true;
  }
  iconized_ = true;
}

void Window::restore() {
  if (handedToWindowThread([&] { restore(); })) return;
  if (native() == nullptr) return;
  const bool wasIconized = iconized_;
  iconized_ = false;
  minimized_ = maximized_ = false;
  if (wasIconized) {
    setShown(true);
    native()->show(true);
    if (!alwaysShowTrayIcon_) top()->hideTrayIcon();
  }
  top()->restore();
  tell(ev::RESTORED);
}

void Window::setCloseToTray(bool on) {
  if (handedToWindowThread([&] { setCloseToTray(on); })) return;
  closeToTray_ = on;
}

void Window::setAlwaysShowTrayIcon(bool on) {
  if (handedToWindowThread([&] { setAlwaysShowTrayIcon(on); })) return;
  alwaysShowTrayIcon_ = on;
  if (native() == nullptr) return;
  if (on) {
    top()->showTrayIcon();
  } else if (!iconized_) {
    top()->hideTrayIcon();
  }
}

void Window::setTrayClickToggles(bool on) {
  if (handedToWindowThread([&] { setTrayClickToggles(on); })) return;
  trayClickToggles_ = on;
}

void Window::setTrayMenu(std::function<void(int32_t x, int32_t y)> open) {
  if (handedToWindowThread([&] { setTrayMenu(open); })) return;
  trayMenu_ = std::move(open);
}

bool Window::isTrayIconShown() const {
  bool shown = false;
  if (const_cast<Window*>(this)->handedToWindowThread([&] { shown = isTrayIconShown(); })) {
    return shown;
  }
  return native() != nullptr && top()->isTrayIconShown();
}

void Window::activated(bool active) {
  if (!active && active_) deactivatedAt_ = std::chrono::steady_clock::now();
  active_ = active;
}

void Window::trayMessage(const native::NativeMessage& message) {
  switch (message.key) {
    case native::TRAY_LEFT_UP: {
      if (trayClickToggles_) {
        const bool recentlyActive =
            std::chrono::steady_clock::now() - deactivatedAt_ < RECENTLY_ACTIVE;
        if (iconized_) {
          restore();
        } else if (active_ || recentlyActive) {
          iconize();
        } else {
          // Behind other windows: brought to the front.
          top()->restore();
        }
      }
      tell(ev::TRAY_LEFT_CLICK);
      break;
    }
    case native::TRAY_RIGHT_UP:
      tell(ev::TRAY_RIGHT_CLICK);
      if (trayMenu_) trayMenu_(message.screenX, message.screenY);
      break;
    case native::TRAY_GONE:
      // The icon was the way back to a hidden window: the window comes back.
      if (iconized_ && !isShown()) restore();
      break;
    default:
      break;
  }
}

// Hot keys.

bool Window::registerHotKey(std::u16string_view name, int32_t modifiers, int32_t key,
                            bool reportFailure) {
  bool registered = false;
  if (handedToWindowThread(
          [&] { registered = registerHotKey(name, modifiers, key, reportFailure); })) {
    return registered;
  }
  if (native() == nullptr) return false;
  // A second registration of a name replaces the first.
  unregisterHotKey(name);
  const int32_t id = ++lastHotKeyId_;
  registered = top()->registerHotKey(id, modifiers, key);
  if (registered) {
    hotKeys_[std::u16string(name)] = id;
  } else if (reportFailure) {
    const std::u16string text = hotKeyTakenText(HOT_KEY_TAKEN_ERROR, modifiers, key);
    if (hotKeyReporter_) {
      hotKeyReporter_(text);
    } else {
      std::cerr << str::utf16ToUtf8(text) << "\n";
    }
  }
  return registered;
}

void Window::unregisterHotKey(std::u16string_view name) {
  if (handedToWindowThread([&] { unregisterHotKey(name); })) return;
  auto found = hotKeys_.find(std::u16string(name));
  if (found == hotKeys_.end()) return;
  if (native() != nullptr) top()->unregisterHotKey(found->second);
  hotKeys_.erase(found);
}

void Window::unregisterAllHotKeys() {
  if (handedToWindowThread([&] { unregisterAllHotKeys(); })) return;
  if (native() != nullptr) top()->unregisterAllHotKeys();
  hotKeys_.clear();
}

int32_t Window::getHotKeyId(std::u16string_view name) const {
  auto found = hotKeys_.find(std::u16string(name));
  return found != hotKeys_.end() ? found->second : 0;
}

void Window::setHotKeyReporter(std::function<void(std::u16string_view)> reporter) {
  if (handedToWindowThread([&] { setHotKeyReporter(reporter); })) return;
  hotKeyReporter_ = std::move(reporter);
}

// Clipboard and icon.

void Window::setClipboardViewer(bool on) {
  if (handedToWindowThread([&] { setClipboardViewer(on); })) return;
  clipboardViewer_ = on;
  if (native() != nullptr) top()->watchClipboard(on);
}

void Window::setIcons(const std::vector<native::IconPicture>& pictures) {
  if (handedToWindowThread([&] { setIcons(pictures); })) return;
  if (native() != nullptr) top()->setIcons(pictures);
}

}  // namespace s::gui::win
