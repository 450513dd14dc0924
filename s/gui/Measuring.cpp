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

}  // namespace

void installMeasuring(MeasuringFactory made) {
  const std::lock_guard<std::mutex> lock(factoryLock);
  factory() = std::move(made);
}

IDrawContext* measuringContext() {
  thread_local std::unique_ptr<IDrawContext> context;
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
