// The desktop services of headless windows: icon, notification-area icon,
// global hot keys and clipboard watching, played by the tests through
// HeadlessDisplay.
#include <algorithm>

#include "s/gui/native/IconPictures.h"
#include "s/gui/native/headless/HeadlessWindow.h"

namespace s::gui::native::headless {

namespace {

// Builds the notification with trayMessage and delivers it through send, so the window's hook
// hears it before the caller goes on.
void tellTray(HeadlessWindow& window, TrayEvent event, std::int32_t screenX, std::int32_t screenY) {
  NativeMessage message = trayMessage(event, screenX, screenY);
  window.send(message);
}

}  // namespace

// Only what usableIcons returns is kept, and the log's value is that count: if it keeps two of
// three pictures, the SET_ICONS call carries 2.
void HeadlessWindow::setIcons(const std::vector<IconPicture>& pictures) {
  icons_ = usableIcons(pictures);
  display_.record(Op::SET_ICONS, *this, {}, false, static_cast<std::int32_t>(icons_.size()));
}

bool HeadlessWindow::hasTray() {
  return display_.hasTray();
}

// A destroyed window is refused without a log entry. Without a notification area the attempt is
// logged with value 0 and nothing is remembered, so a later setTray(true) will not dock this
// window. A second call while already docked returns true without sending TRAY_DOCKED again.
bool HeadlessWindow::showTrayIcon() {
  if (destroyed_) return false;
  const bool shown = display_.hasTray();
  display_.record(Op::TRAY_ICON, *this, {}, true, shown ? 1 : 0);
  if (!shown) return false;
  trayWanted_ = true;
  if (trayDocked_) return true;
  trayDocked_ = true;
  tellTray(*this, TRAY_DOCKED, bounds_.x, bounds_.y);
  return true;
}

// Both flags are cleared and no TRAY_GONE is sent, so a later setTray(false) skips this window.
void HeadlessWindow::hideTrayIcon() {
  trayWanted_ = false;
  trayDocked_ = false;
  display_.record(Op::TRAY_ICON, *this, {}, false, 0);
}

void HeadlessWindow::setTrayTip(std::u16string_view tip) {
  trayTip_ = tip;
  display_.record(Op::TRAY_TIP, *this);
}

bool HeadlessWindow::registerHotKey(std::int32_t id, std::int32_t modifiers, std::int32_t keySym) {
  // The id's old key is dropped first, even if the new one is then refused.
  hotKeys_.erase(id);
  const std::pair<std::int32_t, std::int32_t> key{modifiers, keySym};
  // The key counts as taken if another program holds it or any window, this one included under
  // another id, already has it. A refused attempt is still logged with flag true, so HOT_KEY
  // counts include refusals.
  bool free = !destroyed_ &&
              std::find(display_.heldElsewhere_.begin(), display_.heldElsewhere_.end(), key) ==
                  display_.heldElsewhere_.end();
  for (const auto& window : display_.windows_) {
    for (const auto& [otherId, otherKey] : window->hotKeys_) {
      if (otherKey == key) free = false;
    }
  }
  if (free) hotKeys_[id] = key;
  display_.record(Op::HOT_KEY, *this, {}, true, id);
  return free;
}

void HeadlessWindow::unregisterHotKey(std::int32_t id) {
  hotKeys_.erase(id);
  display_.record(Op::HOT_KEY, *this, {}, false, id);
}

void HeadlessWindow::unregisterAllHotKeys() {
  // Logs one release per registered id, in ascending id order, before the map is emptied.
  for (const auto& [id, key] : hotKeys_)
    display_.record(Op::HOT_KEY, *this, {}, false, id);
  hotKeys_.clear();
}

// A destroyed window neither changes nor logs its watch.
void HeadlessWindow::watchClipboard(bool on) {
  if (destroyed_) return;
  watchesClipboard_ = on;
  display_.record(Op::WATCH_CLIPBOARD, *this, {}, on);
}

void HeadlessDisplay::setTray(bool running) {
  // Setting the current state again does nothing and sends nothing.
  if (running == trayRunning_) return;
  trayRunning_ = running;
  // Indexes instead of iterating, so a window created by a hook during send cannot invalidate the
  // loop. Only live windows that still want their icon are touched: a returning area docks them
  // with TRAY_DOCKED, a vanishing one undocks them with TRAY_GONE.
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    HeadlessWindow& window = *windows_[i];
    if (window.isDestroyed() || !window.trayWanted_) continue;
    if (running && !window.trayDocked_) {
      window.trayDocked_ = true;
      tellTray(window, TRAY_DOCKED, window.bounds_.x, window.bounds_.y);
    } else if (!running && window.trayDocked_) {
      window.trayDocked_ = false;
      tellTray(window, TRAY_GONE, window.bounds_.x, window.bounds_.y);
    }
  }
}

bool HeadlessDisplay::clickTray(HeadlessWindow* window, TrayEvent event, std::int32_t screenX,
                                std::int32_t screenY) {
  // The icon must be both wanted and docked; the screen point is passed on unchanged.
  if (window == nullptr || window->isDestroyed() || !window->isTrayIconShown()) return false;
  tellTray(*window, event, screenX, screenY);
  return true;
}

void HeadlessDisplay::holdHotKeyElsewhere(std::int32_t modifiers, std::int32_t keySym, bool held) {
  const std::pair<std::int32_t, std::int32_t> key{modifiers, keySym};
  // Each key is kept at most once, so holding it twice and letting go once frees it.
  auto found = std::find(heldElsewhere_.begin(), heldElsewhere_.end(), key);
  if (held && found == heldElsewhere_.end()) heldElsewhere_.push_back(key);
  if (!held && found != heldElsewhere_.end()) heldElsewhere_.erase(found);
}

HeadlessWindow* HeadlessDisplay::pressHotKey(std::int32_t modifiers, std::int32_t keySym) {
  const std::pair<std::int32_t, std::int32_t> key{modifiers, keySym};
  // Windows are searched in creation order. Only the first live window whose map has the key hears
  // HotKey, with the registered id as its code.
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    HeadlessWindow* window = windows_[i].get();
    if (window->isDestroyed()) continue;
    for (const auto& [id, held] : window->hotKeys_) {
      if (held != key) continue;
      NativeMessage message;
      message.kind = MessageKind::HotKey;
      message.code = id;
      message.key = keySym;
      message.modifiers = modifiers;
      window->send(message);
      return window;
    }
  }
  return nullptr;
}

void HeadlessWindow::ownSelection(Selection selection, std::u16string_view text) {
  if (destroyed_) return;
  // Every window reads this same slot, so the text is visible to all windows of the display.
  display_.setSelectionText(selection, text);
}

// The answer is posted rather than sent, so the window hears ClipboardText only when deliverPosted
// runs.
void HeadlessWindow::requestSelection(Selection selection) {
  if (destroyed_) return;
  NativeMessage message;
  message.kind = MessageKind::ClipboardText;
  message.code = selection;
  message.text = display_.selectionText(selection);
  post(message);
}

const std::u16string& HeadlessDisplay::selectionText(Selection selection) const {
  // SELECTION_PRIMARY uses slot 1 and every other selection shares slot 0.
  return selections_[selection == SELECTION_PRIMARY ? 1 : 0];
}

void HeadlessDisplay::setSelectionText(Selection selection, std::u16string_view text) {
  selections_[selection == SELECTION_PRIMARY ? 1 : 0] = text;
}

// Each live watching window hears ClipboardChanged at once. With three windows of which two watch,
// the result is 2.
std::int32_t HeadlessDisplay::changeClipboard() {
  std::int32_t told = 0;
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    HeadlessWindow* window = windows_[i].get();
    if (window->isDestroyed() || !window->watchesClipboard_) continue;
    NativeMessage message;
    message.kind = MessageKind::ClipboardChanged;
    window->send(message);
    ++told;
  }
  return told;
}

}  // namespace s::gui::native::headless
