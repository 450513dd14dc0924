/*
 * Tests SingleInstance inside one process. acquire() chooses Primary, Secondary or Failed for each
 * display server through a lock file in a private folder. A primary listens on a Unix socket, and
 * forward() sends a secondary's encoded request and waits for the answer byte. Each test gets
 * fresh runtime and fallback folders from the fixture. The primary's listener thread fills the
 * RequestQueue received_, and the tests wait on it. Raw-socket helpers act as clients that are not
 * SingleInstance, to show that malformed, stalled or foreign connections are dropped without
 * harming other clients.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "s/app/InstanceSocket.h"
#include "s/app/SingleInstance.h"
#include "tests/app/InstanceTestSupport.h"
#include "tests/file/TempFolder.h"

namespace {

using s::app::win::ACK_BYTE;
using s::app::win::encodeRequest;
using s::app::win::InstanceOptions;
using s::app::win::MESSAGE_HEADER_BYTES;
using s::app::win::Request;
using s::app::win::SingleInstance;
using s::app::win::SocketAddress;
using s::app::win::StartDecision;
using s::app::win::startOrForward;
using s::app::win::UniqueFd;
using tintery_test::RequestQueue;
using tintery_test::TempFolder;
using Role = SingleInstance::Role;
using Forward = SingleInstance::Forward;
using namespace std::chrono_literals;

// A generous deadline for forwards that should succeed. Tests that check deadlines pass their own
// short limits, such as 300ms or 100ms.
constexpr auto FORWARD_LIMIT = 10s;

// Each test has its own runtime folder.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // A runtime folder so deep that the socket path cannot fit: the listener
  // takes an abstract name, where only the peer's credentials guard it.
  void useDeepRuntime(InstanceOptions& opts) {
    std::string deep = runtime_.path();
    // Each 18-byte segment is really created, because the folder must exist. An ASSERT failure
    // here returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    while (deep.size() < 120) {
      deep += "/deeper-and-deeper";
      ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    }
    opts.places.runtimeDir = deep;
  }
  InstanceOptions options() const {
    InstanceOptions result;
    result.places.runtimeDir = runtime_.path();
    // The fallback root is used when runtimeDir is empty or relative, as
    // FolderIsPrivateAndFallsBackWithoutARuntimeFolder shows.
    result.places.fallbackRoot = fallback_.path();
    return result;
  }
  // The folder SingleInstance uses under the runtime folder. It holds _<display>.lock and
  // _<display>.sock, for example _0.lock for ":0".
  std::string folder() const { return runtime_.path() + "/kelto-tintery"; }

  // A primary for `display` that queues what it receives.
  std::unique_ptr<SingleInstance> listeningPrimary(const std::string& display,
                                                   InstanceOptions opts) {
    auto primary = std::make_unique<SingleInstance>(opts);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. A failed acquire still fails the test.
    EXPECT_EQ(primary->acquire(display), Role::Primary) << primary->error();
    // The callback runs on the listener's thread. Pushing into received_ lets the test thread wait
    // with waitFor.
    EXPECT_TRUE(primary->listen([this](Request r) { received_.push(std::move(r)); }));
    return primary;
  }

  TempFolder runtime_;
  TempFolder fallback_;
  RequestQueue received_;
};

// A client that is not SingleInstance: connects to the socket and writes raw
// bytes.
UniqueFd rawConnect(const SocketAddress& address) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // A failed socket() or connect() gives an invalid UniqueFd, so callers check valid().
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0)
    return UniqueFd();
  return fd;
}

bool sendRaw(int fd, const std::string& bytes) {
  // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. A short write counts as failure.
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// True when the other end closes the connection without sending anything.
bool closedWithoutAnswer(int fd) {
  pollfd entry{fd, POLLIN, 0};
  if (::poll(&entry, 1, 20'000) != 1) return false;
  char byte;
  const ssize_t got = ::recv(fd, &byte, 1, 0);
  // An orderly close (0) or a reset both count. Any byte received, such as the answer byte, gives
  // false, and so does a 20-second timeout.
  return got == 0 || (got < 0 && errno == ECONNRESET);
}

bool isSocketFile(const std::string& path) {
  struct stat info {};
  // lstat, so a symbolic link at the path is not followed.
  return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// --- Roles -------------------------------------------------------------------

TEST_F(SingleInstanceTest, OnePrimaryPerDisplayServer) {
  SingleInstance first(options());
  ASSERT_EQ(first.acquire(":0"), Role::Primary) << first.error();
  // Another open of the lock file conflicts with the first, even in the same
  // process, and all spellings of the same server share it.
  for (const char* sameServer : {":0", ":0.0", "unix:0", "unix:0.1"}) {
    SingleInstance other(options());
    EXPECT_EQ(other.acquire(sameServer), Role::Secondary) << sameServer;
  }
  SingleInstance otherServer(options());
  EXPECT_EQ(otherServer.acquire(":1"), Role::Primary);
  SingleInstance remote(options());
  // "localhost:0" gets its own lock, apart from ":0".
  EXPECT_EQ(remote.acquire("localhost:0"), Role::Primary);

  // The primary listens on its socket before acquire() returns.
  EXPECT_EQ(first.lockPath(), folder() + "/_0.lock");
  EXPECT_EQ(first.socketAddress().path, folder() + "/_0.sock");
  EXPECT_TRUE(isSocketFile(first.socketAddress().path));
  UniqueFd probe = rawConnect(first.socketAddress());
  EXPECT_TRUE(probe.valid());
}

TEST_F(SingleInstanceTest, SecondaryBecomesPrimaryOncePrimaryHasGone) {
  auto primary = std::make_unique<SingleInstance>(options());
  ASSERT_EQ(primary->acquire(":0"), Role::Primary);
  const std::string socket = primary->socketAddress().path;
  SingleInstance secondary(options());
  ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);

  // Destroying the primary releases its lock and removes its socket file.
  primary.reset();
  EXPECT_FALSE(isSocketFile(socket));  // removed by the primary that bound it
  // Because the primary is gone, forward reports NoPrimary rather than Failed. The caller can then
  // acquire again and become Primary.
  EXPECT_EQ(secondary.forward(Request{{"/a.png"}, ""}, FORWARD_LIMIT), Forward::NoPrimary);
  EXPECT_EQ(secondary.acquire(":0"), Role::Primary);
}

TEST_F(SingleInstanceTest, StaleSocketFileIsReplacedByTheNextPrimary) {
  {
    // This scope ends a primary normally, so the folder exists for the stale socket to be bound
    // in.
    SingleInstance crashed(options());
    ASSERT_EQ(crashed.acquire(":0"), Role::Primary);
  }
  // As a killed primary leaves it: a socket file nobody listens on.
  const std::string socket = folder() + "/_0.sock";
  {
    // Bound but never listening. Once the fd closes, the file stays on disk but nothing accepts on
    // it.
    UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
    const SocketAddress address = s::app::win::makeSocketAddress(folder(), "_0");
    ASSERT_EQ(
        ::bind(stale.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length),
        0);
  }
  ASSERT_TRUE(isSocketFile(socket));
  // Binding to a path that already exists fails, so this works only if acquire() replaces the
  // leftover file.
  auto primary = listeningPrimary(":0", options());
  SingleInstance secondary(options());
  ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);
  EXPECT_EQ(secondary.forward(Request{{"/after-crash.png"}, ""}, FORWARD_LIMIT), Forward::Delivered)
      << secondary.error();
  ASSERT_TRUE(received_.waitFor(1));
  EXPECT_EQ(received_.requests()[0].paths, std::vector<std::string>{"/after-crash.png"});
}

// --- Forwarding ----------------------------------------------------------------

TEST_F(SingleInstanceTest, RequestsArriveIntactAndInOrder) {
  auto primary = listeningPrimary(":0", options());
  const std::vector<Request> sent = {
      {{"/p/a b.png", "/p/new\nline.jpg", std::string("/p/\xff\xfe\x01.gif"), "/p/caf\xc3\xa9.bmp"},
       "launcher;42_TIME99"},
      {{}, "front-only"},  // no files: only come to the front
      {{"/z.png", "/a.png"}, ""},
  };
  for (const Request& request : sent) {
    // A fresh secondary for each request. Each forward waits for its answer, so arrival order
    // matches send order. ":0.0" names the same server as ":0".
    SingleInstance secondary(options());
    ASSERT_EQ(secondary.acquire(":0.0"), Role::Secondary);
    EXPECT_EQ(secondary.forward(request, FORWARD_LIMIT), Forward::Delivered) << secondary.error();
  }
  ASSERT_TRUE(received_.waitFor(sent.size()));
  EXPECT_EQ(received_.requests(), sent);
}

TEST_F(SingleInstanceTest, LargeRequestsArriveInPartsInOrder) {
  InstanceOptions small = options();
  // Both sides use the 200-byte limit, because the listener refuses any body over its own limit.
  small.maxMessageBytes = 200;
  auto primary = listeningPrimary(":0", small);
  Request request;
  request.startupId = "id";
  // Each path costs about 19 bytes with its length prefix, for example "/pictures/0.png" is 15 +
  // 4. Forty of them are far over 200 bytes.
  for (int i = 0; i < 40; ++i)
    request.paths.push_back("/pictures/" + std::to_string(i) + ".png");
  SingleInstance secondary(small);
  ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);
  ASSERT_EQ(secondary.forward(request, FORWARD_LIMIT), Forward::Delivered) << secondary.error();
  // The sender waits for each part's answer, so all parts have arrived.
  std::vector<std::string> joined;
  for (const Request& part : received_.requests()) {
    EXPECT_EQ(part.startupId, "id");
    joined.insert(joined.end(), part.paths.begin(), part.paths.end());
  }
  EXPECT_GT(received_.requests().size(), 1u);
  EXPECT_EQ(joined, request.paths);
}

TEST_F(SingleInstanceTest, StartOrForwardPicksTheRole) {
  SingleInstance first(options());
  // A first start gives RunAsPrimary without listening yet. The caller must call listen() itself
  // afterwards.
  ASSERT_EQ(startOrForward(first, ":0", Request{{"/own.png"}, ""}, FORWARD_LIMIT),
            StartDecision::RunAsPrimary);
  ASSERT_TRUE(first.listen([this](Request r) { received_.push(std::move(r)); }));
  SingleInstance second(options());
  // The second start forwards and reports Delivered, and the startup id "sid" travels with the
  // paths.
  EXPECT_EQ(startOrForward(second, ":0", Request{{"/handed.png"}, "sid"}, FORWARD_LIMIT),
            StartDecision::Delivered);
  ASSERT_TRUE(received_.waitFor(1));
  EXPECT_EQ(received_.requests()[0], (Request{{"/handed.png"}, "sid"}));
}

TEST_F(SingleInstanceTest, SecondaryWaitsForAPrimaryThatIsStarting) {
  // Someone holds the lock but listens only later, as a primary does between
  // taking the lock and binding its socket.
  SingleInstance secondary(options());
  // The folder is made by hand with mode 0700, since SingleInstance refuses folders that are open
  // to others.
  std::filesystem::create_directories(folder());
  ::chmod(folder().c_str(), 0700);
  UniqueFd lock(::open((folder() + "/_0.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  // LOCK_NB makes the test fail rather than block if the lock were already taken.
  ASSERT_EQ(::flock(lock.get(), LOCK_EX | LOCK_NB), 0);
  // flock locks on separate opens conflict even within one process, so this acquire is Secondary
  // with no listener present.
  ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);
  const SocketAddress address = secondary.socketAddress();

  // forward must already be waiting while this thread binds the socket, so it runs on another
  // thread.
  auto forwarded = std::async(std::launch::async, [&] {
    return secondary.forward(Request{{"/late.png"}, ""}, FORWARD_LIMIT);
  });
  // The socket appears only after forward has started. forward keeps trying to connect within
  // FORWARD_LIMIT instead of reporting NoPrimary.
  UniqueFd listening = s::app::win::bindListening(address);
  ASSERT_TRUE(listening.valid());
  pollfd entry{listening.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&entry, 1, 20'000), 1);
  UniqueFd client(::accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC));
  ASSERT_TRUE(client.valid());
  const std::string expected = encodeRequest(Request{{"/late.png"}, ""})[0];
  std::string got(expected.size(), '\0');
  // MSG_WAITALL blocks until the whole expected message has arrived.
  ASSERT_EQ(::recv(client.get(), got.data(), got.size(), MSG_WAITALL),
            static_cast<ssize_t>(got.size()));
  EXPECT_EQ(got, expected);
  // Only ACK_BYTE completes the forward. Without it, forward would fail at its deadline.
  ASSERT_TRUE(sendRaw(client.get(), std::string(1, ACK_BYTE)));
  EXPECT_EQ(forwarded.get(), Forward::Delivered);
}

// A primary that took the lock and listens but never reads: forward() gives
// up at its deadline, whether the message fits in the socket's buffer (the
// answer never comes) or not (the write never ends).
TEST_F(SingleInstanceTest, HungPrimaryMakesForwardFailAtItsDeadline) {
  SingleInstance hung(options());
  ASSERT_EQ(hung.acquire(":0"), Role::Primary);
  Request large;
  // 200 paths of 4001 bytes make one message of about 800 KB, too much to be written while nobody
  // reads.
  for (int i = 0; i < 200; ++i)
    large.paths.push_back("/" + std::string(4000, 'a' + i % 26));
  const Request cases[] = {{{"/small.png"}, ""}, large};
  for (const Request& request : cases) {
    SingleInstance secondary(options());
    ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);
    const auto timeout = 300ms;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(secondary.forward(request, timeout), Forward::Failed);
    // A hung primary must not cut the wait short: forward fails only after the whole timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - start, timeout);
    EXPECT_FALSE(secondary.error().empty());
  }
}

// --- The listener against bad clients ------------------------------------------------

TEST_F(SingleInstanceTest, BadClientsAreDroppedAndOthersStillServed) {
  InstanceOptions patient = options();
  // No time-out rescues the listener here: stalled clients must not hold up
  // the others at all.
  patient.clientTimeout = std::chrono::hours(1);
  auto primary = listeningPrimary(":0", patient);
  const SocketAddress& address = primary->socketAddress();

  // Holds half a header and never finishes.
  UniqueFd stalled = rawConnect(address);
  ASSERT_TRUE(stalled.valid());
  // "KTI" is only part of the magic. The silent client below connects and sends nothing.
  ASSERT_TRUE(sendRaw(stalled.get(), "KTI"));
  UniqueFd silent = rawConnect(address);
  ASSERT_TRUE(silent.valid());

  // Builds "KTI1" followed by the length with its low byte first, the same layout as u32 in the
  // message tests.
  auto header = [](std::uint32_t length) {
    std::string out = "KTI1";
    for (int i = 0; i < 4; ++i)
      out += static_cast<char>((length >> (8 * i)) & 0xFF);
    return out;
  };
  const std::string good = encodeRequest(Request{{"/good.png"}, ""})[0];
  const std::string bad[] = {
      "GET / HTTP/1.0\r\n\r\n",
      header(2u << 20) + std::string(64, 'x'),  // over the 1 MiB limit
      header(0xFFFFFFFF),
      good.substr(0, good.size() - 3),                              // ends early
      header(13) + std::string("\0\0\0\0\1\0\0\0\1\0\0\0r", 13),    // a relative path
      header(14) + std::string("\0\0\0\0\1\0\0\0\2\0\0\0/\0", 14),  // a NUL in the path
  };
  for (const std::string& bytes : bad) {
    SCOPED_TRACE(bytes.substr(0, 8));
    UniqueFd client = rawConnect(address);
    ASSERT_TRUE(client.valid());
    ASSERT_TRUE(sendRaw(client.get(), bytes));
    ::shutdown(client.get(), SHUT_WR);
    EXPECT_TRUE(closedWithoutAnswer(client.get()));
  }

  SingleInstance secondary(patient);
  ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);
  // The good request is served while the stalled and silent clients are still open, even with a
  // one-hour client timeout.
  EXPECT_EQ(secondary.forward(Request{{"/good.png"}, ""}, FORWARD_LIMIT), Forward::Delivered)
      << secondary.error();
  ASSERT_TRUE(received_.waitFor(1));
  EXPECT_EQ(received_.requests(), std::vector<Request>{(Request{{"/good.png"}, ""})});

  // Ending the primary does not wait for the stalled clients.
  primary.reset();
  EXPECT_TRUE(closedWithoutAnswer(stalled.get()));
  EXPECT_TRUE(closedWithoutAnswer(silent.get()));
}

TEST_F(SingleInstanceTest, ClientTimeOutClosesAStalledConnection) {
  InstanceOptions quick = options();
  // The stalled client sends the full magic but no length. After 50ms the primary must close the
  // connection.
  quick.clientTimeout = 50ms;
  auto primary = listeningPrimary(":0", quick);
  UniqueFd stalled = rawConnect(primary->socketAddress());
  ASSERT_TRUE(sendRaw(stalled.get(), "KTI1"));
  EXPECT_TRUE(closedWithoutAnswer(stalled.get()));
}

TEST_F(SingleInstanceTest, StopFromInsideTheCallbackEndsTheListener) {
  SingleInstance primary(options());
  ASSERT_EQ(primary.acquire(":0"), Role::Primary);
  // stop() is called from the listener's own callback, and must still end the listener.
  ASSERT_TRUE(primary.listen([&](Request r) {
    received_.push(std::move(r));
    primary.stop();
  }));
  SingleInstance secondary(options());
  ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);
  EXPECT_EQ(secondary.forward(Request{{"/one.png"}, ""}, FORWARD_LIMIT), Forward::Delivered);
  // Nobody reads any more: the next one waits in the backlog until its deadline.
  EXPECT_EQ(secondary.forward(Request{{"/two.png"}, ""}, 100ms), Forward::Failed);
  // Only the first request was handed to the callback.
  EXPECT_EQ(received_.requests().size(), 1u);
}

// --- Where the files live -----------------------------------------------------------

TEST_F(SingleInstanceTest, FolderIsPrivateAndFallsBackWithoutARuntimeFolder) {
  struct Case {
    std::string runtimeDir;
    std::string expectedFolder;
  };
  const std::string fallbackFolder =
      fallback_.path() + "/kelto-tintery-" + std::to_string(::geteuid());
  const Case cases[] = {
      {runtime_.path(), folder()},
      {"", fallbackFolder},
      {"relative/runtime", fallbackFolder},  // not a runtime folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runtimeDir);
    InstanceOptions opts = options();
    opts.places.runtimeDir = c.runtimeDir;
    SingleInstance instance(opts);
    ASSERT_EQ(instance.acquire(":0"), Role::Primary) << instance.error();
    EXPECT_EQ(instance.folder(), c.expectedFolder);
    struct stat info {};
    ASSERT_EQ(::lstat(c.expectedFolder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask includes the setuid, setgid and sticky bits, so exactly 0700 is required.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_TRUE(isSocketFile(c.expectedFolder + "/_0.sock"));
  }
}

TEST_F(SingleInstanceTest, UnsafeFoldersAreRefused) {
  const std::string elsewhere = runtime_.at("elsewhere");
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
  struct Case {
    const char* what;
    std::function<void()> prepare;
    bool needsRoot;
  };
  const Case cases[] = {
      {"a link", [&] { ASSERT_EQ(::symlink(elsewhere.c_str(), folder().c_str()), 0); }, false},
      {"open to others",
       [&] {
         ASSERT_EQ(::mkdir(folder().c_str(), 0755), 0);
         // chmod after mkdir, because the umask may strip bits from the mode given to mkdir.
         ASSERT_EQ(::chmod(folder().c_str(), 0755), 0);
       },
       false},
      {"a file", [&] { ASSERT_TRUE(tintery_test::writeRaw(folder(), "x")); }, false},
      {"another user's",
       [&] {
         ASSERT_EQ(::mkdir(folder().c_str(), 0700), 0);
         // Hands the folder to uid and gid 65534.
         ASSERT_EQ(::chown(folder().c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a folder away
    c.prepare();
    SingleInstance instance(options());
    // Role::Failed, not Primary or Secondary, and error() explains why.
    EXPECT_EQ(instance.acquire(":0"), Role::Failed);
    EXPECT_FALSE(instance.error().empty());
    EXPECT_TRUE(tintery_test::listFolder(elsewhere).empty());
    ::unlink(folder().c_str());
    ::rmdir(folder().c_str());
  }
}

// A long host name or a deep runtime folder would overflow sun_path: the
// socket gets a short name, or an abstract one, and everything still works.
TEST_F(SingleInstanceTest, LongPlacesStillFitTheSocketAddress) {
  std::string deep = runtime_.path();
  while (deep.size() < 120) {
    deep += "/deeper-and-deeper";
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  struct Case {
    std::string runtimeDir;
    std::string display;
    bool abstract;
  };
  const Case cases[] = {
      {runtime_.path(), std::string(80, 'h') + ".example.org:0", false},
      {deep, ":0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    InstanceOptions opts = options();
    opts.places.runtimeDir = c.runtimeDir;
    auto primary = listeningPrimary(c.display, opts);
    const SocketAddress& address = primary->socketAddress();
    EXPECT_EQ(address.isAbstract(), c.abstract) << address.text();
    // Strictly less than sun_path, leaving room for the terminating byte.
    EXPECT_LT(address.path.size(), sizeof(sockaddr_un::sun_path));
    if (!c.abstract) {
      EXPECT_EQ(address.path.rfind(primary->folder() + "/", 0), 0u);
    }
    SingleInstance secondary(opts);
    ASSERT_EQ(secondary.acquire(c.display), Role::Secondary);
    EXPECT_EQ(secondary.forward(Request{{"/long.png"}, ""}, FORWARD_LIMIT), Forward::Delivered)
        << secondary.error();
  }
  // Each case's primary receives one request into the shared received_, so two arrivals in all.
  ASSERT_TRUE(received_.waitFor(2));
}

// --- Other users ----------------------------------------------------------------------

constexpr uid_t OTHER_UID = 65534;

// Runs `body` in a child process as another user; its exit status.
int runAsOtherUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // setgid comes before setuid, because after setuid the process can no longer change its group.
    // A failed drop exits with 100.
    if (::setgid(OTHER_UID) != 0 || ::setuid(OTHER_UID) != 0) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // 200 stands for a child ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// The folder keeps other users away from socket files; an abstract name has
// no folder, so there the peer's credentials decide.
TEST_F(SingleInstanceTest, AnotherUsersMessageIsDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  InstanceOptions opts = options();
  ASSERT_NO_FATAL_FAILURE(useDeepRuntime(opts));
  auto primary = listeningPrimary(":0", opts);
  // Only an abstract name tests the credential check. A socket file would already be shielded by
  // the folder's permissions.
  ASSERT_TRUE(primary->socketAddress().isAbstract());
  const SocketAddress address = primary->socketAddress();
  const std::string message = encodeRequest(Request{{"/stranger.png"}, ""})[0];

  const int status = runAsOtherUser([&] {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) !=
        0)
      return 1;
    ::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL);
    // 0 only when the listener closes without sending an answer byte.
    return closedWithoutAnswer(fd.get()) ? 0 : 2;
  });
  EXPECT_EQ(status, 0);

  SingleInstance secondary(opts);
  ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);
  // The own user's request still arrives, and it is the only one in the queue.
  EXPECT_EQ(secondary.forward(Request{{"/own.png"}, ""}, FORWARD_LIMIT), Forward::Delivered);
  ASSERT_TRUE(received_.waitFor(1));
  EXPECT_EQ(received_.requests(), std::vector<Request>{(Request{{"/own.png"}, ""})});
}

// A secondary hands files only to a primary of its own user.
TEST_F(SingleInstanceTest, SecondaryRefusesAnotherUsersListener) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  InstanceOptions opts = options();
  ASSERT_NO_FATAL_FAILURE(useDeepRuntime(opts));
  const std::string deep = opts.places.runtimeDir;
  // The lock is held here, while another user squats the abstract name.
  SingleInstance secondary(opts);
  std::filesystem::create_directories(deep + "/kelto-tintery");
  ::chmod((deep + "/kelto-tintery").c_str(), 0700);
  // The lock is held here, so acquire gives Secondary and this user never binds the name.
  UniqueFd lock(::open((deep + "/kelto-tintery/_0.lock").c_str(), O_RDWR | O_CREAT, 0600));
  ASSERT_EQ(::flock(lock.get(), LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(secondary.acquire(":0"), Role::Secondary);
  const SocketAddress address = secondary.socketAddress();
  ASSERT_TRUE(address.isAbstract());

  // A readiness signal: once the child closes its write end, and the parent has closed its own
  // copy, the parent's read returns 0.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t squatter = ::fork();
  if (squatter == 0) {
    ::close(ready[0]);
    // The child drops to uid 65534 before binding, so the listener belongs to the other user.
    if (::setgid(OTHER_UID) != 0 || ::setuid(OTHER_UID) != 0) ::_exit(100);
    UniqueFd listening = s::app::win::bindListening(address);
    if (!listening.valid()) ::_exit(101);
    ::close(ready[1]);  // listening now
    pollfd entry{listening.get(), POLLIN, 0};
    if (::poll(&entry, 1, 20'000) != 1) ::_exit(102);
    UniqueFd client(::accept(listening.get(), nullptr, nullptr));
    // Whatever came before the client closed its end.
    char buffer[256];
    std::size_t total = 0;
    // Counts every byte until the client closes, so the child exits with 0 only if nothing was
    // sent.
    for (ssize_t got; (got = ::recv(client.get(), buffer, sizeof buffer, 0)) > 0;)
      total += static_cast<std::size_t>(got);
    ::_exit(total == 0 ? 0 : 1);
  }
  ::close(ready[1]);
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 0);  // the squatter listens
  ::close(ready[0]);
  // The secondary refuses a listener whose peer credentials are another user's. It reports Failed
  // and sends none of the request.
  EXPECT_EQ(secondary.forward(Request{{"/secret.png"}, ""}, FORWARD_LIMIT), Forward::Failed);
  int status = 0;
  ::waitpid(squatter, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
