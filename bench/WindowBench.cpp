// window_bench: how quickly the tintery window comes up, how much memory it
// holds while idle, how quickly its thread answers while a run keeps every
// core busy, and how long a run takes in the window against tintery-cli.
// Run by bench/window.sh on a virtual X server of its own; prints medians.
//
//   window_bench TINTERY TINTERY_CLI PICTURE [STARTS]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

pid_t spawn(const std::vector<std::string>& arguments, const fs::path& cwd) {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    // The folders tintery-cli names are not the benchmark's output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

void end(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// The next MapNotify of a top-level window (no window manager runs, so
// the root reports it), within `limitMs`; 0 when none came.
Window waitForMap(Display* display, double limitMs, Clock::time_point start) {
  while (millisecondsSince(start) < limitMs) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return event.xmap.window;
    }
    usleep(200);
  }
  return 0;
}

long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Time for the window's thread to answer a drag position (XdndStatus),
// which it handles among its other work.
struct DragProbe {
  Display* display;
  Window source;
  Window target;

  void send(const char* type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
  }
  void enter() {
    send("XdndEnter", 5L << 24, static_cast<long>(XInternAtom(display, "text/uri-list", False)), 0,
         0);
  }
  // Milliseconds until XdndStatus came; -1 after a second without one.
  double position(int x, int y) {
    const Clock::time_point start = Clock::now();
    send("XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime,
         static_cast<long>(XInternAtom(display, "XdndActionCopy", False)));
    const Atom status = XInternAtom(display, "XdndStatus", False);
    while (millisecondsSince(start) < 1000) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == status) {
          return millisecondsSince(start);
        }
      }
      usleep(100);
    }
    return -1;
  }
  void leave() { send("XdndLeave", 0, 0, 0, 0); }
};

std::size_t filesIn(const fs::path& folder) {
  std::error_code error;
  if (!fs::exists(folder, error)) return 0;
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder, error), fs::directory_iterator()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_bench TINTERY TINTERY_CLI PICTURE [STARTS]\n");
    return 2;
  }
  // Absolute, since the programs are started in other folders.
  const std::string tintery = fs::absolute(argv[1]).string();
  const std::string cli = fs::absolute(argv[2]).string();
  const fs::path picture = fs::absolute(argv[3]);
  const int starts = argc > 4 ? std::atoi(argv[4]) : 20;
  // A window that went away between two probes is no error of ours.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_bench: no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  const fs::path work = fs::temp_directory_path() / ("window-bench-" + std::to_string(::getpid()));
  fs::create_directories(work / "config");
  fs::create_directories(work / "runtime");
  fs::permissions(work / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (work / "runtime").c_str(), 1);

  // Start to the first MapNotify, and the resident memory once idle.
  std::vector<double> mapTimes;
  long idleKilobytes = 0;
  for (int i = 0; i < starts; ++i) {
    XSync(display, True);
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({tintery}, work);
    const Window window = waitForMap(display, 5000, start);
    if (window != 0) mapTimes.push_back(millisecondsSince(start));
    if (i == 0) {
      usleep(1500 * 1000);
      idleKilobytes = residentKilobytes(pid);
    }
    end(pid);
  }
  std::printf("start to first MapNotify: median %.1f ms over %zu starts\n", median(mapTimes),
              mapTimes.size());
  std::printf("resident memory while idle: %.1f MB\n", static_cast<double>(idleKilobytes) / 1024);

  // A run: the picture given on the command line, ten variants. The
  // window's thread is probed while the run keeps the cores busy.
  const fs::path source = work / "pictures" / picture.filename();
  fs::create_directories(source.parent_path());
  const std::string folderName = picture.filename().string() + " (Hue)";
  std::vector<double> windowRuns;
  std::vector<double> windowRunsAfterMap;
  std::vector<double> windowRunsAgain;
  std::vector<double> answers;
  std::vector<double> cliRuns;
  for (int round = 0; round < 5; ++round) {
    fs::remove_all(work / "pictures");
    fs::create_directories(source.parent_path());
    fs::copy_file(picture, source);
    XSync(display, True);
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({tintery, source.string()}, source.parent_path());
    const Window window = waitForMap(display, 5000, start);
    const double mapAt = millisecondsSince(start);
    DragProbe probe{display,
                    XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0),
                    window};
    if (window != 0) probe.enter();
    while (window != 0 && filesIn(source.parent_path() / folderName) < 10 &&
           millisecondsSince(start) < 120000) {
      if (window != 0) {
        const double answer = probe.position(60, 120);
        if (answer >= 0) answers.push_back(answer);
      }
      usleep(20 * 1000);
    }
    windowRuns.push_back(millisecondsSince(start));
    windowRunsAfterMap.push_back(windowRuns.back() - (window != 0 ? mapAt : 0));
    if (window != 0) probe.leave();
    // The same run again in the window that is up now, handed over by a
    // second start as a file manager's "Open with" does: the run alone.
    if (window != 0) {
      const fs::path again = source.parent_path() / ("again" + picture.extension().string());
      fs::copy_file(picture, again);
      const std::string againFolder = again.filename().string() + " (Hue)";
      const Clock::time_point handed = Clock::now();
      const pid_t second = spawn({tintery, again.string()}, source.parent_path());
      ::waitpid(second, nullptr, 0);
      while (filesIn(source.parent_path() / againFolder) < 10 && millisecondsSince(handed) < 120000)
        usleep(2000);
      windowRunsAgain.push_back(millisecondsSince(handed));
    }
    end(pid);

    fs::remove_all(work / "pictures");
    fs::create_directories(source.parent_path());
    fs::copy_file(picture, source);
    const Clock::time_point cliStart = Clock::now();
    const pid_t cliPid = spawn({cli, "-q", source.string()}, source.parent_path());
    ::waitpid(cliPid, nullptr, 0);
    cliRuns.push_back(millisecondsSince(cliStart));
  }
  std::printf("the same run handed to the open window: %.0f ms (median)\n",
              median(windowRunsAgain));
  std::sort(answers.begin(), answers.end());
  std::printf(
      "run of 10 variants: window %.0f ms from start, %.0f ms from its map; tintery-cli "
      "%.0f ms (medians)\n",
      median(windowRuns), median(windowRunsAfterMap), median(cliRuns));
  std::printf(
      "window thread's answer during the run: median %.1f ms, worst %.1f ms over %zu probes\n",
      median(answers), answers.empty() ? 0.0 : answers.back(), answers.size());
  fs::remove_all(work);
  XCloseDisplay(display);
  return 0;
}
