#pragma once

#include <sys/types.h>

#include <string>

namespace tintery::test {

// A virtual X server of the test's own: Xvfb started with -displayfd, so
// that the server picks a free display number and parallel tests never
// share one; ended when the object goes.
class VirtualServer {
 public:
  VirtualServer();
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
