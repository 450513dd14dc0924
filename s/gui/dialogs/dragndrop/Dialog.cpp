/*
 * Drives the drag-and-drop dialog. Dropped paths are sorted, queued under queueLock_ and handed to
 * the worker thread, which reports back through sendStatus. Status events are throttled there and
 * then handled on the window's thread, where they move the view's progress bar and texts. running_
 * keeps a second run from starting and cancel_ tells the worker to stop. shutdown stops the worker
 * before the component tree is torn down on the window's thread.
 */
#include "s/gui/dialogs/dragndrop/Dialog.h"

#include <chrono>

#include "s/app/IAppWindow.h"
#include "s/gui/IWindow.h"
#include "s/gui/dialogs/dragndrop/DropSorting.h"
#include "s/gui/dialogs/dragndrop/MainView.h"
#include "s/gui/dialogs/dragndrop/OutputFolder.h"
#include "s/gui/dialogs/dragndrop/PackText.h"
#include "s/gui/events/EventCodes.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/native/NativeWindow.h"
#include "s/gui/win/Window.h"
#include "s/lang/Localizer.h"
#include "s/thread/Thread.h"

namespace s::gui::dialogs::dragndrop {

// The pool may give null for the window or the worker; create checks both before using either.
Dialog::Dialog(app::IAppWindow& record)
    : record_(record),
      window_(thread::obtainOwned<win::Window>()),
      worker_(thread::obtainOwned<thread::win::Thread>()) {}

Dialog::~Dialog() {
  shutdown();
}

bool Dialog::create(native::INativeToolkit& toolkit) {
  if (window_ == nullptr || worker_ == nullptr || !window_->create(toolkit)) return false;
  worker_->setPriority(workerPriority());
  view_ = std::make_unique<MainView>(*this);
  // The tree is built on the window's thread, which owns every native
  // window in it.
  window_->getNativeWindow()->handle()->call([this](native::INativeWindow&) { view_->build(); });
  return true;
}

void Dialog::shutdown() {
  // shutDown_ makes the teardown run once, whether it is called directly or from the destructor.
  if (shutDown_) return;
  shutDown_ = true;
  if (worker_ != nullptr) {
    // cancel_ is raised before the worker is stopped and waited for, so that a run in progress can
    // end early. It is lowered again once the worker has exited.
    cancel_ = true;
    stopWork();
    worker_->waitIdle();
    worker_->exitAndWait();
    cancel_ = false;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(queueLock_);
    queue_.clear();
  }
  // The tree is torn down on the window's thread only while the native window exists; otherwise
  // view_ is just reset below.
  if (view_ != nullptr && window_ != nullptr && window_->getNativeWindow() != nullptr) {
    // The components let go of their native windows, and go, on the
    // window's thread, where they were measured and laid out.
    window_->getNativeWindow()->handle()->call([this](native::INativeWindow&) {
      view_->tearDown();
      releaseComponents();
      view_.reset();
    });
  }
  view_.reset();
  window_.reset();
}

std::vector<std::u16string> Dialog::queuedPaths() const {
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  // The queue is returned by value, copied under the lock, so a caller can read it while another
  // thread changes the queue.
  return queue_;
}

void Dialog::addFiles(const std::vector<std::u16string>& paths) {
  if (paths.empty()) return;
  std::lock_guard<std::recursive_mutex> lock(queueLock_);
  // While a run is going, new paths are not taken.
  if (running_) return;
  if (!prepareRun()) return;
  bool accepted = false;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Only the first path decides the output folder and whether it can be written.
    if (i == 0) accepted = checkOutputFolder(paths[i]);
    queue_.push_back(paths[i]);
  }
  if (!accepted) return;
  running_ = true;
  // If the worker does not take the job, running_ is lowered again so that a later drop can start
  // a run.
  if (!worker_->run(this)) running_ = false;
}

bool Dialog::checkOutputFolder(std::u16string_view path) {
  outputFolder_ = folderHolding(path);
  // Otherwise the user is told in a message box, with the window title as caption and the folder
  // named in the text.
  if (canWriteInto(outputFolder_)) return true;
  const std::u16string_view message =
      packTextOr(window_->getLocalizer(), TEXT_FOLDER_INACCESSIBLE, FOLDER_INACCESSIBLE);
  window_->showMessage(IWindow::MESSAGE_INFORMATION, window_->getTitle(),
                       folderMessage(message, outputFolder_));
  return false;
}

void Dialog::cancelRun(bool wait) {
  cancel_ = true;
  stopWork();
  // With wait, the caller blocks until the worker is idle and clears cancel_ itself. Without it,
  // cancel_ stays set until statusEnded clears it, and a running dialog shows CANCELING.
  if (wait) {
    worker_->waitIdle();
    cancel_ = false;
    return;
  }
  if (running_ && view_ != nullptr) view_->setStatusText(CANCELING);
}

namespace {

// Updates closer together than this are shown only as the latest of them.
constexpr std::int64_t PROGRESS_INTERVAL_MS = 40;
constexpr std::int32_t PROGRESS_TIMER = 7301;

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void Dialog::sendStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                        std::u16string_view text) {
  bool stopTimer = false;
  {
    std::unique_lock<std::mutex> lock(progress_.lock);
    const std::int64_t now = nowMs();
    // Example: after an update shown at 100 ms, updates at 115 and 130 ms fall within 40 ms. The
    // one at 115 is held and arms the timer. The one at 130 overwrites the held values and
    // returns, since the timer is armed. When the timer fires, the 130 values are shown.
    if (name == STATUS_UPDATE && now - progress_.lastShownMs < PROGRESS_INTERVAL_MS) {
      progress_.held = true;
      progress_.first = first;
      progress_.second = second;
      progress_.text = text;
      if (progress_.timerArmed) return;
      progress_.timerArmed = true;
      // The lock is let go before the window is called to start the timer.
      lock.unlock();
      window_->startTimer(PROGRESS_TIMER, static_cast<std::int32_t>(PROGRESS_INTERVAL_MS));
      return;
    }
    // What was held is outdated by this event.
    progress_.held = false;
    // Only shown updates move lastShownMs; start and end events always pass straight through.
    if (name == STATUS_UPDATE) progress_.lastShownMs = now;
    // The run's start and end leave no timer behind.
    stopTimer = name != STATUS_UPDATE && progress_.timerArmed;
    if (stopTimer) progress_.timerArmed = false;
  }
  if (stopTimer) window_->stopTimer(PROGRESS_TIMER);
  window_->sendStatus(name, first, second, text);
}

// The timer is stopped first so that it fires once per held batch. The held values are moved out
// under the lock and shown after it is released.
void Dialog::showHeldProgress() {
  window_->stopTimer(PROGRESS_TIMER);
  std::unique_lock<std::mutex> lock(progress_.lock);
  progress_.timerArmed = false;
  if (!progress_.held) return;
  progress_.held = false;
  progress_.lastShownMs = nowMs();
  const std::int32_t first = progress_.first;
  const std::int32_t second = progress_.second;
  const std::u16string text = std::move(progress_.text);
  lock.unlock();
  statusUpdated(first, second, text);
}

void Dialog::onEvent(base::IObject* source, std::int32_t code) {
  // Events the dialog handles itself come first. Once view_ has been reset, the rest are ignored.
  if (handleOwnEvent(source, code)) return;
  if (view_ == nullptr) return;
  if (source == window_.get()) {
    switch (code) {
      case events::window::CLOSE_REQUESTED:
        closeRequested();
        return;
      case events::window::INVOKED:
        handleStatus();
        return;
      case events::window::TIMER:
        // Only the progress timer is handled here; other timers go to the view like any other
        // window event.
        if (window_->getEventTimer() == PROGRESS_TIMER) {
          showHeldProgress();
        } else {
          view_->windowEvent(code);
        }
        return;
      default:
        view_->windowEvent(code);
        return;
    }
  }
  if (view_->isDropArea(source) && code == events::FILES_DROPPED) {
    addDroppedFiles(view_->droppedFiles(), view_->droppedOtherCount());
    return;
  }
  if (view_->isCancelButton(source)) {
    cancelRun(false);
    return;
  }
  view_->controlEvent(source, code);
}

void Dialog::addDroppedFiles(const std::vector<std::u16string>& paths, std::int32_t otherEntries) {
  if (view_ == nullptr || running_) return;  // a drop during a run is ignored
  const DropSorting sorted =
      sortDrop(paths, otherEntries, [this](std::u16string_view path) { return takesFile(path); });
  dropNote_ = dropNote(sorted, window_->getLocalizer());
  view_->setSecondText(dropNote_);
  // When nothing in the drop is taken, the note is shown as a status note and is not kept for
  // after the run.
  if (sorted.files.empty()) {
    view_->showStatusNote(dropNote_);
    dropNote_.clear();
    return;
  }
  addFiles(sorted.files);
}

void Dialog::closeRequested() {
  cancelRun(false);
  storeOptions();
  view_->storeOnClose();
}

void Dialog::handleStatus() {
  const std::u16string name = window_->getInvokeName();
  if (name == STATUS_START) {
    statusStarted();
  } else if (name == STATUS_UPDATE) {
    statusUpdated(window_->getInvokeFirst(), window_->getInvokeSecond(), window_->getInvokeText());
  } else if (name == STATUS_END) {
    statusEnded();
  }
}

void Dialog::statusStarted() {
  view_->showProgressArea(true);
  // The bar starts at 0 of 1000.
  view_->setProgress(1000, 0);
}

void Dialog::statusUpdated(std::int64_t total, std::int64_t done, std::u16string_view text) {
  if (cancel_) return;
  // Both values are halved together until the total fits MAX_PROGRESS_RANGE, which keeps their
  // ratio. Example, if that limit were 1000: total 3000 and done 1500 become 750 and 375. The + 1
  // on both keeps the range above zero when the total is 0.
  while (total > MAX_PROGRESS_RANGE) {
    total >>= 1;
    done >>= 1;
  }
  view_->setProgress(static_cast<std::int32_t>(total + 1), static_cast<std::int32_t>(done + 1));
  view_->setStatusText(text);
}

void Dialog::statusEnded() {
  view_->setProgress(1, 1);
  view_->setSecondText({});
  view_->showProgressArea(false);
  view_->showDone();
  // The queue is cleared and running_ lowered only after afterRun, so a new drop cannot start a
  // run before it returns.
  afterRun();
  {
    std::lock_guard<std::recursive_mutex> lock(queueLock_);
    queue_.clear();
    running_ = false;
    cancel_ = false;
  }
  // A drop note kept by addDroppedFiles is shown again once the progress area has gone, then
  // forgotten.
  if (!dropNote_.empty()) view_->setSecondText(dropNote_);
  dropNote_.clear();
}

win::ComboBox* Dialog::conversionChoices() {
  // This dialog offers neither conversion choices nor an advanced panel; both return null.
  return nullptr;
}

IComponent* Dialog::advancedPanel() {
  return nullptr;
}

}  // namespace s::gui::dialogs::dragndrop
