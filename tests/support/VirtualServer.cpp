/*
 * Starts an Xvfb server in a child process and learns its display from the number the server
 * writes to a pipe. If pipe, fork or the report fails within twenty seconds, display_ stays empty.
 * server_ is zero when there is no child, and the destructor stops the child.
 */
#include "support/VirtualServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tintery::test {

VirtualServer::VirtualServer(int width, int height) {
  int ends[2];
  if (pipe(ends) != 0) return;
  // The read end closes on exec, so Xvfb inherits only the write end.
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  const std::string fd = std::to_string(ends[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                        screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
  server_ = fork();
  if (server_ == 0) {
    // The server goes with the test program, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    execvp("Xvfb", const_cast<char* const*>(argv));
    // 127 reports that execvp failed.
    _exit(127);
  }
  // With the parent's write end closed, read sees end-of-file once the child exits, ending the
  // wait early.
  close(ends[1]);
  if (server_ < 0) {
    close(ends[0]);
    server_ = 0;
    return;
  }
  // The server writes its display number and a newline once it listens.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    // Recomputed for each byte so the whole wait stays within the deadline.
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
  // For example, "99\n" gives ":99".
  if (!number.empty()) display_ = ":" + number;
}

VirtualServer::~VirtualServer() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  // Up to 500 checks of 10 ms, about five seconds, before SIGKILL.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(server_, nullptr, WNOHANG) == server_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(server_, SIGKILL);
  waitpid(server_, nullptr, 0);
}

}  // namespace tintery::test
