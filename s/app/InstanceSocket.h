#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include "s/app/UniqueFd.h"

namespace s::app::win {

using Clock = std::chrono::steady_clock;

// The address of a running copy's socket. A file in the instance folder when
// its path fits in sun_path (first as <key>.sock, then under a hashed short
// name), else a name in the abstract namespace, which needs no file.
struct SocketAddress {
  sockaddr_un address{};
  socklen_t length = 0;
  // The socket file; empty for an abstract name.
  std::string path;

  bool isAbstract() const { return path.empty(); }
  // The path, or "@" and the abstract name, for messages.
  std::string text() const;
};

// The start of abstract socket names, followed by the user id and a hash.
inline constexpr std::string_view INSTANCE_SOCKET_PREFIX = "kelto-tintery-";

SocketAddress makeSocketAddress(std::string_view folder, std::string_view key);

// A listening socket bound to `address` (a stale socket file at the path is
// removed first: only the holder of the lock may call this). Invalid on
// failure, with errno set.
UniqueFd bindListening(const SocketAddress& address);

enum class ConnectResult { Connected, NotListening, Error };
// A non-blocking connection to `address`. NotListening when nobody listens yet
// (no socket file, a stale one, or a full backlog): worth another try.
ConnectResult connectTo(const SocketAddress& address, UniqueFd& out);

// The effective user of the process at the other end, or -1.
long long peerUid(int fd);

enum class IoResult { Done, Closed, TimedOut, Error };
// Writes all of `bytes` to a non-blocking socket by `deadline`.
IoResult writeAll(int fd, std::string_view bytes, Clock::time_point deadline);
// Reads exactly one byte from a non-blocking socket by `deadline`.
IoResult readByte(int fd, char& byte, Clock::time_point deadline);

// Milliseconds from now to `deadline` for poll(), rounded up, never negative.
int pollTimeout(Clock::time_point deadline);

}  // namespace s::app::win
