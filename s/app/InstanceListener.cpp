/*
 * Runs the listener's loop on its own thread. start makes a non-blocking eventfd and launches run;
 * stop writes to that eventfd and joins. Each pass polls the wake fd, the listening socket and
 * every client. The listening socket is left out while maxClients are being read or accepting is
 * paused. Each client reads its header and then the body that header announces, decoded with the
 * InstanceMessage functions. Good requests go to onRequest_ and get an ACK_BYTE. Closed clients
 * are removed after each pass, and poll's timeout follows the nearest deadline.
 */
#include "s/app/InstanceListener.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "s/app/InstanceSocket.h"

namespace s::app::win {

namespace {
// How long accepting stops after a shortage of descriptors or memory.
constexpr std::chrono::milliseconds ACCEPT_PAUSE{100};
}  // namespace

// One connection being read: first the header, then the body it announces.
struct InstanceListener::Client {
  // Starts waiting for MESSAGE_HEADER_BYTES. Once the header decodes, bytes is cleared and
  // expected becomes the body length.
  UniqueFd fd;
  Clock::time_point deadline;
  std::string bytes;
  std::size_t expected = MESSAGE_HEADER_BYTES;
  bool haveHeader = false;
};

InstanceListener::InstanceListener(int listenFd, Limits limits,
                                   std::function<void(Request)> onRequest)
    : listenFd_(listenFd), limits_(limits), onRequest_(std::move(onRequest)) {}

InstanceListener::~InstanceListener() {
  stop();
}

bool InstanceListener::start() {
  // A second start while the thread exists is refused.
  if (thread_.joinable()) return false;
  // Made before the thread, so run always polls a valid descriptor.
  wakeFd_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wakeFd_.valid()) return false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void InstanceListener::stop() {
  if (!thread_.joinable()) return;
  wake();
  // A thread cannot join itself, so from inside onRequest the listener is only woken. It leaves at
  // the top of the next pass.
  if (thread_.get_id() == std::this_thread::get_id()) return;  // ends after the call
  thread_.join();
  // Closed only after the join, so the thread never polls a closed wake descriptor.
  wakeFd_.reset();
}

void InstanceListener::wake() {
  // An eventfd write must carry 8 bytes; it adds 1 to the counter and makes the fd readable.
  const std::uint64_t one = 1;
  // A full counter already wakes the thread; nothing else can fail here.
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_.get(), &one, sizeof one);
}

void InstanceListener::run() {
  // Every accepted connection's peerUid is compared with this.
  const long long uid = static_cast<long long>(::geteuid());
  std::vector<Client> clients;
  std::vector<pollfd> entries;
  // Out of descriptors, the pending connection stays readable; waiting a
  // little before the next accept keeps the loop from spinning.
  std::optional<Clock::time_point> acceptPausedUntil;
  for (;;) {
    if (acceptPausedUntil && Clock::now() >= *acceptPausedUntil) acceptPausedUntil.reset();
    const bool accepting = clients.size() < limits_.maxClients && !acceptPausedUntil;
    entries.clear();
    entries.push_back({wakeFd_.get(), POLLIN, 0});
    // poll ignores a negative fd and reports no events for it, which keeps the listening socket's
    // index at 1 whether or not it is watched.
    entries.push_back({accepting ? listenFd_ : -1, POLLIN, 0});
    // Starts from the end of an accept pause, so poll wakes in time to accept again.
    std::optional<Clock::time_point> earliest = acceptPausedUntil;
    for (const Client& client : clients) {
      entries.push_back({client.fd.get(), POLLIN, 0});
      if (!earliest || client.deadline < *earliest) earliest = client.deadline;
    }
    // -1 waits with no limit, which happens only with no clients and no pause.
    const int timeout = earliest ? pollTimeout(*earliest) : -1;
    const int ready = ::poll(entries.data(), entries.size(), timeout);
    // Any error but EINTR ends the thread. On EINTR ready is -1, so nothing is read below, but
    // deadlines are still checked.
    if (ready < 0 && errno != EINTR) return;
    // Returning drops the clients vector and the descriptors it holds.
    if (entries[0].revents != 0) return;

    // Read what has come; a finished or broken connection is closed (its fd
    // set to -1) and removed below.
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < clients.size(); ++i) {
      Client& client = clients[i];
      // Clients sit at entries i + 2, after the wake and listening entries; removal waits until
      // after this loop, so the indices still match.
      if (ready > 0 && entries[i + 2].revents != 0) {
        char buffer[16384];
        // Never asks for more than is still missing, so the 8-byte header read cannot take body
        // bytes with it.
        const std::size_t want = std::min(sizeof buffer, client.expected - client.bytes.size());
        const ssize_t got = ::recv(client.fd.get(), buffer, want, MSG_DONTWAIT);
        if (got > 0) {
          client.bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          client.fd.reset();
          continue;
        }
      }
      if (client.bytes.size() == client.expected && !client.haveHeader) {
        const std::optional<std::uint32_t> body =
            decodeHeader(client.bytes, limits_.maxMessageBytes);
        if (!body) {
          client.fd.reset();
          continue;
        }
        client.haveHeader = true;
        client.bytes.clear();
        // At least 8, so the body test below cannot pass in the same pass that read the header.
        client.expected = *body;
      }
      if (client.haveHeader && client.bytes.size() == client.expected) {
        std::optional<Request> request = decodeBody(client.bytes);
        if (request) {
          // Runs on this thread; a slow callback delays every other client and any accept.
          onRequest_(std::move(*request));
          const char ack = ACK_BYTE;
          // The answer fits in any socket buffer; a client that has gone
          // misses it.
          [[maybe_unused]] const ssize_t sent =
              ::send(client.fd.get(), &ack, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        client.fd.reset();
        continue;
      }
      // The deadline counts from acceptance and is not pushed back by progress, so a slow trickle
      // is dropped too.
      if (now >= client.deadline) client.fd.reset();
    }
    std::erase_if(clients, [](const Client& client) { return !client.fd.valid(); });

    if (accepting && ready > 0 && entries[1].revents != 0) {
      // Relies on the listening socket being non-blocking, so that an empty backlog ends the loop
      // with EAGAIN instead of blocking.
      while (clients.size() < limits_.maxClients) {
        UniqueFd fd(::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.valid()) {
          // After setting the pause, the break below ends this round of accepting.
          if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            acceptPausedUntil = Clock::now() + ACCEPT_PAUSE;
          if (errno == EINTR || errno == ECONNABORTED) continue;
          break;  // none left (EAGAIN)
        }
        // The unwanted descriptor goes out of scope at the continue.
        if (peerUid(fd.get()) != uid) continue;  // another user's process: closed at once
        Client client;
        client.fd = std::move(fd);
        client.deadline = Clock::now() + limits_.clientTimeout;
        client.bytes.reserve(MESSAGE_HEADER_BYTES);
        clients.push_back(std::move(client));
      }
    }
  }
}

}  // namespace s::app::win
