#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

class UiThread;
class X11Window;

// Lets handles reach a user-interface thread object safely: its destructor
// cuts the link once its loop has ended, waiting for handles that are using
// it at that moment.
class ThreadLink {
 public:
  explicit ThreadLink(UiThread* thread) : thread_(thread) {}

  // The thread, kept until unpin(); null once the link is cut.
  UiThread* pin();
  void unpin();
  void cut();

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  UiThread* thread_;
  int users_ = 0;
};

// The handle of one X11 window. The window's pointer is only followed on the
// window's thread, after checking that the window has not been destroyed
// there (the window object itself is freed later in the same round).
class WindowHandle final : public INativeHandle, public std::enable_shared_from_this<WindowHandle> {
 public:
  WindowHandle(std::shared_ptr<ThreadLink> link, std::thread::id threadId, X11Window* window)
      : link_(std::move(link)), threadId_(threadId), window_(window) {}

  // On the window's thread, as the window is destroyed.
  void windowGone() { gone_.store(true); }

  bool isCurrent() const override { return std::this_thread::get_id() == threadId_; }
  bool isAlive() const override { return !gone_.load(); }
  bool call(const std::function<void(INativeWindow&)>& work) override;
  bool queue(std::function<void(INativeWindow&)> work) override;
  bool send(NativeMessage& message) override;
  bool post(const NativeMessage& message) override;

 private:
  const std::shared_ptr<ThreadLink> link_;
  const std::thread::id threadId_;
  X11Window* const window_;
  std::atomic<bool> gone_{false};
};

}  // namespace s::gui::native::x11
