/*
 * Handles on other threads reach a window through a counted link: pin keeps the thread object
 * alive until unpin, and cut waits for the count to reach zero before nulling it. Work runs
 * directly on the window's own thread, otherwise blocks in the thread's call or is queued, and
 * always checks gone_ there first.
 */
#include "s/gui/native/x11/WindowHandle.h"

#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

UiThread* ThreadLink::pin() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_ == nullptr) return nullptr;
  ++users_;
  return thread_;
}

void ThreadLink::unpin() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (--users_ == 0) idle_.notify_all();
}

void ThreadLink::cut() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The loop has ended: a handle waiting in the thread's `call` has been
  // released, and new calls return at once, so this wait is short.
  idle_.wait(lock, [&] { return users_ == 0; });
  thread_ = nullptr;
}

bool WindowHandle::call(const std::function<void(INativeWindow&)>& work) {
  if (isCurrent()) {
    if (gone_.load()) return false;
    work(*window_);
    return true;
  }
  // The pin spans the blocking call, so cut cannot null the thread while this caller waits.
  UiThread* thread = link_->pin();
  if (thread == nullptr) return false;
  bool ran = false;
  thread->call([&] {
    if (gone_.load()) return;
    work(*window_);
    ran = true;
  });
  link_->unpin();
  return ran;
}

bool WindowHandle::queue(std::function<void(INativeWindow&)> work) {
  if (gone_.load()) return false;
  UiThread* thread = link_->pin();
  if (thread == nullptr) return false;
  // Capturing self keeps the handle alive until the queued task runs, even after the caller drops
  // it.
  const bool queued = thread->enqueue([self = shared_from_this(), work = std::move(work)] {
    if (!self->gone_.load()) work(*self->window_);
  });
  link_->unpin();
  return queued;
}

bool WindowHandle::send(NativeMessage& message) {
  bool handled = false;
  call([&](INativeWindow& window) { handled = static_cast<X11Window&>(window).deliver(message); });
  return handled;
}

bool WindowHandle::post(const NativeMessage& message) {
  // The message is copied because post returns before delivery; send passes the caller's own
  // message instead.
  return queue([copy = message](INativeWindow& window) mutable {
    static_cast<X11Window&>(window).deliver(copy);
  });
}

}  // namespace s::gui::native::x11
