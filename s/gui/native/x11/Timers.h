#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace s::gui::native::x11 {

class X11Window;

// The timers of one user-interface thread, by window and id. The loop sleeps
// no longer than `timeoutMs` and then calls `fireDue`.
class Timers {
 public:
  // Starts the timer, or restarts it with the new period.
  void set(X11Window* window, std::int32_t id, std::int32_t periodMs);
  void kill(X11Window* window, std::int32_t id);
  void killAll(const X11Window* window);
  // The layer's own one-shot timers: `action` runs once after `delayMs`,
  // unless cancelled first. One per `owner`; setting it again restarts it.
  void once(const void* owner, std::int32_t delayMs, std::function<void()> action);
  void cancel(const void* owner);
  // Milliseconds until the next timer is due (0 when one is), -1 without
  // timers.
  int timeoutMs() const;
  // Delivers a Timer message for each timer that is due. A timer that fell
  // behind fires once and counts its next period from now.
  void fireDue();

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    X11Window* window;
    std::int32_t id;
    Clock::duration period;
    Clock::time_point next;
    // Of a one-shot timer (window null).
    const void* owner = nullptr;
    std::function<void()> action;
  };

  Entry* find(const X11Window* window, std::int32_t id);

  std::vector<Entry> entries_;
};

}  // namespace s::gui::native::x11
