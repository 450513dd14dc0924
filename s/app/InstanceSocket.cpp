/*
 * Builds the Unix-domain socket address of a running copy, binds or connects to it, and moves
 * bytes over it under a deadline. makeSocketAddress picks a file path when it fits sun_path and
 * otherwise an abstract name. bindListening and connectTo both open non-blocking, close-on-exec
 * stream sockets on that address. writeAll and readByte retry after EINTR and, when the socket
 * would block, wait in poll through waitFor, which takes its timeout from pollTimeout, so every
 * call ends by the caller's deadline. peerUid asks the kernel for the user at the other end.
 */
#include "s/app/InstanceSocket.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "s/app/DisplayKey.h"

namespace s::app::win {

namespace {

// A path must leave room for its terminating NUL.
constexpr std::size_t MAX_SOCKET_PATH = sizeof(sockaddr_un::sun_path) - 1;

// The caller must pass at most MAX_SOCKET_PATH bytes; the zero-initialised sun_path then supplies
// the terminating NUL.
SocketAddress pathAddress(const std::string& path) {
  SocketAddress result;
  result.address.sun_family = AF_UNIX;
  std::memcpy(result.address.sun_path, path.data(), path.size());
  // The length counts the path plus its terminating NUL, so an 11-byte path gives
  // offsetof(sun_path) + 12.
  result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  result.path = path;
  return result;
}

// Waits until `fd` is ready for `events` or the deadline passes.
IoResult waitFor(int fd, short events, Clock::time_point deadline) {
  // Each pass recomputes the timeout from the same deadline, so restarting after a signal does not
  // extend the wait.
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, pollTimeout(deadline));
    if (ready > 0) return IoResult::Done;
    if (ready == 0) return IoResult::TimedOut;
    if (errno != EINTR) return IoResult::Error;
  }
}

}  // namespace

std::string SocketAddress::text() const {
  if (!isAbstract()) return path;
  // An abstract length is offsetof + 1 (the leading NUL) + the name's bytes, so subtracting both
  // recovers the name's byte count; "@" stands in for the leading NUL.
  const std::size_t nameBytes = length - offsetof(sockaddr_un, sun_path) - 1;
  std::string name = "@";
  name.append(address.sun_path + 1, nameBytes);
  return name;
}

SocketAddress makeSocketAddress(std::string_view folder, std::string_view key) {
  const std::string full = std::string(folder) + "/" + std::string(key) + ".sock";
  // First choice is <folder>/<key>.sock; the hashed key is tried only when that does not fit.
  if (full.size() <= MAX_SOCKET_PATH) return pathAddress(full);
  const std::string hashed = std::string(folder) + "/" + hashHex(key) + ".sock";
  if (hashed.size() <= MAX_SOCKET_PATH) return pathAddress(hashed);
  // The folder itself is too long: a name of the user and a hash of the place.
  const std::string name =
      std::string(INSTANCE_SOCKET_PREFIX) + std::to_string(::geteuid()) + "-" + hashHex(full);
  // path stays empty here, which is what makes isAbstract() true for this address.
  SocketAddress result;
  result.address.sun_family = AF_UNIX;
  result.address.sun_path[0] = '\0';
  std::memcpy(result.address.sun_path + 1, name.data(), name.size());
  // There is no trailing NUL: the name is exactly the bytes after sun_path[0] that the length
  // covers.
  result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return result;
}

UniqueFd bindListening(const SocketAddress& address) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.valid()) return fd;
  // ENOENT only means there is no stale file to remove; any other unlink failure returns an
  // invalid fd with errno kept. An abstract name has no file, so it skips the unlink.
  if (!address.isAbstract() && ::unlink(address.path.c_str()) != 0 && errno != ENOENT)
    return UniqueFd();
  // On either failure the fresh socket is closed when `fd` goes out of scope.
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 ||
      ::listen(fd.get(), SOMAXCONN) != 0)
    return UniqueFd();
  return fd;
}

ConnectResult connectTo(const SocketAddress& address, UniqueFd& out) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.valid()) return ConnectResult::Error;
  int result;
  do {
    result =
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.address), address.length);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // ENOENT means there is no socket file, ECONNREFUSED means nobody is bound there, and EAGAIN
    // means the backlog is full; all three are reported as worth retrying.
    if (errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN)
      return ConnectResult::NotListening;
    return ConnectResult::Error;
  }
  // `out` is assigned only on success, so it stays untouched on every failure.
  out = std::move(fd);
  return ConnectResult::Connected;
}

long long peerUid(int fd) {
  ucred credentials{};
  // A reply of the wrong size counts as failure, like a failing call. The -1 result cannot equal
  // any uid, which is unsigned.
  socklen_t size = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials)
    return -1;
  return static_cast<long long>(credentials.uid);
}

IoResult writeAll(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a vanished peer into EPIPE instead of SIGPIPE, and MSG_DONTWAIT keeps
    // send from blocking.
    const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written > 0) {
      // A partial write drops only the bytes sent, and the loop sends the rest.
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const IoResult wait = waitFor(fd, POLLOUT, deadline);
      if (wait != IoResult::Done) return wait;
      continue;
    }
    // EPIPE and ECONNRESET become Closed, so callers can tell a peer that went away from other
    // errors.
    return errno == EPIPE || errno == ECONNRESET ? IoResult::Closed : IoResult::Error;
  }
  return IoResult::Done;
}

IoResult readByte(int fd, char& byte, Clock::time_point deadline) {
  for (;;) {
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    if (got == 1) return IoResult::Done;
    // A zero return is the peer's orderly shutdown before any byte arrived.
    if (got == 0) return IoResult::Closed;
    if (errno == EINTR) continue;
    if (errno == ECONNRESET) return IoResult::Closed;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return IoResult::Error;
    // Waits until the socket is readable, then loops back to recv.
    const IoResult wait = waitFor(fd, POLLIN, deadline);
    if (wait != IoResult::Done) return wait;
  }
}

int pollTimeout(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  // Rounding up keeps a deadline 2.3 ms away at 3 ms rather than 2, so poll never returns before
  // the deadline; the value is then capped at 60000 ms so it fits an int.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 60'000 ? 60'000 : static_cast<int>(ms);
}

}  // namespace s::app::win
