#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "s/base/IObject.h"
#include "s/gui/events/IEventListener.h"
#include "s/thread/ITask.h"
#include "s/thread/Pool.h"

namespace s::app {
class IAppWindow;
}
namespace s::thread::win {
class Thread;
}
namespace s::gui {
class IComponent;
namespace native {
class INativeToolkit;
}
namespace win {
class ComboBox;
class Window;
}  // namespace win
}  // namespace s::gui

namespace s::gui::dialogs::dragndrop {

class MainView;

// A window onto which files are dropped and processed in the background:
// the queue of dropped paths, one persistent worker thread that runs the
// derived class's work (run()), the status bar that shows its progress,
// cancelling, and the check of the output folder before a run. The window's
// layout, menus and stored view are the MainView's.
//
// Everything but run() happens on the window's thread. The worker reports
// through sendStatus(), which returns once the window's thread has shown
// the event; it never holds the queue lock while it does. Updates that come
// quicker than the eye follows (a batch of small files) are not each shown:
// the latest is held and shown a moment later, so that the worker does not
// wait for the window once per variant.
class Dialog : public base::IObject, public events::IEventListener, public thread::ITask {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_dialogs_dragndrop_Dialog";

  // The status events of a run: one start, updates, and always one end.
  static constexpr std::u16string_view STATUS_START = u"ProcessStatusStart";
  static constexpr std::u16string_view STATUS_UPDATE = u"ProcessStatusUpdate";
  static constexpr std::u16string_view STATUS_END = u"ProcessStatusEnd";
  // The output folder of a batch is the folder holding its first file.
  static constexpr std::int32_t OUTPUT_FOLDER_BESIDE_FIRST_FILE = 11;
  // Texts.
  static constexpr std::int32_t TEXT_READY = 609450;
  static constexpr std::int32_t TEXT_DONE = 609460;
  static constexpr std::int32_t TEXT_FOLDER_INACCESSIBLE = 608299;
  static constexpr std::u16string_view FOLDER_INACCESSIBLE =
      u"The output folder is inaccessible or write-protected.";
  static constexpr std::u16string_view CANCELING = u"Canceling..";
  // The progress bar's range stays within what a 16-bit control shows.
  static constexpr std::int64_t MAX_PROGRESS_RANGE = 32767;

  explicit Dialog(app::IAppWindow& record);
  ~Dialog() override;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  base::ClassTag getClassTag() const override { return CLASS_TAG; }
  base::IObject* newInstance() const override { return nullptr; }

  // Creates the window on `toolkit`, builds it in the stored view and shows
  // it. False when the window system cannot be reached.
  bool create(native::INativeToolkit& toolkit);
  // The window (valid after create()).
  win::Window& getWindow() const { return *window_; }
  MainView& getView() const { return *view_; }
  app::IAppWindow& getRecord() const { return record_; }

  // Queues a batch of dropped paths and starts a run; a batch that comes
  // while a run is active is ignored. The window's thread only.
  void addFiles(const std::vector<std::u16string>& paths);
  // Paths dropped on the window (or handed over by another start of the
  // program): folders and entries that are no local files are left out and
  // noted in the status bar, the rest goes to addFiles. The window's thread
  // only.
  void addDroppedFiles(const std::vector<std::u16string>& paths, std::int32_t otherEntries = 0);
  // Whether the folder the variants of `path` go to can be written; shows
  // the message with the folder otherwise. The window's thread only.
  bool checkOutputFolder(std::u16string_view path);
  // Asks the worker to stop. With `wait`, waits until it is idle and clears
  // the request again; without, shows "Canceling.." until the run ends.
  void cancelRun(bool wait);
  bool isRunning() const { return running_.load(); }
  bool isCancelling() const { return cancel_.load(); }
  // The paths queued now (a copy, under the queue lock).
  std::vector<std::u16string> queuedPaths() const;

  // Cancels a run, waits for the worker and takes the window down; the
  // derived class calls it first in its destructor, so that no run of its
  // work outlives it. Safe to call twice.
  void shutdown();

  // Window and control events (the window's thread).
  void onEvent(base::IObject* source, std::int32_t code) override;

  // The hooks a derived class adjusts.
  virtual std::int32_t compactWidth() const { return 250; }
  virtual std::int32_t compactHeight() const { return 250; }
  virtual std::int32_t largeWidth() const { return 450; }
  virtual std::int32_t largeHeight() const { return 450; }
  // Called before a batch is queued, inside the queue lock; false refuses
  // the batch.
  virtual bool prepareRun() { return true; }
  // The "Convert to:" box with its items (owned by the derived class).
  virtual win::ComboBox* conversionChoices();
  // The options panel of the large view (owned by the derived class).
  virtual IComponent* advancedPanel();
  // Lets the derived class listen to its own panel's controls.
  virtual void registerListeners() {}
  // The first look at every event; true when it was handled.
  virtual bool handleOwnEvent(base::IObject* /*source*/, std::int32_t /*code*/) { return false; }
  // Called when the end of a run has been shown.
  virtual void afterRun() {}
  virtual std::int32_t workerPriority() const { return -1; }
  virtual bool viewToggleAvailable() const { return true; }
  virtual bool compactViewOnFirstStart() const { return true; }
  virtual std::int32_t dropColumnMinWidth() const { return 125; }
  virtual std::int32_t defaultChoiceIndex() const { return 0; }
  virtual std::int32_t outputFolderPolicy() const { return OUTPUT_FOLDER_BESIDE_FIRST_FILE; }
  // Whether the work takes a dropped file (the others are noted as left
  // out; they are still queued).
  virtual bool takesFile(std::u16string_view /*path*/) const { return true; }
  // After the interface language changed (texts by id follow by themselves).
  virtual void languageChanged() {}
  // The window is closing: the derived class keeps its options.
  virtual void storeOptions() {}

 public:
  // For run() (any thread but the window's): hands a status event to the
  // window and returns once it is shown; an update that follows the last
  // shown one closely is held and shown a moment later instead.
  void sendStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                  std::u16string_view text);

 protected:
  // Tells the derived class's work to stop at once (any thread); the
  // cancel flag is set already.
  virtual void stopWork() {}
  // Lets go of the components the derived class made (its choices and
  // panel), on the window's thread, while the window is taken down.
  virtual void releaseComponents() {}

  std::recursive_mutex& queueLock() const { return queueLock_; }

 private:
  friend class MainView;

  void handleStatus();
  void statusStarted();
  void statusUpdated(std::int64_t total, std::int64_t done, std::u16string_view text);
  void statusEnded();
  void closeRequested();

  app::IAppWindow& record_;
  thread::Owned<win::Window> window_;
  std::unique_ptr<MainView> view_;
  thread::Owned<thread::win::Thread> worker_;
  mutable std::recursive_mutex queueLock_;
  // The update held back by sendStatus, shown when the progress timer runs.
  struct HeldProgress {
    std::mutex lock;
    std::int64_t lastShownMs = -1000000;
    bool held = false;
    bool timerArmed = false;
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::u16string text;
  };
  HeldProgress progress_;
  // Shows the held update, if any (window's thread, on the progress timer).
  void showHeldProgress();
  std::vector<std::u16string> queue_;
  std::atomic<bool> running_{false};
  std::atomic<bool> cancel_{false};
  // The folder resolved for the current batch.
  std::u16string outputFolder_;
  // What the last drop left out, shown once its run has ended.
  std::u16string dropNote_;
  bool shutDown_ = false;
};

}  // namespace s::gui::dialogs::dragndrop
