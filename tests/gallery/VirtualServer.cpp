/*
 * Starts an Xvfb server with -displayfd aimed at a pipe, then reads the display number the server
 * writes there, stopping at a newline, at end of pipe or after twenty seconds. display() stays
 * empty if any step fails. The destructor reaps the server with SIGTERM, falling back to SIGKILL.
 */
#include "VirtualServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace tintery::test {

VirtualServer::VirtualServer() {
  int ends[2];
  if (pipe(ends) != 0) return;
  // Only the read end closes on exec, so Xvfb inherits the write end named after -displayfd.
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  const std::string fd = std::to_string(ends[1]);
  // Large enough for the whole gallery window.
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                        "1600x1200x24", "-nolisten",  "tcp",      "-noreset", nullptr};
  const int spawned =
      posix_spawnp(&server_, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  // The parent drops its write end so that a server dying before it writes gives end of file
  // rather than the full timeout.
  close(ends[1]);
  if (spawned != 0) {
    close(ends[0]);
    server_ = 0;
    return;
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
  if (!number.empty()) display_ = ":" + number;
}

VirtualServer::~VirtualServer() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  // Up to 500 checks 10 ms apart, about five seconds, before SIGKILL.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(server_, nullptr, WNOHANG) == server_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(server_, SIGKILL);
  waitpid(server_, nullptr, 0);
}

}  // namespace tintery::test
