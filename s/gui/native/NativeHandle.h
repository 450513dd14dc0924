#pragma once

#include <functional>
#include <memory>

namespace s::gui::native {

class INativeWindow;
struct NativeMessage;

// What other threads hold of a native window instead of its pointer. Every
// call is resolved on the window's thread; once the window is gone (or its
// thread has ended) the calls return false at once and run nothing. A handle
// may outlive its window and be used from any thread.
class INativeHandle {
 public:
  virtual ~INativeHandle() = default;

  // Whether the calling thread is the window's thread.
  virtual bool isCurrent() const = 0;
  // Whether the window still exists. Off the window's thread the answer may
  // be out of date as soon as it is given.
  virtual bool isAlive() const = 0;
  // Runs `work` with the window on its thread and returns once it has run
  // (at once when called on that thread). False when the window is gone.
  // A user-interface thread that waits here keeps handling what is sent to it.
  virtual bool call(const std::function<void(INativeWindow&)>& work) = 0;
  // Queues `work` for the window's thread and returns at once; it is dropped
  // when the window is gone by the time it would run.
  virtual bool queue(std::function<void(INativeWindow&)> work) = 0;
  // INativeWindow::send and post, through the handle.
  virtual bool send(NativeMessage& message) = 0;
  virtual bool post(const NativeMessage& message) = 0;
};

using NativeHandle = std::shared_ptr<INativeHandle>;

}  // namespace s::gui::native
