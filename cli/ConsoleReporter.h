#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "s/image/gui/dialogs/tintery/VariantJob.h"

namespace tintery::cli {

// What became of the files of a run, for the closing summary.
struct RunTotals {
  std::int32_t converted = 0;   // every variant written (planned, in a dry run)
  std::int32_t incomplete = 0;  // some variants missing: failed, or the file stopped early
  std::int32_t skipped = 0;     // no variants: not an image, not found, ...
  std::int32_t failedVariants = 0;
  bool dryRun = false;
};

// "48 files converted, 2 skipped" and so on; the parts that are zero are
// left out, except the converted count.
std::string summaryLine(const RunTotals& totals);

// Said once when equal shifts were merged: "1000 variants asked for, 200
// distinct shifts written per file". Empty when every asked variant has a
// shift of its own.
std::string mergedShiftsNote(std::int32_t asked, std::int32_t distinct, bool dryRun);

// Tells the person at the terminal what a run does: each folder that got
// variants on `out` (in a dry run, each folder and variant that would be
// written), one line per skipped file or failed variant on `err`, and, when
// asked, a progress line on `err` that the other lines interrupt cleanly.
// When `out` cannot be written to any more (its reader has gone), it is
// left alone and the run goes on.
class ConsoleReporter final : public s::image::gui::dialogs::tintery::IVariantJobListener {
 public:
  ConsoleReporter(std::FILE* out, std::FILE* err, bool showProgress, std::int32_t variantsPerFile,
                  bool dryRun);

  // The files of the next run are files first + 1 ... of `totalFiles` in
  // all: a walk may convert its files in several runs of the job.
  void beginRun(std::int32_t first, std::int32_t totalFiles);

  void onStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                std::u16string_view text) override;
  void onFileSkipped(std::u16string_view path, s::image::gui::dialogs::tintery::SkipReason reason,
                     std::string_view detail) override;
  void onFileWarning(std::u16string_view path, std::string_view problem) override;
  void onFolderCreated(std::u16string_view folder) override;
  void onVariantPlanned(std::u16string_view variantPath) override;
  void onVariantFailed(std::u16string_view variantPath,
                       s::image::gui::dialogs::tintery::VariantFailure failure, int error) override;
  void onFileDone(std::u16string_view path, std::u16string_view folder, std::int32_t written,
                  std::int32_t failed) override;

  // Prints "tintery-cli: <path>: <text>" on `err`, clearing the progress
  // line first.
  void message(std::u16string_view path, std::string_view text);

  // True when a file was skipped, a variant could not be written or the
  // list of folders could not be printed.
  bool anyFailure() const { return failure_; }
  const RunTotals& totals() const { return totals_; }

 private:
  // Clears the progress line so that a message starts at the left edge.
  void clearProgress();
  // One line on `out`, unless `out` has failed before.
  void printOut(std::string_view line);

  std::FILE* out_;
  std::FILE* err_;
  bool showProgress_;
  std::int32_t variantsPerFile_;
  bool dryRun_;
  std::int32_t firstFile_ = 0;
  std::int32_t totalFiles_ = 0;
  bool progressShown_ = false;
  bool failure_ = false;
  bool outClosed_ = false;
  // The error number of the file's last failed variant.
  int lastError_ = 0;
  RunTotals totals_;
};

}  // namespace tintery::cli
