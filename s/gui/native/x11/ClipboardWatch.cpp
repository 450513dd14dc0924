/*
 * Tracks clipboard ownership changes through XFIXES. open() probes the extension and records its
 * event base; watch() selects owner-change notices for each window; handle() turns a matching
 * notice into ClipboardChanged for that window. Until open() succeeds, watch and handle both
 * return false.
 */
#include "s/gui/native/x11/ClipboardWatch.h"

#include <X11/extensions/Xfixes.h>

#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

void ClipboardWatch::open() {
  int errorBase = 0;
  available_ = XFixesQueryExtension(thread_.display(), &eventBase_, &errorBase) != 0;
  if (!available_) return;
  // Selection tracking came with version 1; the version must be asked for
  // before the extension's requests are used.
  int major = 1;
  int minor = 0;
  available_ = XFixesQueryVersion(thread_.display(), &major, &minor) != 0 && major >= 1;
}

bool ClipboardWatch::watch(Window window, bool on) {
  if (!available_) return false;
  const unsigned long mask = on ? XFixesSetSelectionOwnerNotifyMask : 0;
  XFixesSelectSelectionInput(thread_.display(), window, thread_.atoms().clipboard, mask);
  return true;
}

bool ClipboardWatch::handle(const XEvent& event) {
  // XFIXES event types are offset by the base the server assigned, so the type is compared with
  // eventBase_ plus the notify code.
  if (!available_ || event.type != eventBase_ + XFixesSelectionNotify) return false;
  const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
  // Notices for other selections are still consumed (true) so that dispatch stops here.
  if (notice.selection != thread_.atoms().clipboard) return true;
  X11Window* window = thread_.find(notice.window);
  // A window no longer registered with the thread is skipped.
  if (window == nullptr) return true;
  NativeMessage message;
  message.kind = MessageKind::ClipboardChanged;
  window->deliver(message);
  return true;
}

}  // namespace s::gui::native::x11
