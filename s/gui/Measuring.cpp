#include "s/gui/Measuring.h"

#include <mutex>
#include <utility>

namespace s::gui {

namespace {

std::mutex factoryLock;
MeasuringFactory& factory() {
  static MeasuringFactory installed;
  return installed;
}

// Set when the thread's context has gone with the thread's other objects:
// objects destroyed after it (pooled ones at exit) then measure nothing. A
// plain flag needs no destruction, so it can still be read then.
thread_local bool contextGone = false;

struct ThreadContext {
  std::unique_ptr<IDrawContext> context;
  ~ThreadContext() {
    context.reset();
    contextGone = true;
  }
};

}  // namespace

void installMeasuring(MeasuringFactory made) {
  const std::lock_guard<std::mutex> lock(factoryLock);
  factory() = std::move(made);
}

IDrawContext* measuringContext() {
  if (contextGone) return nullptr;
  thread_local ThreadContext holder;
  std::unique_ptr<IDrawContext>& context = holder.context;
  if (context == nullptr) {
    MeasuringFactory make;
    {
      const std::lock_guard<std::mutex> lock(factoryLock);
      make = factory();
    }
    if (make) context = make();
  }
  return context.get();
}

}  // namespace s::gui
