#pragma once

#include <sys/types.h>

#include <string>

namespace tintery::test {

// A virtual X server of the test program's own: Xvfb started with
// -displayfd, so that the server picks a free display number and tests run
// at the same time never share one. It ends when the object goes, and with
// the test program, also when a test crashes it.
class VirtualServer {
 public:
  VirtualServer(int width, int height);
  ~VirtualServer();
  VirtualServer(const VirtualServer&) = delete;
  VirtualServer& operator=(const VirtualServer&) = delete;

  // ":N", or empty when no server could be started.
  const std::string& display() const { return display_; }

 private:
  pid_t server_ = 0;
  std::string display_;
};

}  // namespace tintery::test
