/*
 * Starts the gallery program as a child process with its standard output and error on pipes. Its
 * environment keeps the test's variables, but DISPLAY is only the one given. The child's output
 * and exit status are then collected under a time limit. The constructor spawns, wait reads and
 * reaps, and the destructor kills and reaps a child still running and closes the pipes.
 */
#include "RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace tintery::test {

namespace {

// The environment of the test without DISPLAY, then DISPLAY when given.
std::vector<std::string> environmentWith(const std::string& display) {
  std::vector<std::string> variables;
  // Every DISPLAY entry of the test's own environment is dropped, so an empty display leaves the
  // child with none.
  for (char** v = environ; *v != nullptr; ++v)
    if (std::strncmp(*v, "DISPLAY=", 8) != 0) variables.emplace_back(*v);
  if (!display.empty()) variables.push_back("DISPLAY=" + display);
  return variables;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts)
    result.push_back(text.data());
  // posix_spawn needs the closing null; the pointers point into texts, which must outlive their
  // use.
  result.push_back(nullptr);
  return result;
}

}  // namespace

GalleryProcess::GalleryProcess(const std::vector<std::string>& arguments,
                               const std::string& display) {
  int out[2], err[2];
  // O_CLOEXEC keeps the pipe ends out of the child except for the copies made onto 1 and 2, which
  // dup2 leaves open across exec.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<std::string> argv{TINTERY_GALLERY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = environmentWith(display);
  if (posix_spawn(&pid_, TINTERY_GALLERY, &actions, nullptr, pointers(argv).data(),
                  pointers(env).data()) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write ends so that reads see end of file once the child closes its
  // copies.
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

GalleryProcess::~GalleryProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

GalleryProcess::Ended GalleryProcess::wait(std::chrono::milliseconds limit) {
  Ended ended;
  if (pid_ <= 0) return ended;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Read both pipes until the program closes them, so that it never blocks
  // on a full pipe.
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  std::string* sinks[2] = {&ended.out, &ended.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A timeout or a poll error ends the reading.
    if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        // End of file or a read error retires that pipe; poll skips negative descriptors.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  // Checked every 2 ms until the deadline; past it the child is killed and the result carries no
  // status from it.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return ended;
    }
    usleep(2000);
  }
  // Cleared so that the destructor does not signal a pid already reaped; a child ended by a signal
  // gets status -1.
  pid_ = -1;
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ended;
}

GalleryProcess::Ended runGallery(const std::vector<std::string>& arguments,
                                 const std::string& display) {
  GalleryProcess process(arguments, display);
  return process.wait();
}

}  // namespace tintery::test
