#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "s/gui/native/NativeWindow.h"
#include "s/gui/native/Scale.h"
#include "s/gui/native/x11/Atoms.h"
#include "s/gui/native/x11/Capture.h"
#include "s/gui/native/x11/ClipboardWatch.h"
#include "s/gui/native/x11/Cursors.h"
#include "s/gui/native/x11/DoubleClicks.h"
#include "s/gui/native/x11/HotKeys.h"
#include "s/gui/native/x11/InputMethod.h"
#include "s/gui/native/x11/Selections.h"
#include "s/gui/native/x11/SystemTray.h"
#include "s/gui/native/x11/Timers.h"
#include "s/gui/native/x11/WindowHandle.h"
#include "s/gui/native/x11/XdndTarget.h"

namespace s::gui::native::x11 {

class X11Window;

// A user-interface thread with its own Display connection. Its loop waits in
// poll() on the X connection and on an eventfd that other threads write to
// when they queue work, with the time to the next timer as time-out; it then
// handles the X events, the queued work and the timers that are due.
//
// A user-interface thread that waits in `call` for another one keeps
// running the work queued for itself meanwhile, so two threads whose
// windows send to each other both go on.
// The Modifier bits of an X event's or pointer query's key and button state.
std::int32_t modifierBits(unsigned int state);

class UiThread final : public IUiThread {
 public:
  // Opens the connection on a new thread; null when the display cannot be
  // opened.
  // `scale`: the factor of logical to device pixels; 0 takes the one the
  // desktop asks for (GDK_SCALE, Xft.dpi).
  static std::unique_ptr<UiThread> start(double scale = 0);
  // Ends the loop, destroys the windows still open, closes the connection and
  // joins the thread. Must not run on the thread itself.
  ~UiThread() override;
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  bool isCurrent() const override;
  void call(const std::function<void()>& task) override;
  void post(std::function<void()> task) override;
  // `post` that tells whether the task was queued (false once the thread is
  // ending).
  bool enqueue(std::function<void()> task);
  ITopLevelWindow* createWindow(const Rect& bounds, IMessageHook* hook) override;
  INativeWindow* createPopup(const Rect& bounds, IMessageHook* hook, PopupType type) override;
  bool runUntil(const std::function<bool()>& done) override;
  std::vector<Monitor> monitors() override;
  Rect virtualScreen() override;
  double scale() const override { return scale_.factor(); }
  void queryPointer(std::int32_t& screenX, std::int32_t& screenY, std::int32_t& modifiers) override;
  // Converts between the layer's logical pixels and the screen's.
  const Scale& scaling() const { return scale_; }

  // What the windows share; on the thread only.
  Display* display() const { return display_; }
  Window root() const { return root_; }
  const Atoms& atoms() const { return atoms_; }
  GC gc() const { return gc_; }
  Timers& timers() { return timers_; }
  Cursors& cursors() { return cursors_; }
  InputMethod& inputMethod() { return inputMethod_; }
  XdndTarget& xdnd() { return xdnd_; }
  SystemTray& tray() { return tray_; }
  HotKeys& hotKeys() { return hotKeys_; }
  ClipboardWatch& clipboard() { return clipboard_; }
  Selections& selections() { return selections_; }

  // The window set: windows register when created and leave when destroyed
  // (their objects are freed once the current event has been handled).
  X11Window* adopt(std::unique_ptr<X11Window> window);
  void release(X11Window* window);
  X11Window* find(Window xid) const;

  // What handles of this thread's windows reach the thread through.
  const std::shared_ptr<ThreadLink>& link() const { return link_; }
  std::thread::id id() const { return threadId_; }

  // Asks for the window's gathered repaints to be painted this round.
  void schedulePaint(X11Window* window);

  // Drag and pop-up captures: who holds the pointer and the keyboard.
  Capture& capture() { return capture_; }

 private:
  UiThread();
  void run(std::promise<bool>* started);
  bool open();
  void loop();
  // One round of the loop: events, queued work, timers, painting, then a
  // wait for more unless `done` (of a nested loop) holds. False once the
  // thread is ending.
  bool round(const std::function<bool()>* done);
  void close();
  void wake();
  void runTasks();
  // Paints the windows that asked for it (schedulePaint).
  void paintScheduled();
  void dispatch(XEvent& event);
  void pointerEvent(XEvent& event, X11Window* window);
  void keyEvent(XKeyEvent& event, X11Window* window);
  void crossingEvent(const XCrossingEvent& event, X11Window* window);
  void clientMessage(const XClientMessageEvent& event, X11Window* window);
  void freeReleased();

  struct Task {
    std::function<void()> run;
    // Set for `call`: the caller waits for `done`.
    bool* done = nullptr;
  };
  // Queues a task and wakes the thread, also when it is waiting in `call`
  // for another thread; false once the thread is ending.
  bool push(Task task);

  std::thread thread_;
  std::thread::id threadId_;
  std::shared_ptr<ThreadLink> link_;
  int wakeFd_ = -1;

  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<Task> tasks_;
  // Whether tasks_ holds work, readable without the lock by a thread that
  // waits for this one.
  std::atomic<bool> hasTasks_{false};
  // The thread this one waits for in `call`, if any.
  std::atomic<UiThread*> waitingOn_{nullptr};
  bool stopping_ = false;
  // How many runUntil loops run inside the outer loop; while any does,
  // released windows are kept (callers below may still hold them).
  int nesting_ = 0;
  bool ended_ = false;

  Display* display_ = nullptr;
  double requestedScale_ = 0;
  Scale scale_;
  Window root_ = 0;
  GC gc_ = nullptr;
  Atoms atoms_{};
  Timers timers_;
  Cursors cursors_;
  InputMethod inputMethod_;
  XdndTarget xdnd_;
  std::unordered_map<Window, std::unique_ptr<X11Window>> windows_;
  std::vector<std::unique_ptr<X11Window>> released_;
  std::vector<Window> paintQueue_;
  Capture capture_{*this};
  SystemTray tray_{*this};
  HotKeys hotKeys_{*this};
  ClipboardWatch clipboard_{*this};
  Selections selections_{*this};
  DoubleClicks doubleClicks_;
};

}  // namespace s::gui::native::x11
