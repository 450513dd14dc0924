/*
 * Keeps every timer of the thread in one vector. Window timers are keyed by window and id, repeat,
 * and arrive as Timer messages; one-shot timers are keyed by an owner pointer and run an action.
 * An entry with an action is one-shot. find, kill and killAll skip such entries, and cancel
 * touches only them, so the two kinds never match each other. The loop waits timeoutMs and then
 * calls fireDue, which runs due one-shots before delivering window timers.
 */
#include "s/gui/native/x11/Timers.h"

#include <algorithm>
#include <utility>

#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

Timers::Entry* Timers::find(const X11Window* window, std::int32_t id) {
  for (Entry& entry : entries_) {
    if (entry.window == window && entry.id == id && !entry.action) return &entry;
  }
  return nullptr;
}

void Timers::set(X11Window* window, std::int32_t id, std::int32_t periodMs) {
  // Periods below 1 ms, including 0 and negative values, become 1 ms, so the next due time always
  // lies after now.
  const Clock::duration period = std::chrono::milliseconds(std::max(periodMs, 1));
  const Clock::time_point next = Clock::now() + period;
  // An existing timer keeps its entry and simply restarts from now with the new period.
  if (Entry* entry = find(window, id)) {
    entry->period = period;
    entry->next = next;
    return;
  }
  entries_.push_back({window, id, period, next, nullptr, {}});
}

void Timers::kill(X11Window* window, std::int32_t id) {
  std::erase_if(entries_, [&](const Entry& entry) {
    return entry.window == window && entry.id == id && !entry.action;
  });
}

void Timers::killAll(const X11Window* window) {
  std::erase_if(entries_,
                [&](const Entry& entry) { return entry.window == window && !entry.action; });
}

void Timers::once(const void* owner, std::int32_t delayMs, std::function<void()> action) {
  // Any earlier action of the same owner is dropped, so each owner has at most one entry.
  cancel(owner);
  const Clock::duration delay = std::chrono::milliseconds(std::max(delayMs, 1));
  entries_.push_back({nullptr, 0, delay, Clock::now() + delay, owner, std::move(action)});
}

void Timers::cancel(const void* owner) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.action && entry.owner == owner; });
}

int Timers::timeoutMs() const {
  if (entries_.empty()) return -1;
  Clock::time_point next = entries_.front().next;
  for (const Entry& entry : entries_)
    next = std::min(next, entry.next);
  // Rounded up so the loop does not wake just before the due time: 2.3 ms left gives 3, an overdue
  // timer gives 0, and the wait is capped at 2^30 ms to fit an int.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
  return wait <= 0 ? 0 : static_cast<int>(std::min<long long>(wait, 1 << 30));
}

void Timers::fireDue() {
  const Clock::time_point now = Clock::now();
  // One-shot timers leave the list before they run, one at a time: an
  // action may cancel the others.
  for (;;) {
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.action && e.next <= now; });
    if (entry == entries_.end()) break;
    // The action is moved out before the erase so it outlives its entry. The search starts again
    // from the beginning each time, because the action may have reshaped the vector.
    const std::function<void()> action = std::move(entry->action);
    entries_.erase(entry);
    action();
  }
  // Only (window, id) pairs are collected: pointers into entries_ would dangle once a handler
  // changes the vector.
  std::vector<std::pair<X11Window*, std::int32_t>> due;
  for (const Entry& entry : entries_) {
    if (entry.next <= now && !entry.action) due.emplace_back(entry.window, entry.id);
  }
  // A handler may set or kill timers, or destroy windows: each timer is
  // looked up again before it fires.
  for (const auto& [window, id] : due) {
    Entry* entry = find(window, id);
    // A later due time here means a handler has restarted this timer with set in the meantime.
    if (entry == nullptr || entry->next > now) continue;
    entry->next = now + entry->period;
    NativeMessage message;
    message.kind = MessageKind::Timer;
    message.code = id;
    window->deliver(message);
  }
}

}  // namespace s::gui::native::x11
