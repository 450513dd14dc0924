/*
 * Runs variant tasks on a fixed set of threads, or inline on the caller when the count is 1. run()
 * blocks until an accepted task may join the shared line. Workers below the limit take tasks in
 * order and pass their index. One mutex and condition variable guard all counters.
 */
#include "s/image/gui/dialogs/tintery/VariantWorkers.h"

#include <algorithm>

namespace s::image::gui::dialogs::tintery {

VariantWorkers::VariantWorkers(std::int32_t count)
    : count_(std::max<std::int32_t>(count, 1)), limit_(count_) {
  // With one worker no thread starts: run() calls each task inline with index 0, and waitAll
  // returns at once.
  if (count_ == 1) return;
  threads_.reserve(static_cast<std::size_t>(count_));
  for (std::int32_t worker = 0; worker < count_; ++worker)
    threads_.emplace_back([this, worker] { loop(worker); });
}

VariantWorkers::~VariantWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_)
    thread.join();
}

std::int32_t VariantWorkers::coreCount() {
  return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

void VariantWorkers::run(Task task) {
  if (threads_.empty()) {
    task(0);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Accepts at most limit plus waiting tasks queued or running; for example, limit 2 and waiting 1
  // let a third task queue while two run.
  changed_.wait(lock, [this] { return busy_ < limit_ + waiting_; });
  line_.push_back(std::move(task));
  ++busy_;
  lock.unlock();
  changed_.notify_all();
}

void VariantWorkers::setLimit(std::int32_t limit, std::int32_t waiting) {
  std::lock_guard<std::mutex> lock(mutex_);
  limit_ = std::clamp(limit, 1, count_);
  waiting_ = std::max(waiting, 0);
}

void VariantWorkers::waitAll() {
  if (threads_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return busy_ == 0; });
}

void VariantWorkers::loop(std::int32_t worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // A worker at or above the limit takes nothing: the tasks run on
    // workers 0 .. limit - 1, each at most one at a time.
    changed_.wait(lock, [&] {
      return stopping_ || (!line_.empty() && worker < limit_ && running_ < limit_);
    });
    // The line is empty here only when stopping; while stopping, queued tasks are still run first.
    if (line_.empty()) return;  // stopping, nothing left to do
    Task task = std::move(line_.front());
    line_.pop_front();
    ++running_;
    lock.unlock();
    task(worker);
    lock.lock();
    --running_;
    // busy_ drops only after the task returns, so waitAll also waits for tasks still running.
    --busy_;
    changed_.notify_all();
  }
}

}  // namespace s::image::gui::dialogs::tintery
