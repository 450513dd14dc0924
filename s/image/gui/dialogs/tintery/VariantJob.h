#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "s/thread/Pool.h"

namespace s::file {
class IFileOutputStream;
class IPath;
}  // namespace s::file
namespace s::image {
class IEncodedImage;
namespace win {
class BufferedImageSet;
}
}  // namespace s::image

namespace s::image::gui::dialogs::tintery {

class HSVSetting;
class VariantFolder;
class VariantWorkers;

// Names of the status events a run sends, in this order: one start, one
// update before each variant, and always one end (also after a cancel).
inline constexpr char16_t PROCESS_STATUS_START[] = u"ProcessStatusStart";
inline constexpr char16_t PROCESS_STATUS_UPDATE[] = u"ProcessStatusUpdate";
inline constexpr char16_t PROCESS_STATUS_END[] = u"ProcessStatusEnd";

// Why a queued file produced no variants.
enum class SkipReason : std::int32_t {
  NotFound,              // nothing exists at the path
  Unreadable,            // it exists but cannot be read (detail: the system's reason)
  Folder,                // the path names a folder
  UnsupportedExtension,  // not .bmp .gif .jpg .jpeg .png .ico
  NotRecognised,         // the content matches no image format
  Tiff,                  // recognised as TIFF, which has no codec
  NoCodec,               // recognised, but this build cannot read the format
  Damaged,               // recognised, but nothing could be decoded
  TooLarge,              // the picture is above the size any file may have
  NoVariants,            // the options give no shifts
  FolderNotCreated,      // the variant folder could not be created (detail: why)
  TooSparse,             // its pixel data covers only a sliver of its declared size
  NotEnoughMemory,       // even one worker's share is more than the machine has
};

// Why one variant file was not written.
enum class VariantFailure : std::int32_t {
  CannotOpen,     // the file could not be created
  CannotEncode,   // the codec made no encoded picture
  CannotWrite,    // writing or closing the file failed
  AlreadyExists,  // another file took the name first; it was left alone
};

// A few English words for the person who gave the file.
std::string_view describe(SkipReason reason);
std::string_view describe(VariantFailure failure);
// The system's reason for an error number, in lower case ("no space left on
// device", "permission denied"); empty for 0.
std::string systemReason(int error);

// What a run tells its owner. Calls arrive on the thread that runs the job.
// Paths of queued files are passed as they were queued; folders and variant
// files as full paths.
class IVariantJobListener {
 public:
  virtual ~IVariantJobListener() = default;
  // The progress events: ("ProcessStatusStart", 0, 0, ""), before each
  // variant ("ProcessStatusUpdate", n * m, i * m + j, file name with
  // extension) for file i of n and variant j of m, and ("ProcessStatusEnd",
  // 0, 0, "") last.
  virtual void onStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                        std::u16string_view text) = 0;
  // The file produced no variants; `detail` adds the codec's own words for
  // a damaged file.
  virtual void onFileSkipped(std::u16string_view /*path*/, SkipReason /*reason*/,
                             std::string_view /*detail*/) {}
  // The file was read only in part; its variants show what could be read.
  virtual void onFileWarning(std::u16string_view /*path*/, std::string_view /*problem*/) {}
  // The file's variant folder exists now under its real name; sent just
  // before onFileDone, and only for a folder that got variants.
  virtual void onFolderCreated(std::u16string_view /*folder*/) {}
  // The variant file was not written (nothing of it is left on disk);
  // `error` is the system's error number (0 when the system reported none).
  // The run goes on with the next variant, except when the disk is full
  // (ENOSPC, EDQUOT): then the file stops here and its remaining variants are
  // not tried.
  virtual void onVariantFailed(std::u16string_view /*variantPath*/, VariantFailure /*failure*/,
                               int /*error*/) {}
  // A dry run: this variant would be written (nothing is).
  virtual void onVariantPlanned(std::u16string_view /*variantPath*/) {}
  // The file's variants are done: `written` files are in `folder`, `failed`
  // could not be written; fewer than the setting's shifts in all when the
  // file stopped early (cancelled, or the disk full). A folder left empty has
  // been removed again. In a dry run `written` counts the planned variants
  // and `folder` is the one that would be created.
  virtual void onFileDone(std::u16string_view /*path*/, std::u16string_view /*folder*/,
                          std::int32_t /*written*/, std::int32_t /*failed*/) {}
};

// True when the name ends in one of the extensions the job accepts, ignoring
// case.
bool hasSupportedExtension(const file::IPath& path);

// The per-file loop of a colour-variant run, free of any window: for each
// queued image file it decodes the picture once, creates the variant folder
// beside it and writes one variant per shift of the setting, each through
// the source's own codec so that the format and its parameters are kept.
//
// The file is loaded and decoded before its folder is made, so a file that
// is not an image leaves nothing behind. The folder is made under a hidden
// name and takes its real one with its first finished variant (see
// VariantFolder). Each variant is written to an unnamed (or hidden
// temporary) file in the folder and named only when complete and on disk,
// never over an existing file: a failed, cancelled or killed run leaves no
// partial variant. A variant that cannot be written is reported and the run
// goes on; a full disk ends the file.
//
// As many variants are written at once as the workers allow and the memory
// free for their shifted copies holds: a huge picture gets fewer workers, or
// is refused when not even one copy fits.
class VariantJob {
 public:
  // Both must outlive the job; the setting must not change during run().
  VariantJob(const HSVSetting& setting, IVariantJobListener& listener);
  virtual ~VariantJob();
  VariantJob(const VariantJob&) = delete;
  VariantJob& operator=(const VariantJob&) = delete;

  // Converts every queued file. The cancel flag is read before each file and
  // each variant and by the variants being written, whose encoders stop at
  // their next write: the run ends within moments and the unfinished
  // variants are dropped unnamed. The end event is sent in every case.
  void run(const std::vector<std::u16string>& queue);

  // From any thread (or a signal handler): stop at the next check.
  void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  // Clears the flag for another run.
  void resetCancel() { cancelled_.store(false, std::memory_order_relaxed); }

  // How many variants are written at the same time (1 by default; below 1
  // means one per processor core). The files written are the same for any
  // count, and the listener's calls keep their order and still all arrive
  // on the thread that runs the job. Not during run().
  void setWorkerCount(std::int32_t count);
  std::int32_t getWorkerCount() const;

  // Where the variant folders go: empty (the default) puts each beside its
  // file; otherwise into this folder (created with its parents when
  // missing), with the same names and numbering. Not during run().
  void setOutputFolder(std::u16string_view folder) { outputFolder_ = folder; }
  const std::u16string& getOutputFolder() const { return outputFolder_; }

  // Quality of JPEG variants, 0 to 100 (75 by default). Not during run().
  void setJpegQuality(std::int32_t quality) { jpegQuality_ = quality; }
  std::int32_t getJpegQuality() const { return jpegQuality_; }

  // A dry run checks and decodes every file as a run does and reports the
  // folder and the variants it would write (onFolderCreated,
  // onVariantPlanned, onFileDone), but creates and writes nothing.
  void setDryRun(bool dryRun) { dryRun_ = dryRun; }
  bool isDryRun() const { return dryRun_; }

  // The memory the workers' shifted copies may take, in bytes; 0 (the
  // default) means what the machine has free when each file starts (see
  // availableMemory). Not during run().
  void setMemoryBudget(std::int64_t bytes) { memoryBudget_ = bytes; }

 protected:
  // The stream a variant is written to: a new file `name` in the open folder
  // `folder`, that appears only when the stream is committed (see
  // FileOutputStream::openNewIn); `variant` is its full path as it stands
  // now. A new pooled object the caller recycles; null or closed when the
  // file cannot be created. A test may put a stream of its own here.
  virtual file::IFileOutputStream* openOutput(int folder, const std::string& name,
                                              const file::IPath& variant);

 private:
  // A queued file checked, read and decoded, with nothing reported yet.
  struct LoadedFile;
  // A file whose variants have been handed to the workers.
  struct FileRun;
  // Checks, reads and decodes a queued file. Calls no listener, so that the
  // next file can be loaded while the workers write the variants of the ones
  // before it, and its events still come after theirs.
  LoadedFile load(std::u16string_view entry) const;
  // Queue entry `index` of `fileCount`, loaded by `load`: reports it and
  // hands its variants to the workers, after the files still under way when
  // they may run beside them. Returns the file's run, now the newest under
  // way, or null when it has no variants under way (skipped, or a dry run).
  FileRun* startFile(LoadedFile& file, std::int32_t index, std::int32_t fileCount);
  // Reports the variants of `run` that are done, in order, up to the first
  // that is not.
  void reportFinished(FileRun& run);
  // Finishes the oldest files under way whose variants are all done, without
  // waiting for any.
  void finishReady();
  // Waits for every file under way and finishes each in turn.
  void finishUnderWay();
  // Waits for the variants of the oldest file under way, reports the rest
  // of them and the file's end, and lets its pictures go; the file after it
  // becomes the oldest and passes on the events it held.
  void finishOldest();
  // What became of one variant file.
  struct VariantOutcome {
    std::u16string target;
    bool written = false;
    // Dropped or never begun because the run was cancelled: not a failure.
    bool cancelled = false;
    VariantFailure failure = VariantFailure::CannotOpen;
    // The system's error number, 0 when none.
    int error = 0;
  };
  // How many workers may shift `set` at once within the memory budget (0:
  // not even one), and whether the next file may be loaded meanwhile.
  // `pipeline`: whether its variants may also start while those of the
  // files under way are still being written. `footprint`: the memory the
  // file takes while under way.
  std::int32_t workersFor(const win::BufferedImageSet& set, bool& overlap, bool& pipeline,
                          std::int64_t& footprint) const;
  // Writes variant j of the loaded file through the shifted pictures of the
  // worker that runs it; touches neither the listener nor the file's
  // pictures.
  VariantOutcome writeVariant(LoadedFile& file, VariantFolder& folder, std::int32_t j,
                              thread::Owned<win::BufferedImageSet>& shifted);
  void sendUpdate(IVariantJobListener& events, std::int32_t fileCount, std::int32_t index,
                  std::int32_t j, std::u16string_view name);

  const HSVSetting& setting_;
  IVariantJobListener& listener_;
  // The files whose variants are being written, oldest first, and the
  // memory they take together. Only the oldest passes its events on; each
  // later one holds them until the files before it have told their end.
  std::deque<std::unique_ptr<FileRun>> underWay_;
  std::int64_t underWayBytes_ = 0;
  std::atomic<bool> cancelled_{false};
  std::unique_ptr<VariantWorkers> workers_;
  std::u16string outputFolder_;
  std::int32_t jpegQuality_ = 75;
  bool dryRun_ = false;
  std::int64_t memoryBudget_ = 0;
};

}  // namespace s::image::gui::dialogs::tintery
