#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "s/app/InstanceFolder.h"
#include "s/app/InstanceMessage.h"
#include "s/app/InstanceSocket.h"
#include "s/app/UniqueFd.h"

namespace s::app::win {

class InstanceListener;

struct InstanceOptions {
  InstancePlaces places = InstancePlaces::fromEnvironment();
  // How long the running copy waits for one client's whole message.
  std::chrono::milliseconds clientTimeout{2000};
  // The largest message body sent or taken; larger requests are sent in parts.
  std::size_t maxMessageBytes = MAX_MESSAGE_BYTES;
};

// One running copy of the program per user and X display.
//
// acquire() takes an exclusive flock on <folder>/<display key>.lock without
// waiting. Its holder is the primary: it replaces any stale socket and listens
// on <key>.sock before acquire() returns, and keeps both until the object
// goes; the kernel drops the lock when the process ends in any way. Everyone
// else is a secondary and hands its request to the primary with forward().
// The lock alone decides, so two copies starting together, or after a crash
// that left the files behind, can never both be primary.
//
// One thread uses the object; only `onRequest` runs on the listener's thread.
class SingleInstance {
 public:
  enum class Role { None, Primary, Secondary, Failed };
  enum class Forward {
    Delivered,  // the primary took the whole request
    NoPrimary,  // the primary has gone (the lock is free): acquire() again
    Failed,     // no answer by the deadline, or the request cannot be sent
  };

  SingleInstance();
  explicit SingleInstance(InstanceOptions options);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Decides this process's role for `display` (a DISPLAY value). Failed when
  // the instance folder is unsafe or a file cannot be made (see error()); the
  // program may then run on its own. Calling it again starts over.
  Role acquire(std::string_view display);

  // Secondary: sends `request` to the primary and waits for its answer, all
  // within `timeout`. While the lock is held but nobody listens yet (the
  // primary is starting) it tries again until the deadline. When the request
  // is sent in parts and a later part fails, the answer is Failed.
  Forward forward(const Request& request, std::chrono::milliseconds timeout);

  // Primary: starts the thread that takes the secondaries' requests and calls
  // `onRequest` on that thread for each (the caller posts it to its window;
  // it must not wait for the thread that will stop the listener). Connections
  // made before this wait in the socket's backlog. False when this object is
  // not the primary or listen() was called already since acquire().
  bool listen(std::function<void(Request)> onRequest);
  // Ends the listening thread promptly (from inside `onRequest`: after that
  // call returns). The socket stays (later secondaries wait in the backlog
  // until their deadline) until the object goes, which removes the socket
  // file and then releases the lock.
  void stop();

  Role role() const { return role_; }
  // Why the last acquire() or forward() failed.
  const std::string& error() const { return error_; }
  const std::string& folder() const { return folder_.path; }
  const std::string& lockPath() const { return lockPath_; }
  const SocketAddress& socketAddress() const { return address_; }

 private:
  enum class Attempt { Delivered, NoPrimary, Failed, Retry };
  void release();
  bool lockIsFree() const;
  Attempt sendOnce(const std::string& message, Clock::time_point deadline);

  InstanceOptions options_;
  Role role_ = Role::None;
  std::string error_;
  InstanceFolder folder_;
  std::string lockPath_;
  SocketAddress address_;
  UniqueFd lock_;
  UniqueFd listenSocket_;
  // The socket file as bound, so that only that file is removed.
  dev_t socketDevice_ = 0;
  ino_t socketInode_ = 0;
  std::unique_ptr<InstanceListener> listener_;
};

// What a starting program does next.
enum class StartDecision {
  RunAsPrimary,  // this process is the running copy: create the window, then listen()
  Delivered,     // the running copy took the request: end
  NoAnswer,      // a running copy holds the lock but did not answer in time
  RunAlone,      // no single-copy arrangement is possible here (see error())
};

// acquire(), then forward() as a secondary, starting over when the primary
// went away meanwhile; `timeout` bounds the waiting for answers.
StartDecision startOrForward(SingleInstance& instance, std::string_view display,
                             const Request& request, std::chrono::milliseconds timeout);

}  // namespace s::app::win
