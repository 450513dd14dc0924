#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

#include "s/app/InstanceMessage.h"
#include "s/app/UniqueFd.h"

namespace s::app::win {

// The running copy's side of the socket: a thread that accepts the second
// copies' connections and reads their messages side by side with poll(), so a
// client that stalls holds up nobody else. Each connection gets one message
// within `clientTimeout` from being accepted; a message that is malformed, too
// large, late, or from another user is dropped and its connection closed
// without an answer. A good one goes to `onRequest` on the listener's thread
// and is then answered with ACK_BYTE.
class InstanceListener {
 public:
  struct Limits {
    std::chrono::milliseconds clientTimeout{2000};
    std::size_t maxMessageBytes = MAX_MESSAGE_BYTES;
    // Connections read at the same time; more wait in the backlog.
    std::size_t maxClients = 32;
  };

  // `listenFd` stays owned by the caller and must outlive the listener.
  InstanceListener(int listenFd, Limits limits, std::function<void(Request)> onRequest);
  ~InstanceListener();
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

  // Starts the thread; false when it could not be started.
  bool start();
  // Ends the thread promptly, closing the connections in progress. From
  // inside `onRequest` it only asks the thread to end after the call.
  void stop();

 private:
  struct Client;
  void run();
  void wake();

  int listenFd_;
  Limits limits_;
  std::function<void(Request)> onRequest_;
  UniqueFd wakeFd_;
  std::thread thread_;
};

}  // namespace s::app::win
