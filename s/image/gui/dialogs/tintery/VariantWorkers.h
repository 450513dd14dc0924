#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace s::image::gui::dialogs::tintery {

// A fixed set of threads that run the tasks of a colour-variant run. With
// one worker every task runs at once on the calling thread, so that a run
// on one thread has no hand-off at all. Each task is told which worker runs
// it (0 .. count - 1), so that a worker can keep buffers of its own.
class VariantWorkers {
 public:
  using Task = std::function<void(std::int32_t worker)>;

  // count < 1 counts as 1.
  explicit VariantWorkers(std::int32_t count);
  ~VariantWorkers();
  VariantWorkers(const VariantWorkers&) = delete;
  VariantWorkers& operator=(const VariantWorkers&) = delete;

  std::int32_t getCount() const { return count_; }

  // Hands the task to the workers: at once to a free one, else into the
  // waiting line while it has room, else waits for room.
  void run(Task task);
  // At most `limit` tasks run at once from now on (1 .. count; below 1 counts
  // as 1); they go to workers 0 .. limit - 1, so buffers kept per worker
  // stay within the limit too. Up to `waiting` more may wait in line for a
  // free worker, so that the caller can go on (loading the next file) while
  // the workers are all busy.
  void setLimit(std::int32_t limit, std::int32_t waiting = 0);
  // Waits until every task handed over has finished.
  void waitAll();

  // The number of processor cores, at least 1.
  static std::int32_t coreCount();

 private:
  void loop(std::int32_t worker);

  const std::int32_t count_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Tasks handed over and not started, oldest first.
  std::deque<Task> line_;
  // Tasks handed over and not finished, and those running.
  std::int32_t busy_ = 0;
  std::int32_t running_ = 0;
  std::int32_t limit_;
  std::int32_t waiting_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace s::image::gui::dialogs::tintery
