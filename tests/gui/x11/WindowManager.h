#pragma once

#include <sys/types.h>

#include <string>

// A window manager (openbox) on the test program's virtual X server, for the
// tests that need one: started as a child process with a configuration of
// the test's own (no key or mouse bindings, so it grabs nothing the tests
// drive), ended with the object or by `stop`, and with the test program.
namespace s::gui::test {

class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager() { stop(); }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Starts openbox on DISPLAY and waits (within the tests' time limit) until
  // it owns WM_S0, the manager selection of screen 0, and has put up its
  // _NET_SUPPORTING_WM_CHECK window. False when it did not.
  bool start();
  // Ends it and waits until WM_S0 has no owner any more.
  void stop();
  bool isRunning() const { return pid_ > 0; }
  // What the manager wrote to its output, to explain a failed start.
  std::string output() const;

 private:
  pid_t pid_ = 0;
  // The manager's configuration, cache and output.
  std::string folder_;
};

}  // namespace s::gui::test
