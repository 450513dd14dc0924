/*
 * Runs the whole command line: it parses the arguments, answers help and version, builds one HSV
 * setting from the options, gathers the inputs into groups, and runs each group's files through a
 * single VariantJob whose events a ConsoleReporter prints. A signal handler reaches the job
 * through activeJob, which points at it only while the groups run. The handler also records the
 * signal in stopSignal, so the exit status can become 128 plus that signal.
 */
#include "cli/Cli.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/ConsoleReporter.h"
#include "cli/Inputs.h"
#include "cli/Options.h"
#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "s/image/gui/dialogs/tintery/VariantJob.h"
#include "s/str/Utf.h"
#include "s/thread/Pool.h"

namespace tintery::cli {

namespace tintery_ns = s::image::gui::dialogs::tintery;

namespace {

// The job a signal may cancel, and the signal that asked; lock-free, so the
// handler may touch them.
std::atomic<tintery_ns::VariantJob*> activeJob{nullptr};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<tintery_ns::VariantJob*>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

// The options with --output-dir made a full path, so that the folders
// printed are full paths whether they go beside the files or into DIR.
Options withFullOutputDir(const Options& options) {
  Options result = options;
  // An empty or absolute DIR is kept as it is; "out" with a working folder of "/home/a" becomes
  // "/home/a/out".
  if (result.outputDir.empty() || result.outputDir.front() == '/') return result;
  std::vector<char> cwd(4096);
  // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles from 4096 bytes
  // until the path fits.
  while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return result;  // left relative: the job still finds it
    cwd.resize(cwd.size() * 2);
  }
  std::string base = cwd.data();
  // The root folder already ends in '/', so no second slash is added there.
  if (base.back() != '/') base.push_back('/');
  result.outputDir = base + result.outputDir;
  return result;
}

}  // namespace

void cancelActiveRun(int signal) {
  // The signal is stored before the job is read, and runCli stores the job before it reads the
  // signal, so a signal that comes between the two is still caught by one side or the other.
  stopSignal.store(signal);
  tintery_ns::VariantJob* job = activeJob.load();
  if (job != nullptr) job->cancel();
}

int runCli(const std::vector<std::string_view>& arguments, std::FILE* out, std::FILE* err,
           TerminalUse terminal) {
  const ParseResult parsed = parseArguments(arguments);
  if (!parsed.ok()) {
    std::fputs(usageErrorText(parsed.error).c_str(), err);
    return EXIT_USAGE;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::fprintf(out, "%.*s", static_cast<int>(usageText().size()), usageText().data());
    return EXIT_CONVERTED;
  }
  if (options.version) {
    std::fprintf(out, "%s\n", versionText().c_str());
    return EXIT_CONVERTED;
  }
  if (options.quiet) terminal = TerminalUse{};

  s::thread::Owned<tintery_ns::HSVSetting> setting =
      s::thread::obtainOwned<tintery_ns::HSVSetting>();
  if (setting == nullptr) {
    std::fprintf(err, "tintery-cli: out of memory\n");
    return EXIT_SOME_FAILED;
  }
  applyOptions(options, *setting);
  // Taken from the setting rather than the options, since merged shifts can leave fewer variants
  // than were asked for.
  const std::int32_t variantsPerFile = setting->shifts.getLength();

  std::vector<WalkProblem> problems;
  const std::vector<InputGroup> groups = collectInputs(withFullOutputDir(options), problems);
  for (const WalkProblem& problem : problems) {
    std::fprintf(err, "tintery-cli: %s: cannot read the folder: %s\n",
                 s::str::displayPath(s::str::nativeToUtf16(problem.folder)).c_str(),
                 tintery_ns::systemReason(problem.error).c_str());
  }
  std::int32_t totalFiles = 0;
  for (const InputGroup& group : groups)
    totalFiles += static_cast<std::int32_t>(group.files.size());

  if (terminal.summary) {
    const std::string note = mergedShiftsNote(options.variants, variantsPerFile, options.dryRun);
    if (!note.empty()) std::fprintf(err, "tintery-cli: %s\n", note.c_str());
  }

  ConsoleReporter reporter(out, err, terminal.progress, variantsPerFile, options.dryRun);
  tintery_ns::VariantJob job(*setting, reporter);
  job.setWorkerCount(options.jobs);
  job.setJpegQuality(options.jpegQuality);
  job.setDryRun(options.dryRun);
  activeJob.store(&job);
  // A signal that came before the job could be cancelled.
  if (stopSignal.load() != 0) job.cancel();
  // The index of the group's first file among all the files, so progress counts on across groups.
  std::int32_t first = 0;
  for (const InputGroup& group : groups) {
    if (job.isCancelled()) break;
    // Paths keep their bytes, whether or not they are UTF-8.
    std::vector<std::u16string> queue;
    queue.reserve(group.files.size());
    for (const std::string& file : group.files)
      queue.push_back(s::str::nativeToUtf16(file));
    job.setOutputFolder(s::str::nativeToUtf16(group.outputDir));
    reporter.beginRun(first, totalFiles);
    job.run(queue);
    first += static_cast<std::int32_t>(queue.size());
  }
  // Cleared before the job is destroyed, so a later signal finds no job to cancel.
  activeJob.store(nullptr);

  if (terminal.summary)
    std::fprintf(err, "tintery-cli: %s\n", summaryLine(reporter.totals()).c_str());
  if (job.isCancelled() || stopSignal.load() != 0) {
    std::fprintf(err, "tintery-cli: cancelled\n");
    const int signal = stopSignal.load();
    // For example, SIGTERM (15) gives 143; a cancellation without a signal gives 130.
    return signal != 0 ? EXIT_SIGNAL_BASE + signal : EXIT_CANCELLED;
  }
  // A folder that could not be read counts as a failure even when every file that was found
  // converted.
  return reporter.anyFailure() || !problems.empty() ? EXIT_SOME_FAILED : EXIT_CONVERTED;
}

}  // namespace tintery::cli
