#include "s/gui/win/control/DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "s/str/Utf.h"

extern char** environ;

namespace s::gui::win::control {

namespace {

std::mutex& openerLock() {
  static std::mutex lock;
  return lock;
}

std::function<bool(std::u16string_view)>& opener() {
  static std::function<bool(std::u16string_view)> current;
  return current;
}

// Runs `xdg-open target` in the background of a short-lived shell: the
// shell ends at once (and is waited for), so the handler is adopted by init,
// outlives this process and never becomes a zombie of ours. The target is
// the shell's argument, never part of the command text.
bool spawnDetached(const std::string& target) {
  const char* argv[] = {"/bin/sh", "-c",           "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &",
                        "sh",      target.c_str(), nullptr};
  pid_t shell = 0;
  if (posix_spawn(&shell, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  while (waitpid(shell, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool openWithDesktop(std::u16string_view target) {
  if (target.empty()) return false;
  std::function<bool(std::u16string_view)> replaced;
  {
    std::lock_guard<std::mutex> hold(openerLock());
    replaced = opener();
  }
  if (replaced) return replaced(target);
  return spawnDetached(str::utf16ToUtf8(target));
}

void setDesktopOpener(std::function<bool(std::u16string_view)> replacement) {
  std::lock_guard<std::mutex> hold(openerLock());
  opener() = std::move(replacement);
}

}  // namespace s::gui::win::control
