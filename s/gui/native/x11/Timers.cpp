#include "s/gui/native/x11/Timers.h"

#include <algorithm>
#include <utility>

#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

Timers::Entry* Timers::find(const X11Window* window, std::int32_t id) {
  for (Entry& entry : entries_) {
    if (entry.window == window && entry.id == id) return &entry;
  }
  return nullptr;
}

void Timers::set(X11Window* window, std::int32_t id, std::int32_t periodMs) {
  const Clock::duration period = std::chrono::milliseconds(std::max(periodMs, 1));
  const Clock::time_point next = Clock::now() + period;
  if (Entry* entry = find(window, id)) {
    entry->period = period;
    entry->next = next;
    return;
  }
  entries_.push_back({window, id, period, next});
}

void Timers::kill(X11Window* window, std::int32_t id) {
  std::erase_if(entries_,
                [&](const Entry& entry) { return entry.window == window && entry.id == id; });
}

void Timers::killAll(const X11Window* window) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.window == window; });
}

int Timers::timeoutMs() const {
  if (entries_.empty()) return -1;
  Clock::time_point next = entries_.front().next;
  for (const Entry& entry : entries_)
    next = std::min(next, entry.next);
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
  return wait <= 0 ? 0 : static_cast<int>(std::min<long long>(wait, 1 << 30));
}

void Timers::fireDue() {
  const Clock::time_point now = Clock::now();
  std::vector<std::pair<X11Window*, std::int32_t>> due;
  for (const Entry& entry : entries_) {
    if (entry.next <= now) due.emplace_back(entry.window, entry.id);
  }
  // A handler may set or kill timers, or destroy windows: each timer is
  // looked up again before it fires.
  for (const auto& [window, id] : due) {
    Entry* entry = find(window, id);
    if (entry == nullptr || entry->next > now) continue;
    entry->next = now + entry->period;
    NativeMessage message;
    message.kind = MessageKind::Timer;
    message.code = id;
    window->deliver(message);
  }
}

}  // namespace s::gui::native::x11
