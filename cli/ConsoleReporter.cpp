#include "cli/ConsoleReporter.h"

#include <algorithm>
#include <cerrno>

#include "cli/Progress.h"
#include "s/str/Utf.h"

namespace tintery::cli {

namespace tintery_ns = s::image::gui::dialogs::tintery;

namespace {

// A path in a message or the progress line, for people: a name's bytes that
// are not UTF-8 show as "\xNN".
std::string shown(std::u16string_view path) {
  return s::str::displayPath(path);
}

// A path on standard output is for scripts that read the lines back as
// paths, so it gets the exact bytes of the name on disk, UTF-8 or not.
std::string native(std::u16string_view path) {
  return s::str::utf16ToNative(path);
}

std::string count(std::int32_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string summaryLine(const RunTotals& totals) {
  std::string line = count(totals.converted, "file", "files") +
                     (totals.dryRun ? " would be converted" : " converted");
  if (totals.incomplete > 0) line += ", " + std::to_string(totals.incomplete) + " incomplete";
  if (totals.skipped > 0) line += ", " + std::to_string(totals.skipped) + " skipped";
  if (totals.failedVariants > 0) {
    line += ", " + count(totals.failedVariants, "variant", "variants") + " could not be written";
  }
  return line;
}

std::string mergedShiftsNote(std::int32_t asked, std::int32_t distinct, bool dryRun) {
  if (asked == distinct) return {};
  return count(asked, "variant", "variants") + " asked for, " +
         count(distinct, "distinct shift", "distinct shifts") +
         (dryRun ? " per file would be written" : " written per file");
}

ConsoleReporter::ConsoleReporter(std::FILE* out, std::FILE* err, bool showProgress,
                                 std::int32_t variantsPerFile, bool dryRun)
    : out_(out),
      err_(err),
      showProgress_(showProgress),
      variantsPerFile_(std::max(variantsPerFile, 1)),
      dryRun_(dryRun) {
  totals_.dryRun = dryRun;
}

void ConsoleReporter::beginRun(std::int32_t first, std::int32_t totalFiles) {
  firstFile_ = first;
  totalFiles_ = totalFiles;
}

void ConsoleReporter::onStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                               std::u16string_view text) {
  if (name == tintery_ns::PROCESS_STATUS_END) {
    clearProgress();
    return;
  }
  if (!showProgress_ || name != tintery_ns::PROCESS_STATUS_UPDATE || first <= 0) return;
  // `second` counts the variants of this run before this one; the run's
  // files are a slice of all the files given.
  const std::int32_t files = std::max(totalFiles_, first / variantsPerFile_);
  const std::string fileName = shown(text);
  ProgressState state;
  state.done = static_cast<std::int64_t>(firstFile_) * variantsPerFile_ + second;
  state.total = static_cast<std::int64_t>(files) * variantsPerFile_;
  state.file = firstFile_ + second / variantsPerFile_ + 1;
  state.files = files;
  state.variant = second % variantsPerFile_ + 1;
  state.variantsPerFile = variantsPerFile_;
  state.name = fileName;
  const std::string line = progressLine(terminalWidth(fileno(err_)), state);
  std::fprintf(err_, "\r\033[K%s", line.c_str());
  std::fflush(err_);
  progressShown_ = true;
}

void ConsoleReporter::clearProgress() {
  if (!progressShown_) return;
  std::fputs("\r\033[K", err_);
  std::fflush(err_);
  progressShown_ = false;
}

void ConsoleReporter::printOut(std::string_view line) {
  if (outClosed_) return;
  clearProgress();
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
  if (std::fflush(out_) == 0 && !std::ferror(out_)) return;
  // Nothing more goes to `out`. A reader that has gone (a pipe into
  // "head") is no fault of the run; any other error loses lines a script
  // relies on, so it is said and counted.
  const int error = errno;
  outClosed_ = true;
  if (error == EPIPE) return;
  failure_ = true;
  std::fprintf(err_, "tintery-cli: standard output: %s\n", tintery_ns::systemReason(error).c_str());
  std::fflush(err_);
}

void ConsoleReporter::message(std::u16string_view path, std::string_view text) {
  clearProgress();
  const std::string file = shown(path);
  std::fprintf(err_, "tintery-cli: %s: %.*s\n", file.c_str(), static_cast<int>(text.size()),
               text.data());
  std::fflush(err_);
}

void ConsoleReporter::onFileSkipped(std::u16string_view path, tintery_ns::SkipReason reason,
                                    std::string_view detail) {
  failure_ = true;
  ++totals_.skipped;
  std::string text(tintery_ns::describe(reason));
  if (!detail.empty()) {
    text.append(": ");
    text.append(detail);
  }
  message(path, text);
}

void ConsoleReporter::onFileWarning(std::u16string_view path, std::string_view problem) {
  std::string text("warning: damaged: ");
  text.append(problem);
  text.append("; converted what could be read");
  message(path, text);
}

void ConsoleReporter::onFolderCreated(std::u16string_view folder) {
  if (dryRun_) printOut(native(folder));
}

void ConsoleReporter::onVariantPlanned(std::u16string_view variantPath) {
  printOut(native(variantPath));
}

void ConsoleReporter::onVariantFailed(std::u16string_view variantPath,
                                      tintery_ns::VariantFailure failure, int error) {
  failure_ = true;
  ++totals_.failedVariants;
  lastError_ = error;
  std::string text(tintery_ns::describe(failure));
  if (error != 0) text += ": " + tintery_ns::systemReason(error);
  message(variantPath, text);
}

void ConsoleReporter::onFileDone(std::u16string_view path, std::u16string_view folder,
                                 std::int32_t written, std::int32_t failed) {
  const bool stopped = written + failed < variantsPerFile_;
  if (stopped && failed > 0 && lastError_ != 0) {
    // The job gave up on the file after a failure it cannot get past (a full
    // disk); said once for the file, not once per variant left.
    message(path, "stopped after " + std::to_string(written) + " of " +
                      std::to_string(variantsPerFile_) +
                      " variants: " + tintery_ns::systemReason(lastError_));
  } else if (failed > 0) {
    message(path, std::to_string(failed) + " of " + std::to_string(written + failed) +
                      " variants could not be written");
  }
  lastError_ = 0;
  if (failed == 0 && !stopped) {
    ++totals_.converted;
  } else {
    ++totals_.incomplete;
  }
  if (written == 0 || dryRun_) return;
  printOut(native(folder));
}

}  // namespace tintery::cli
