// The single running copy across real processes: the probe program
// (InstanceProbe.cpp) started as the window program would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "s/app/SingleInstance.h"
#include "tests/app/InstanceTestSupport.h"
#include "tests/file/TempFolder.h"

extern char** environ;

namespace {

using s::app::win::InstanceOptions;
using s::app::win::Request;
using s::app::win::SingleInstance;
using tintery_test::requestFromWords;
using tintery_test::RequestQueue;
using tintery_test::TempFolder;
using Clock = std::chrono::steady_clock;
using Role = SingleInstance::Role;

// One probe process. It waits at its start until release(); its output is
// read line by line with a deadline.
class Probe {
 public:
  Probe(const std::string& runtimeDir, const std::string& display,
        const std::vector<std::string>& files, const std::string& cwd = "/",
        const std::string& startupId = "") {
    // Everything the child needs is prepared before fork(): after it, only
    // calls that are safe in a child of a threaded process.
    std::vector<std::string> arguments = {TINTERY_INSTANCE_PROBE, runtimeDir, display};
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::strncmp(*entry, "DESKTOP_STARTUP_ID=", 19) != 0) environment.emplace_back(*entry);
    }
    if (!startupId.empty()) environment.push_back("DESKTOP_STARTUP_ID=" + startupId);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
      envp.push_back(e.data());
    envp.push_back(nullptr);

    int gate[2], output[2];
    if (::pipe2(gate, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(gate[0], STDIN_FILENO);
      ::dup2(output[1], STDOUT_FILENO);
      if (::chdir(cwd.c_str()) != 0) ::_exit(120);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(121);
    }
    ::close(gate[0]);
    ::close(output[1]);
    gate_ = gate[1];
    output_ = output[0];
  }
  ~Probe() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (gate_ >= 0) ::close(gate_);
    if (output_ >= 0) ::close(output_);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  bool started() const { return pid_ > 0; }
  void release() {
    ::close(gate_);
    gate_ = -1;
  }
  // The next line of output; nothing at the deadline or at the end.
  std::optional<std::string> readLine(Clock::time_point deadline) {
    for (;;) {
      const std::size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd entry{output_, POLLIN, 0};
      if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) != 1) return std::nullopt;
      char buffer[4096];
      const ssize_t got = ::read(output_, buffer, sizeof buffer);
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
  }
  void signal(int number) { ::kill(pid_, number); }
  // The exit status, or 128 + the signal that ended it.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int gate_ = -1;
  int output_ = -1;
  std::string pending_;
  bool exited_ = false;
};

Clock::time_point deadline() {
  return Clock::now() + tintery_test::WAIT_LIMIT;
}

// The words after `prefix` when `line` starts with it.
std::optional<std::string> after(const std::optional<std::string>& line,
                                 const std::string& prefix) {
  if (!line || line->rfind(prefix, 0) != 0) return std::nullopt;
  return line->substr(prefix.size());
}

class SingleInstanceProcessTest : public ::testing::Test {
 protected:
  TempFolder runtime_;
};

TEST_F(SingleInstanceProcessTest, SecondProcessHandsItsFilesToTheFirst) {
  Probe primary(runtime_.path(), ":7", {"own.png"}, runtime_.path());
  ASSERT_TRUE(primary.started());
  primary.release();
  const auto first = after(primary.readLine(deadline()), "primary ");
  ASSERT_TRUE(first);
  EXPECT_EQ(requestFromWords(*first).paths, std::vector<std::string>{runtime_.at("own.png")});

  // Relative names mean the second process's working folder; every byte but
  // NUL survives the trip.
  const std::string work = runtime_.at("work dir");
  ASSERT_EQ(::mkdir(work.c_str(), 0700), 0);
  const std::vector<std::string> files = {
      "b c.png",    "new\nline.jpg", std::string("\xff\xfe.gif"),
      "/abs/a.bmp", "./dot.png",     "-dash.png"};
  Probe secondary(runtime_.path(), "unix:7.0", files, work, "launcher-1_TIME42");
  ASSERT_TRUE(secondary.started());
  secondary.release();
  EXPECT_EQ(secondary.readLine(deadline()), std::optional<std::string>("delivered"));
  EXPECT_EQ(secondary.wait(), 0);

  const auto received = after(primary.readLine(deadline()), "request ");
  ASSERT_TRUE(received);
  const Request expected{{work + "/b c.png", work + "/new\nline.jpg", work + "/\xff\xfe.gif",
                          "/abs/a.bmp", work + "/./dot.png", work + "/-dash.png"},
                         "launcher-1_TIME42"};
  EXPECT_EQ(requestFromWords(*received), expected);

  primary.signal(SIGTERM);
  EXPECT_EQ(primary.wait(), 0);
}

TEST_F(SingleInstanceProcessTest, ManyStartingTogetherGiveExactlyOnePrimary) {
  constexpr int STARTERS = 8;
  std::vector<std::unique_ptr<Probe>> probes;
  for (int i = 0; i < STARTERS; ++i) {
    probes.push_back(std::make_unique<Probe>(
        runtime_.path(), ":3", std::vector<std::string>{"/file-" + std::to_string(i)}));
    ASSERT_TRUE(probes.back()->started());
  }
  for (auto& probe : probes)
    probe->release();

  int primaryIndex = -1;
  std::set<std::string> delivered;
  for (int i = 0; i < STARTERS; ++i) {
    const std::optional<std::string> line = probes[i]->readLine(deadline());
    ASSERT_TRUE(line) << "probe " << i << " said nothing";
    if (line->rfind("primary ", 0) == 0) {
      EXPECT_EQ(primaryIndex, -1) << "a second primary: probe " << i;
      primaryIndex = i;
    } else {
      EXPECT_EQ(*line, "delivered");
      EXPECT_EQ(probes[i]->wait(), 0);
      delivered.insert("/file-" + std::to_string(i));
    }
  }
  ASSERT_NE(primaryIndex, -1);
  std::set<std::string> received;
  while (received.size() < delivered.size()) {
    const auto line = after(probes[primaryIndex]->readLine(deadline()), "request ");
    ASSERT_TRUE(line);
    for (const std::string& path : requestFromWords(*line).paths) {
      EXPECT_TRUE(received.insert(path).second) << "twice: " << path;
    }
  }
  EXPECT_EQ(received, delivered);
  probes[primaryIndex]->signal(SIGTERM);
  EXPECT_EQ(probes[primaryIndex]->wait(), 0);
}

TEST_F(SingleInstanceProcessTest, KilledPrimaryLeavesFilesThatTheNextStartTakesOver) {
  Probe primary(runtime_.path(), ":5", {});
  ASSERT_TRUE(primary.started());
  primary.release();
  ASSERT_TRUE(after(primary.readLine(deadline()), "primary "));
  primary.signal(SIGKILL);
  EXPECT_EQ(primary.wait(), 128 + SIGKILL);

  const std::string folder = runtime_.path() + "/kelto-tintery";
  struct stat info {};
  ASSERT_EQ(::lstat((folder + "/_5.sock").c_str(), &info), 0);  // stale socket left behind
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  ASSERT_EQ(::lstat((folder + "/_5.lock").c_str(), &info), 0);

  // A start through the whole sequence, as a real second start would be.
  InstanceOptions options;
  options.places.runtimeDir = runtime_.path();
  SingleInstance next(options);
  ASSERT_EQ(s::app::win::startOrForward(next, ":5", Request{}, std::chrono::seconds(10)),
            s::app::win::StartDecision::RunAsPrimary)
      << next.error();
  RequestQueue received;
  ASSERT_TRUE(next.listen([&](Request r) { received.push(std::move(r)); }));

  Probe later(runtime_.path(), ":5.0", {"/later.png"});
  ASSERT_TRUE(later.started());
  later.release();
  EXPECT_EQ(later.readLine(deadline()), std::optional<std::string>("delivered"));
  EXPECT_EQ(later.wait(), 0);
  ASSERT_TRUE(received.waitFor(1));
  EXPECT_EQ(received.requests()[0].paths, std::vector<std::string>{"/later.png"});
}

// A primary that ends while a secondary waits for its answer lets that
// secondary take over instead of giving up.
TEST_F(SingleInstanceProcessTest, SecondaryTakesOverWhenThePrimaryEndsMidRequest) {
  // A primary that holds the lock and listens but has not read anything yet.
  const std::string folder = runtime_.path() + "/kelto-tintery";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  s::app::win::UniqueFd lock(
      ::open((folder + "/_9.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_EQ(::flock(lock.get(), LOCK_EX | LOCK_NB), 0);
  const s::app::win::SocketAddress address = s::app::win::makeSocketAddress(folder, "_9");
  s::app::win::UniqueFd listening = s::app::win::bindListening(address);
  ASSERT_TRUE(listening.valid());

  Probe starter(runtime_.path(), ":9", {"/mine.png"});
  ASSERT_TRUE(starter.started());
  starter.release();
  pollfd pending{listening.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&pending, 1, 20'000), 1);  // the starter has connected

  // Its connection is dropped unanswered while the lock is still held (a
  // primary closes its socket just before it lets go of the lock): the
  // starter tries again rather than give up, and connects anew.
  listening.reset();
  ::unlink(address.path.c_str());
  listening = s::app::win::bindListening(address);
  ASSERT_TRUE(listening.valid());
  pending = {listening.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&pending, 1, 20'000), 1);

  // The primary ends as SingleInstance does: socket file, socket, lock.
  ::unlink(address.path.c_str());
  listening.reset();
  lock.reset();
  const auto line = after(starter.readLine(deadline()), "primary ");
  ASSERT_TRUE(line);
  EXPECT_EQ(requestFromWords(*line).paths, std::vector<std::string>{"/mine.png"});
}

}  // namespace
