#include "WindowManager.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The test fixture (with the test framework) comes before Xlib's macros.
#include "X11Fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace s::gui::test {

namespace {

// No bindings, one desktop: openbox then grabs no keys or buttons.
constexpr const char* CONFIGURATION = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>1</number></desktops>
</openbox_config>
)";

// Whether screen 0 has a window manager: WM_S0 owned, and (when asked) the
// EWMH check window in place.
bool managed(Display* display, bool withCheckWindow) {
  if (XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False)) == None) return false;
  if (!withCheckWindow) return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &items, &after, &data) != Success) {
    return false;
  }
  if (data != nullptr) XFree(data);
  return type == XA_WINDOW && items == 1;
}

// Whether the manager takes up windows that ask to be shown. It owns WM_S0
// and puts up its check window a moment before it handles requests, and a
// request that comes in between is dropped (the window would stay hidden for
// ever): a fresh probe window asks again until one is shown.
bool takesWindows(Display* display) {
  return waitUntil([&] {
    const Window probe =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 30, 0, 0, 0);
    XMapWindow(display, probe);
    XSync(display, False);
    // Taken up by the manager (not merely shown before it redirects
    // requests): it has put WM_STATE on the window.
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const bool shown = waitUntil(
        [&] {
          Atom type = None;
          int format = 0;
          unsigned long items = 0;
          unsigned long after = 0;
          unsigned char* data = nullptr;
          if (XGetWindowProperty(display, probe, wmState, 0, 2, False, AnyPropertyType, &type,
                                 &format, &items, &after, &data) != Success) {
            return false;
          }
          if (data != nullptr) XFree(data);
          return type != None && items > 0;
        },
        std::chrono::milliseconds(100));
    XDestroyWindow(display, probe);
    XSync(display, False);
    return shown;
  });
}

}  // namespace

bool WindowManager::start() {
  if (pid_ > 0) return true;
  std::string pattern = (std::filesystem::temp_directory_path() / "tintery-wm-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return false;
  folder_ = pattern;
  const std::string configuration = folder_ + "/rc.xml";
  std::ofstream(configuration) << CONFIGURATION;
  const std::string outputFile = folder_ + "/output";

  // Everything the child needs is made before fork: the test program has
  // threads, so the child may only exec.
  std::vector<std::string> settings = {"XDG_CONFIG_HOME=" + folder_, "XDG_CACHE_HOME=" + folder_,
                                       "XDG_DATA_HOME=" + folder_};
  std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text(*variable);
    if (text.rfind("XDG_CONFIG_HOME=", 0) == 0 || text.rfind("XDG_CACHE_HOME=", 0) == 0 ||
        text.rfind("XDG_DATA_HOME=", 0) == 0) {
      continue;
    }
    environment.push_back(*variable);
  }
  for (std::string& setting : settings)
    environment.push_back(setting.data());
  environment.push_back(nullptr);
  const char* argv[] = {"openbox", "--sm-disable", "--config-file", configuration.c_str(), nullptr};
  const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (output < 0) return false;

  pid_ = fork();
  if (pid_ == 0) {
    // The manager goes with the test program, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    execvpe("openbox", const_cast<char* const*>(argv), environment.data());
    _exit(127);
  }
  close(output);
  if (pid_ < 0) {
    pid_ = 0;
    return false;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool ready = waitUntil([&] {
    // An openbox that could not start has ended.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = 0;
      return true;
    }
    return managed(display, true);
  });
  const bool taking = ready && pid_ > 0 && takesWindows(display);
  XCloseDisplay(display);
  return taking;
}

void WindowManager::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!waitUntil([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; })) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
    // The server lets the selection go once it has seen the connection
    // close.
    if (Display* display = XOpenDisplay(nullptr)) {
      waitUntil([&] { return !managed(display, false); });
      XCloseDisplay(display);
    }
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }
}

std::string WindowManager::output() const {
  std::ifstream file(folder_ + "/output");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace s::gui::test
