// Every test of x11_tests runs against a virtual X server of its own: the
// program starts Xvfb with -displayfd (the server picks a free display number
// and writes it to our pipe), points DISPLAY at it, and ends it afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "s/gui/native/x11/X11Toolkit.h"

namespace {

class VirtualDisplay final : public ::testing::Environment {
 public:
  void SetUp() override {
    // Xlib is made safe for threads before the first connection.
    s::gui::native::x11::X11Toolkit::instance();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(ends[1]);
    const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen",  "0",
                          "640x480x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    // No threads run yet. The server ends with this program, also when a
    // test crashes it.
    server_ = fork();
    if (server_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      execvp("Xvfb", const_cast<char* const*>(argv));
      _exit(127);
    }
    close(ends[1]);
    if (server_ < 0) {
      close(ends[0]);
      server_ = 0;
      FAIL() << "cannot start Xvfb";
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) break;
      pollfd wait{ends[0], POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left)) <= 0) break;
      char c = 0;
      if (read(ends[0], &c, 1) != 1 || c == '\n') break;
      number.push_back(c);
    }
    close(ends[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not report its display (scripts/setup.sh "
                                    "installs it)";
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  void TearDown() override {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    for (int i = 0; i < 500; ++i) {
      if (waitpid(server_, nullptr, WNOHANG) == server_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(server_, SIGKILL);
    waitpid(server_, nullptr, 0);
  }

 private:
  pid_t server_ = 0;
};

::testing::Environment* const display = ::testing::AddGlobalTestEnvironment(new VirtualDisplay);

}  // namespace
