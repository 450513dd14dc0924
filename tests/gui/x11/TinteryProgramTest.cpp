// The tintery program as people start it: a process of its own on the
// virtual X server, with a window manager, a settings folder and a runtime
// folder of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "WindowManager.h"
#include "X11Fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "file/TempFolder.h"
#include "support/WindowManagerClose.h"

namespace s::gui::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A started program: its process, what it wrote on standard error, and its
// exit status once it has ended.
class Program {
 public:
  Program(const std::vector<std::string>& arguments, const fs::path& folder,
          const std::vector<std::pair<std::string, std::optional<std::string>>>& environment)
      : errors_(folder / ("stderr-" + std::to_string(counter_++))) {
    pid_ = ::fork();
    if (pid_ == 0) {
      for (const auto& [name, value] : environment) {
        if (value) {
          ::setenv(name.c_str(), value->c_str(), 1);
        } else {
          ::unsetenv(name.c_str());
        }
      }
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      std::freopen(errors_.c_str(), "w", stderr);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(TINTERY_PROGRAM));
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(TINTERY_PROGRAM, argv.data());
      ::_exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once it has ended within the time limit; none otherwise.
  std::optional<int> exitStatus(std::chrono::milliseconds limit = TIME_LIMIT) {
    waitUntil(
        [&] {
          int status = 0;
          if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          }
          return status_.has_value();
        },
        limit);
    return status_;
  }
  std::string errors() const { return readFile(errors_); }

 private:
  static inline int counter_ = 0;
  fs::path errors_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

class TinteryProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"config", "runtime", "pictures"})
      fs::create_directories(folder / sub);
    fs::permissions(folder / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_TRUE(manager.start()) << manager.output();
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
  }
  void TearDown() override {
    if (peer != nullptr) XCloseDisplay(peer);
    manager.stop();
  }

  std::unique_ptr<Program> start(const std::vector<std::string>& arguments = {}) {
    return std::make_unique<Program>(
        arguments, folder / "pictures",
        std::vector<std::pair<std::string, std::optional<std::string>>>{
            {"XDG_CONFIG_HOME", (folder / "config").string()},
            {"XDG_RUNTIME_DIR", (folder / "runtime").string()},
            {"LANG", std::string("C.UTF-8")},
            {"LC_ALL", std::nullopt},
            {"LC_MESSAGES", std::nullopt}});
  }

  // The top-level windows the window manager lists for process `pid`.
  std::vector<Window> windowsOf(pid_t pid) {
    std::vector<Window> found;
    const Atom clientList = XInternAtom(peer, "_NET_CLIENT_LIST", False);
    const Atom wmPid = XInternAtom(peer, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(peer, DefaultRootWindow(peer), clientList, 0, 1024, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
      return found;
    }
    const auto* windows = reinterpret_cast<const Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      unsigned char* pidData = nullptr;
      unsigned long pidCount = 0;
      if (XGetWindowProperty(peer, windows[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                             &pidCount, &after, &pidData) == Success &&
          pidData != nullptr && pidCount == 1 &&
          static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(pidData)) == pid) {
        found.push_back(windows[i]);
      }
      if (pidData != nullptr) XFree(pidData);
    }
    XFree(data);
    return found;
  }
  std::optional<Window> waitForWindow(pid_t pid) {
    std::optional<Window> window;
    waitUntil([&] {
      const std::vector<Window> windows = windowsOf(pid);
      if (!windows.empty()) window = windows.front();
      return window.has_value();
    });
    return window;
  }
  // _NET_FRAME_EXTENTS (left, right, top, bottom); empty while unset.
  std::vector<long> frameExtents(Window window) {
    std::vector<long> extents;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(peer, window, XInternAtom(peer, "_NET_FRAME_EXTENTS", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && count == 4) {
      const auto* values = reinterpret_cast<const long*>(data);
      extents.assign(values, values + 4);
    }
    if (data != nullptr) XFree(data);
    return extents;
  }
  // What the window manager sends when the user closes a window (Alt+F4).
  void closeAsTheWindowManagerDoes(Window window) {
    tintery::test::closeLikeTheWindowManager(peer, window);
  }
  std::string settings() {
    return readFile(folder / "config" / "Kelto" / "Kelto Tintery" / "SaveData.xml");
  }

  tintery_test::TempFolder testFolder;
  const fs::path folder{testFolder.path()};
  WindowManager manager;
  Display* peer = nullptr;
};

TEST_F(TinteryProgram, WithoutADisplayItPointsToTheCommandLineTool) {
  Program program({}, folder, {{"DISPLAY", std::nullopt}});
  EXPECT_EQ(program.exitStatus(), 1);
  const std::string errors = program.errors();
  EXPECT_NE(errors.find("cannot open the X display"), std::string::npos) << errors;
  EXPECT_NE(errors.find("tintery-cli"), std::string::npos) << errors;
}

TEST_F(TinteryProgram, ClosingByTheWindowManagerKeepsTheWindowsState) {
  auto program = start();
  const std::optional<Window> window = waitForWindow(program->pid());
  ASSERT_TRUE(window.has_value());
  // A skinned window: the window manager draws no frame of its own.
  EXPECT_TRUE(waitUntil([&] { return frameExtents(*window) == std::vector<long>{0, 0, 0, 0}; }));
  closeAsTheWindowManagerDoes(*window);
  ASSERT_EQ(program->exitStatus(), 0) << program->errors();
  const std::string stored = settings();
  for (const char* expected : {"<MainWindow>", "KeepOnTop=\"1\"", "Width=\"260\"", "Height=\"260\"",
                               "OnMClick=\"Close\"", "<Language>English"}) {
    EXPECT_NE(stored.find(expected), std::string::npos) << expected << " in " << stored;
  }
  EXPECT_NE(stored.find(" X=\""), std::string::npos) << stored;
}

TEST_F(TinteryProgram, SecondStartHandsItsFilesToTheRunningWindow) {
  fs::copy_file(fs::path(TINTERY_EXAMPLES) / "colour-wheel.png", folder / "pictures" / "wheel.png");
  auto first = start();
  const std::optional<Window> window = waitForWindow(first->pid());
  ASSERT_TRUE(window.has_value());

  auto second = start({"wheel.png"});
  EXPECT_EQ(second->exitStatus(), 0) << second->errors();
  const fs::path variants = folder / "pictures" / "wheel.png (Hue)";
  ASSERT_TRUE(waitUntil(
      [&] {
        return fs::exists(variants) &&
               std::distance(fs::directory_iterator(variants), fs::directory_iterator()) == 10;
      },
      std::chrono::seconds(20)));
  EXPECT_TRUE(windowsOf(second->pid()).empty());
  EXPECT_EQ(windowsOf(first->pid()).size(), 1u);

  closeAsTheWindowManagerDoes(*window);
  EXPECT_EQ(first->exitStatus(), 0) << first->errors();
}

TEST_F(TinteryProgram, TwoStartsAtOnceGiveOneWindow) {
  auto a = start();
  auto b = start();
  // One of them hands over and ends; the other keeps its window.
  std::optional<int> ended;
  Program* running = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (Program* p : {a.get(), b.get()}) {
          int status = 0;
          if (::waitpid(p->pid(), &status, WNOHANG) == p->pid()) {
            ended = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            running = p == a.get() ? b.get() : a.get();
          }
        }
        return ended.has_value();
      },
      std::chrono::seconds(10)));
  EXPECT_EQ(ended, 0);
  const std::optional<Window> window = waitForWindow(running->pid());
  ASSERT_TRUE(window.has_value());
  closeAsTheWindowManagerDoes(*window);
  EXPECT_EQ(running->exitStatus(), 0) << running->errors();
}

}  // namespace
}  // namespace s::gui::test
