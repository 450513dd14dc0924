#include "s/app/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "s/app/DisplayKey.h"
#include "s/app/InstanceListener.h"

namespace s::app::win {

namespace {

// Pauses between connection attempts while a starting primary has the lock
// but does not listen yet; it binds right after taking the lock, so the
// first tries are close together.
constexpr std::chrono::milliseconds FIRST_RETRY_PAUSE{2};
constexpr std::chrono::milliseconds LONGEST_RETRY_PAUSE{50};

// Rounds of acquire() and forward() in startOrForward before giving up on a
// lock that keeps changing hands.
constexpr int MAX_START_ROUNDS = 16;

}  // namespace

SingleInstance::SingleInstance() : SingleInstance(InstanceOptions{}) {}

SingleInstance::SingleInstance(InstanceOptions options) : options_(std::move(options)) {}

SingleInstance::~SingleInstance() {
  release();
}

void SingleInstance::release() {
  listener_.reset();
  if (listenSocket_.valid() && !address_.isAbstract()) {
    // Only the file this object bound; the lock, still held, kept anyone else
    // from binding another meanwhile, but a file that is not ours stays.
    struct stat info {};
    if (::lstat(address_.path.c_str(), &info) == 0 && info.st_dev == socketDevice_ &&
        info.st_ino == socketInode_)
      ::unlink(address_.path.c_str());
  }
  listenSocket_.reset();
  lock_.reset();  // releases the flock last
  folder_ = InstanceFolder{};
  role_ = Role::None;
}

SingleInstance::Role SingleInstance::acquire(std::string_view display) {
  release();
  error_.clear();
  std::optional<InstanceFolder> folder = openInstanceFolder(options_.places, error_);
  if (!folder) return role_ = Role::Failed;
  folder_ = std::move(*folder);
  const std::string key = displayKey(display);
  const std::string lockName = key + ".lock";
  lockPath_ = folder_.path + "/" + lockName;
  address_ = makeSocketAddress(folder_.path, key);

  // The lock file is never removed: removing it would let two processes hold
  // locks on two different files of the same name.
  lock_.reset(::openat(folder_.dir.get(), lockName.c_str(),
                       O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!lock_.valid()) {
    error_ = "cannot open " + lockPath_ + ": " + std::strerror(errno);
    return role_ = Role::Failed;
  }
  int locked;
  do {
    locked = ::flock(lock_.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    if (errno == EWOULDBLOCK) return role_ = Role::Secondary;
    error_ = "cannot lock " + lockPath_ + ": " + std::strerror(errno);
    lock_.reset();
    return role_ = Role::Failed;
  }

  listenSocket_ = bindListening(address_);
  if (!listenSocket_.valid()) {
    error_ = "cannot listen on " + address_.text() + ": " + std::strerror(errno);
    lock_.reset();
    return role_ = Role::Failed;
  }
  if (!address_.isAbstract()) {
    struct stat info {};
    if (::lstat(address_.path.c_str(), &info) == 0) {
      socketDevice_ = info.st_dev;
      socketInode_ = info.st_ino;
    }
  }
  return role_ = Role::Primary;
}

bool SingleInstance::lockIsFree() const {
  // A shared lock can be had only when no primary holds the exclusive one.
  if (::flock(lock_.get(), LOCK_SH | LOCK_NB) != 0) return false;
  ::flock(lock_.get(), LOCK_UN);
  return true;
}

SingleInstance::Forward SingleInstance::forward(const Request& request,
                                                std::chrono::milliseconds timeout) {
  error_.clear();
  if (role_ != Role::Secondary) {
    error_ = "only a secondary forwards";
    return Forward::Failed;
  }
  const std::vector<std::string> messages = encodeRequest(request, options_.maxMessageBytes);
  if (messages.empty()) {
    error_ = "the request cannot be sent (a path that is not absolute or holds a NUL byte)";
    return Forward::Failed;
  }
  const Clock::time_point deadline = Clock::now() + timeout;
  bool sentSome = false;
  for (const std::string& message : messages) {
    std::chrono::milliseconds pause = FIRST_RETRY_PAUSE;
    Attempt attempt;
    while ((attempt = sendOnce(message, deadline)) == Attempt::Retry) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        if (error_.empty()) error_ = "nobody listens on " + address_.text();
        return Forward::Failed;
      }
      ::poll(nullptr, 0, static_cast<int>(std::min(pause, left).count()));
      pause = std::min(pause * 2, LONGEST_RETRY_PAUSE);
    }
    if (attempt == Attempt::NoPrimary) {
      if (!sentSome) return Forward::NoPrimary;
      error_ = "the running copy ended before the whole request was sent";
      return Forward::Failed;
    }
    if (attempt == Attempt::Failed) return Forward::Failed;
    sentSome = true;
  }
  return Forward::Delivered;
}

SingleInstance::Attempt SingleInstance::sendOnce(const std::string& message,
                                                 Clock::time_point deadline) {
  UniqueFd connection;
  switch (connectTo(address_, connection)) {
    case ConnectResult::Connected:
      break;
    case ConnectResult::NotListening:
      return lockIsFree() ? Attempt::NoPrimary : Attempt::Retry;
    case ConnectResult::Error:
      error_ = "cannot connect to " + address_.text() + ": " + std::strerror(errno);
      return Attempt::Failed;
  }
  // Files are handed only to a process of the same user (an abstract name
  // could have been taken by anyone).
  if (peerUid(connection.get()) != static_cast<long long>(::geteuid())) {
    error_ = address_.text() + " belongs to another user";
    return Attempt::Failed;
  }
  IoResult result = writeAll(connection.get(), message, deadline);
  char answer = 0;
  if (result == IoResult::Done) result = readByte(connection.get(), answer, deadline);
  switch (result) {
    case IoResult::Done:
      if (answer == ACK_BYTE) return Attempt::Delivered;
      error_ = "unexpected answer from " + address_.text();
      return Attempt::Failed;
    case IoResult::Closed:
      // Closed without an answer: the primary is ending (it closes its socket
      // just before it lets go of the lock) or refused the message. Trying
      // again tells the two apart: nobody listens and the lock is free.
      if (lockIsFree()) return Attempt::NoPrimary;
      error_ = "the running copy closed the connection without taking the request";
      return Attempt::Retry;
    case IoResult::TimedOut:
      error_ = "the running copy did not answer in time";
      return Attempt::Failed;
    case IoResult::Error:
      break;
  }
  error_ = "cannot talk to " + address_.text() + ": " + std::strerror(errno);
  return Attempt::Failed;
}

bool SingleInstance::listen(std::function<void(Request)> onRequest) {
  if (role_ != Role::Primary || listener_) return false;
  InstanceListener::Limits limits;
  limits.clientTimeout = options_.clientTimeout;
  limits.maxMessageBytes = options_.maxMessageBytes;
  auto listener =
      std::make_unique<InstanceListener>(listenSocket_.get(), limits, std::move(onRequest));
  if (!listener->start()) return false;
  listener_ = std::move(listener);
  return true;
}

void SingleInstance::stop() {
  if (listener_) listener_->stop();
}

StartDecision startOrForward(SingleInstance& instance, std::string_view display,
                             const Request& request, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (int round = 0; round < MAX_START_ROUNDS; ++round) {
    switch (instance.acquire(display)) {
      case SingleInstance::Role::Primary:
        return StartDecision::RunAsPrimary;
      case SingleInstance::Role::Secondary:
        break;
      case SingleInstance::Role::None:
      case SingleInstance::Role::Failed:
        return StartDecision::RunAlone;
    }
    const auto left =
        std::max(std::chrono::milliseconds::zero(),
                 std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
    switch (instance.forward(request, left)) {
      case SingleInstance::Forward::Delivered:
        return StartDecision::Delivered;
      case SingleInstance::Forward::Failed:
        return StartDecision::NoAnswer;
      case SingleInstance::Forward::NoPrimary:
        break;  // the primary ended: the lock is free to take
    }
  }
  return StartDecision::NoAnswer;
}

}  // namespace s::app::win
