#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tintery::test {

// tintery-gallery run as a separate process, as a user runs it.
class GalleryProcess {
 public:
  struct Ended {
    // The exit status, or -1 when the program did not end in time (it is
    // then killed) or ended by a signal.
    int status = -1;
    std::string out;
    std::string err;
  };

  // Starts the program with the arguments, DISPLAY set to `display` or unset
  // when it is empty.
  GalleryProcess(const std::vector<std::string>& arguments, const std::string& display);
  ~GalleryProcess();
  GalleryProcess(const GalleryProcess&) = delete;
  GalleryProcess& operator=(const GalleryProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Collects the output until the program ends or `limit` has passed.
  Ended wait(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

// Runs the program to its end.
GalleryProcess::Ended runGallery(const std::vector<std::string>& arguments,
                                 const std::string& display = "");

}  // namespace tintery::test
