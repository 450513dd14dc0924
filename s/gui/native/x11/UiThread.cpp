#include "s/gui/native/x11/UiThread.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "s/gui/native/x11/Monitors.h"
#include "s/gui/native/x11/Settings.h"
#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

namespace {

// The user-interface thread running on this thread, if any.
thread_local UiThread* currentUiThread = nullptr;

// The earlier of two time-outs in milliseconds, where -1 stands for none.
int sooner(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

void collectChildrenFirst(const X11Window& window, std::vector<Window>& order) {
  for (const X11Window* child : window.children())
    collectChildrenFirst(*child, order);
  order.push_back(window.xid());
}

// Tells every window's hook that the window goes without it (Detached),
// children before their parents, so that a component lets go of its window
// while the windows below it are still there: a box destroys what windows
// of its children are left, and no hook hears of a window already gone
// (each is looked up again before it is told).
void detachAll(UiThread& thread, const std::vector<X11Window*>& roots) {
  std::vector<Window> order;
  for (const X11Window* root : roots)
    collectChildrenFirst(*root, order);
  for (const Window xid : order) {
    X11Window* window = thread.find(xid);
    if (window == nullptr || window->isDestroyed()) continue;
    NativeMessage message;
    message.kind = MessageKind::Detached;
    window->deliver(message);
  }
}

}  // namespace

std::unique_ptr<UiThread> UiThread::start(double scale) {
  std::unique_ptr<UiThread> thread(new UiThread());
  if (thread->wakeFd_ < 0) return nullptr;
  thread->requestedScale_ = scale;
  std::promise<bool> started;
  std::future<bool> opened = started.get_future();
  thread->thread_ = std::thread(&UiThread::run, thread.get(), &started);
  if (!opened.get()) return nullptr;  // the thread has ended; the destructor joins it
  return thread;
}

UiThread::UiThread() : link_(std::make_shared<ThreadLink>(this)), xdnd_(*this) {
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

UiThread::~UiThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake();
  if (thread_.joinable()) {
    if (isCurrent()) {
      thread_.detach();  // misuse: the loop cannot wait for itself
    } else {
      thread_.join();
    }
  }
  link_->cut();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool UiThread::isCurrent() const {
  return std::this_thread::get_id() == threadId_;
}

void UiThread::run(std::promise<bool>* started) {
  threadId_ = std::this_thread::get_id();
  currentUiThread = this;
  if (!open()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    started->set_value(false);
    return;
  }
  started->set_value(true);
  loop();
  close();
}

bool UiThread::open() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return false;
  root_ = DefaultRootWindow(display_);
  if (!atoms_.intern(display_)) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return false;
  }
  gc_ = XCreateGC(display_, root_, 0, nullptr);
  inputMethod_.open(display_);
  tray_.open();
  clipboard_.open();
  selections_.open();
  readSystemSettings(display_);
  scale_ = requestedScale_ > 0
               ? Scale(requestedScale_)
               : Scale::fromDesktop(std::getenv("GDK_SCALE"), XGetDefault(display_, "Xft", "dpi"));
  return true;
}

void UiThread::loop() {
  while (round(nullptr)) {
  }
}

bool UiThread::round(const std::function<bool()>* done) {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    dispatch(event);
    freeReleased();
  }
  runTasks();
  timers_.fireDue();
  xdnd_.expire();
  paintScheduled();
  freeReleased();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
  }
  // Requests made since are sent, and events that came with their replies
  // are handled before sleeping; a nested loop whose end came in this round
  // does not sleep.
  if (XPending(display_) > 0) return true;
  if (done != nullptr && (*done)()) return true;
  pollfd waits[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  const int timeout = sooner(timers_.timeoutMs(), xdnd_.timeoutMs());
  if (poll(waits, 2, timeout) > 0 && (waits[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
  }
  return true;
}

bool UiThread::runUntil(const std::function<bool()>& done) {
  if (!isCurrent() || display_ == nullptr) return false;
  ++nesting_;
  bool finished = done();
  while (!finished) {
    if (!round(&done)) break;
    finished = done();
  }
  --nesting_;
  // The outer loop ends too when the thread is stopping: its round sees the
  // same flag, and the pending wake-up keeps it from sleeping.
  if (!finished) wake();
  return finished;
}

void UiThread::close() {
  // The connection takes the grabs. The hooks hear that their windows go,
  // then the windows go without further messages.
  capture_.clear();
  std::vector<X11Window*> open;
  for (const auto& [xid, window] : windows_) {
    if (window->parent() == nullptr) open.push_back(window.get());
  }
  detachAll(*this, open);
  open.clear();
  for (const auto& [xid, window] : windows_) {
    if (window->parent() == nullptr) open.push_back(window.get());
  }
  for (X11Window* window : open)
    window->destroy();
  freeReleased();
  selections_.close();
  inputMethod_.close();
  cursors_.free(display_);
  XFreeGC(display_, gc_);
  XCloseDisplay(display_);
  display_ = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    for (Task& task : tasks_) {
      if (task.done != nullptr) *task.done = true;
    }
    tasks_.clear();
  }
  finished_.notify_all();
}

void UiThread::wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void UiThread::call(const std::function<void()>& task) {
  if (isCurrent()) {
    task();
    return;
  }
  bool done = false;
  if (!push({task, &done})) return;
  UiThread* caller = currentUiThread;
  std::unique_lock<std::mutex> lock(mutex_);
  if (caller == nullptr) {
    finished_.wait(lock, [&] { return done; });
    return;
  }
  // The caller is a user-interface thread itself: what is sent to it while
  // it waits runs here, as the sends it waits for run there.
  UiThread* const outer = caller->waitingOn_.exchange(this);
  while (!done) {
    finished_.wait(lock, [&] { return done || caller->hasTasks_.load(); });
    if (done) break;
    lock.unlock();
    caller->runTasks();
    lock.lock();
  }
  caller->waitingOn_.store(outer);
}

void UiThread::post(std::function<void()> task) {
  push({std::move(task), nullptr});
}

bool UiThread::enqueue(std::function<void()> task) {
  return push({std::move(task), nullptr});
}

bool UiThread::push(Task task) {
  UiThread* waiter = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || ended_) return false;
    tasks_.push_back(std::move(task));
    hasTasks_.store(true);
    waiter = waitingOn_.load();
  }
  wake();
  if (waiter != nullptr) {
    // Taking the lock orders this with the waiter's look at hasTasks_.
    { std::lock_guard<std::mutex> lock(waiter->mutex_); }
    waiter->finished_.notify_all();
  }
  return true;
}

void UiThread::runTasks() {
  std::deque<Task> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(tasks_);
    hasTasks_.store(false);
  }
  if (batch.empty()) return;
  for (Task& task : batch) {
    task.run();
    freeReleased();
  }
  // What the tasks asked to repaint is painted, and what they asked of the
  // server is done, before their callers go on.
  paintScheduled();
  XSync(display_, False);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Task& task : batch) {
      if (task.done != nullptr) *task.done = true;
    }
  }
  finished_.notify_all();
}

ITopLevelWindow* UiThread::createWindow(const Rect& bounds, IMessageHook* hook) {
  if (!isCurrent() || display_ == nullptr) return nullptr;
  return adopt(
      std::make_unique<X11Window>(*this, X11Window::Kind::TOP_LEVEL, nullptr, bounds, false, hook));
}

INativeWindow* UiThread::createPopup(const Rect& bounds, IMessageHook* hook, PopupType type) {
  if (!isCurrent() || display_ == nullptr) return nullptr;
  return adopt(std::make_unique<X11Window>(*this, X11Window::Kind::POPUP, nullptr, bounds, false,
                                           hook, type));
}

std::vector<Monitor> UiThread::monitors() {
  std::vector<Monitor> found;
  call([&] {
    if (display_ != nullptr) found = readMonitors(display_, root_, atoms_);
  });
  for (Monitor& monitor : found) {
    monitor.bounds = scale_.toLogicalNearest(monitor.bounds);
    monitor.workArea = scale_.toLogicalNearest(monitor.workArea);
  }
  return found;
}

Rect UiThread::virtualScreen() {
  return boundingBox(monitors());
}

void UiThread::queryPointer(std::int32_t& screenX, std::int32_t& screenY, std::int32_t& modifiers) {
  screenX = screenY = modifiers = 0;
  call([&] {
    if (display_ == nullptr) return;
    Window rootWindow = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display_, root_, &rootWindow, &child, &rootX, &rootY, &x, &y, &mask)) {
      return;
    }
    screenX = scale_.toLogical(rootX);
    screenY = scale_.toLogical(rootY);
    modifiers = modifierBits(mask);
  });
}

X11Window* UiThread::adopt(std::unique_ptr<X11Window> window) {
  X11Window* raw = window.get();
  windows_[raw->xid()] = std::move(window);
  return raw;
}

void UiThread::release(X11Window* window) {
  auto found = windows_.find(window->xid());
  if (found == windows_.end() || found->second.get() != window) return;
  released_.push_back(std::move(found->second));
  windows_.erase(found);
}

X11Window* UiThread::find(Window xid) const {
  auto found = windows_.find(xid);
  return found != windows_.end() ? found->second.get() : nullptr;
}

void UiThread::schedulePaint(X11Window* window) {
  paintQueue_.push_back(window->xid());
}

void UiThread::paintScheduled() {
  // A paint may ask for more (a window repainting its children): a second
  // pass takes those; what a window keeps asking for while it paints waits
  // for the next round, so painting never loops.
  for (int pass = 0; pass < 2 && !paintQueue_.empty(); ++pass) {
    std::vector<Window> queue;
    queue.swap(paintQueue_);
    for (const Window xid : queue) {
      if (X11Window* window = find(xid)) window->paintDirty();
    }
    freeReleased();
  }
  if (!paintQueue_.empty()) wake();
}

void UiThread::freeReleased() {
  if (nesting_ > 0) return;
  released_.clear();
}

}  // namespace s::gui::native::x11
