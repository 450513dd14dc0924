/*
 * Holds one process-wide SystemSettings value; the copying read and the whole replacement take the
 * same mutex, so a read gets either the old value or the new one.
 */
#include <mutex>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native {

namespace {

std::mutex settingsLock;

SystemSettings& current() {
  static SystemSettings settings;
  return settings;
}

}  // namespace

SystemSettings systemSettings() {
  std::lock_guard<std::mutex> lock(settingsLock);
  return current();
}

void setSystemSettings(const SystemSettings& settings) {
  std::lock_guard<std::mutex> lock(settingsLock);
  current() = settings;
}

}  // namespace s::gui::native
