/*
 * Tests the tintery-cli front end at four levels: argument parsing and the shifts it yields, the
 * built program run as a child process, in-process pieces (runCli, the reporter, the progress
 * line, the summary), and agreement between the help text, the manual page and the shell
 * completion scripts. Parsing tests call parseArguments through parse and check the Options it
 * fills in; shiftsFor also applies them to an HSVSetting. Program tests fork and exec TINTERY_CLI
 * with its working folder in the fixture's work folder. Its standard output and error go to files
 * in scratch, a pipe, /dev/full or a pseudo-terminal, and the test reads them back only after
 * waitForStatus has reaped the child. The last test feeds the whole picture corpus to one run and
 * accounts for every file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <cerrno>
#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/Cli.h"
#include "cli/ConsoleReporter.h"
#include "cli/Options.h"
#include "cli/Progress.h"
#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "tests/file/TempFolder.h"
#include "tests/support/BmpFixture.h"

namespace {

using tintery_test::listFolder;

using s::image::gui::dialogs::tintery::Brightness;
using s::image::gui::dialogs::tintery::HSVSetting;
using s::image::gui::dialogs::tintery::Hue;
using s::image::gui::dialogs::tintery::Saturation;
using s::image::gui::dialogs::tintery::VariantFailure;
using tintery::cli::applyOptions;
using tintery::cli::Options;
using tintery::cli::parseArguments;
using tintery::cli::ParseResult;
using tintery::cli::Range;
using tintery_test::TempFolder;

// Takes the vector by value so each table can pass a braced list of string literals; the returned
// ParseResult carries ok(), error and options.
ParseResult parse(std::vector<std::string_view> arguments) {
  return parseArguments(arguments);
}

// --- Option parsing -------------------------------------------------------

struct AcceptedCase {
  // The command line without the program name, as parseArguments receives it.
  std::vector<std::string_view> arguments;
  // Compared with Hue, Saturation or Brightness; with no -c the tables expect Hue.
  std::int32_t mode;
  // The tables expect 10 when no -n or --variants is given.
  std::int32_t variants;
  Range range;
  std::int32_t percent;  // meaningful for Range::Limited
  // Set by -q or --quiet wherever it appears, even after a file name.
  bool quiet;
  // The file arguments in the order given, with every option and option value removed.
  std::vector<std::string> files;
};

// Covers separate values, "=" values, values attached to a short option, and clustered flags.
// Channel names are matched without regard to case ("HUE", "Brightness"), and a leading '+' is
// accepted in a number.
TEST(CliOptions, AcceptsShortLongAndAttachedForms) {
  const AcceptedCase cases[] = {
      {{"a.png"}, Hue, 10, Range::Default, 0, false, {"a.png"}},
      {{"-c", "saturation", "a.png", "b.jpg"},
       Saturation,
       10,
       Range::Default,
       0,
       false,
       {"a.png", "b.jpg"}},
      {{"--convert-to=Brightness", "a.png"}, Brightness, 10, Range::Default, 0, false, {"a.png"}},
      {{"--convert-to", "HUE", "a.png"}, Hue, 10, Range::Default, 0, false, {"a.png"}},
      {{"-csaturation", "a.png"}, Saturation, 10, Range::Default, 0, false, {"a.png"}},
      {{"-n", "3", "a.png"}, Hue, 3, Range::Default, 0, false, {"a.png"}},
      {{"-n7", "a.png"}, Hue, 7, Range::Default, 0, false, {"a.png"}},
      {{"--variants=1000", "a.png"}, Hue, 1000, Range::Default, 0, false, {"a.png"}},
      {{"--variants", "+1", "a.png"}, Hue, 1, Range::Default, 0, false, {"a.png"}},
      {{"--max-range", "-c", "brightness", "a.png"},
       Brightness,
       10,
       Range::Maximum,
       0,
       false,
       {"a.png"}},
      {{"--limited", "25", "a.png"}, Hue, 10, Range::Limited, 25, false, {"a.png"}},
      {{"--limited=100000", "a.png"}, Hue, 10, Range::Limited, 100000, false, {"a.png"}},
      // The later of two range options wins.
      {{"--limited=5", "--max-range", "a.png"}, Hue, 10, Range::Maximum, 0, false, {"a.png"}},
      {{"--max-range", "--limited=5", "a.png"}, Hue, 10, Range::Limited, 5, false, {"a.png"}},
      // Flags cluster, and a value may end a cluster.
      {{"-qn", "4", "a.png"}, Hue, 4, Range::Default, 0, true, {"a.png"}},
      {{"-qn4", "a.png"}, Hue, 4, Range::Default, 0, true, {"a.png"}},
      {{"a.png", "--quiet", "b.png"}, Hue, 10, Range::Default, 0, true, {"a.png", "b.png"}},
      // After "--" everything is a file; a lone "-" is a file too.
      {{"--", "-n", "--help"}, Hue, 10, Range::Default, 0, false, {"-n", "--help"}},
      {{"-"}, Hue, 10, Range::Default, 0, false, {"-"}},
      {{"Farbtöne ü.bmp"}, Hue, 10, Range::Default, 0, false, {"Farbtöne ü.bmp"}},
  };
  // Each case is checked on its own; a failed ASSERT_TRUE ends the whole test, so later cases are
  // not reached.
  for (const AcceptedCase& c : cases) {
    const ParseResult result = parse(c.arguments);
    // Failures are labelled by the first argument only, followed by " ...".
    const std::string where = std::string(c.arguments.front()) + " ...";
    ASSERT_TRUE(result.ok()) << where << ": " << result.error;
    const Options& o = result.options;
    EXPECT_EQ(o.mode, c.mode) << where;
    EXPECT_EQ(o.variants, c.variants) << where;
    EXPECT_EQ(o.range, c.range) << where;
    // The table's percent is compared only for Range::Limited; for the other ranges the parsed
    // limitedPercent is not checked.
    if (c.range == Range::Limited) {
      EXPECT_EQ(o.limitedPercent, c.percent) << where;
    }
    EXPECT_EQ(o.quiet, c.quiet) << where;
    // None of the accepted forms asks for help or the version, so both must stay false.
    EXPECT_FALSE(o.help) << where;
    EXPECT_FALSE(o.version) << where;
    EXPECT_EQ(o.files, c.files) << where;
  }
}

// Without -j the parser leaves jobs at 0 rather than a count; any value given explicitly is kept
// as is, from 1 up to 256.
TEST(CliOptions, JobsDefaultToOnePerCore) {
  const std::pair<std::vector<std::string_view>, std::int32_t> cases[] = {
      {{"a.png"}, 0},
      {{"-j", "1", "a.png"}, 1},
      {{"-qj3", "a.png"}, 3},
      {{"--jobs=256", "a.png"}, 256},
  };
  for (const auto& [arguments, jobs] : cases) {
    const ParseResult result = parse(arguments);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.jobs, jobs) << arguments[0];
  }
}

struct RejectedCase {
  std::vector<std::string_view> arguments;
  // Matched with std::string::find, so any part of the error text will do.
  const char* message;  // a part of the error text
};

TEST(CliOptions, OutputFolderWalkDryRunAndQuality) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string outputDir;
    bool recursive;
    bool dryRun;
    std::int32_t quality;
  };
  // Defaults: no output folder, no walk, no dry run, quality 75. "-rqoout" sets r and q and gives
  // o the rest of the cluster, "out"; a space inside an "=" value is kept.
  const Case cases[] = {
      {{"a.png"}, "", false, false, 75},
      {{"-o", "out", "a.png"}, "out", false, false, 75},
      {{"-rqoout", "a.png"}, "out", true, false, 75},
      {{"--output-dir=/tmp/x y", "--recursive", "a.png"}, "/tmp/x y", true, false, 75},
      {{"--dry-run", "--quality", "0", "a.png"}, "", false, true, 0},
      {{"--quality=100", "a.png"}, "", false, false, 100},
  };
  for (const Case& c : cases) {
    const ParseResult result = parse(c.arguments);
    ASSERT_TRUE(result.ok()) << c.arguments[0] << ": " << result.error;
    EXPECT_EQ(result.options.outputDir, c.outputDir) << c.arguments[0];
    EXPECT_EQ(result.options.recursive, c.recursive) << c.arguments[0];
    EXPECT_EQ(result.options.dryRun, c.dryRun) << c.arguments[0];
    EXPECT_EQ(result.options.jpegQuality, c.quality) << c.arguments[0];
    EXPECT_EQ(result.options.files, std::vector<std::string>{"a.png"}) << c.arguments[0];
  }
}

// The accepted ranges are variants 1 to 1000, limited 1 to 100000, jobs 1 to 256 and quality 0 to
// 100. A number too long for any integer is reported as out of range, not as "not a whole number".
// "-c a.png" takes a.png as its value, so the channel check fails before the file list is checked.
TEST(CliOptions, RejectsUsageErrorsWithAClearMessage) {
  const RejectedCase cases[] = {
      {{}, "no input files"},
      {{"-q"}, "no input files"},
      {{"--bogus", "a.png"}, "unknown option '--bogus'"},
      {{"-x", "a.png"}, "unknown option '-x'"},
      {{"-qz", "a.png"}, "unknown option '-z'"},
      {{"-c", "value", "a.png"}, "'value' is not one of hue, saturation, brightness"},
      {{"-c", "a.png"}, "'a.png' is not one of"},
      {{"--convert-to"}, "'--convert-to' needs a value"},
      {{"a.png", "-n"}, "'-n' needs a value"},
      {{"-n", "ten", "a.png"}, "'ten' is not a whole number"},
      {{"-n", "3.5", "a.png"}, "'3.5' is not a whole number"},
      {{"-n", "", "a.png"}, "'' is not a whole number"},
      {{"--variants= 4", "a.png"}, "' 4' is not a whole number"},
      {{"-n", "0", "a.png"}, "0 is out of range (1 to 1000)"},
      {{"-n", "-3", "a.png"}, "-3 is out of range"},
      {{"--variants=1001", "a.png"}, "1001 is out of range"},
      {{"-n", "99999999999999999999999", "a.png"}, "is out of range"},
      {{"--limited", "0", "a.png"}, "--limited: 0 is out of range (1 to 100000)"},
      {{"-j", "0", "a.png"}, "--jobs: 0 is out of range (1 to 256)"},
      {{"--jobs=257", "a.png"}, "257 is out of range"},
      {{"--limited=100001", "a.png"}, "out of range"},
      {{"--limited=7%", "a.png"}, "'7%' is not a whole number"},
      {{"--max-range=1", "a.png"}, "'--max-range' takes no value"},
      {{"--quiet=yes", "a.png"}, "'--quiet' takes no value"},
      {{"--quality", "-1", "a.png"}, "--quality: -1 is out of range (0 to 100)"},
      {{"--quality=high", "a.png"}, "'high' is not a whole number"},
      {{"a.png", "-o"}, "'-o' needs a value"},
      {{"--output-dir=", "a.png"}, "--output-dir: the folder name is empty"},
      {{"--dry-run=yes", "a.png"}, "'--dry-run' takes no value"},
      {{"-r"}, "no input files"},
  };
  // Only ok() and a part of the message are checked; the options of a failed parse are not looked
  // at.
  for (const RejectedCase& c : cases) {
    const ParseResult result = parse(c.arguments);
    std::string where;
    // Joins every argument with a trailing space, so "gave: " follows the label directly.
    for (std::string_view argument : c.arguments)
      where.append(argument).append(" ");
    EXPECT_FALSE(result.ok()) << where;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << where << "gave: " << result.error;
  }
}

// Once -h, --help or --version is seen, parsing stops and reports success: the later "--bogus" and
// "-n 0" are never judged, and "-qh" reaches help from inside a cluster.
TEST(CliOptions, HelpAndVersionEndTheParsing) {
  for (auto arguments : std::vector<std::vector<std::string_view>>{
           {"-h"}, {"--help"}, {"-qh", "--bogus"}, {"a.png", "--help", "-n", "0"}}) {
    const ParseResult result = parse(arguments);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.options.help);
  }
  const ParseResult version = parse({"--version", "--bogus"});
  EXPECT_TRUE(version.ok()) << version.error;
  EXPECT_TRUE(version.options.version);
  // TINTERY_VERSION is a macro supplied to the test build; the program test below checks the same
  // text on standard output with a newline.
  EXPECT_EQ(tintery::cli::versionText(),
            std::string("tintery-cli (Kelto Tintery) ") + TINTERY_VERSION);
}

// EXPECT_TRUE is used because ASSERT_* needs a function returning void; a failed parse is recorded
// and the shifts are still read.
std::vector<int> shiftsFor(std::vector<std::string_view> arguments) {
  const ParseResult result = parse(arguments);
  EXPECT_TRUE(result.ok()) << result.error;
  // The setting comes from s::thread::obtainOwned and is filled only by applyOptions, so the
  // result shows exactly what the options choose.
  auto setting = s::thread::obtainOwned<HSVSetting>();
  applyOptions(result.options, *setting);
  return std::vector<int>(setting->shifts.begin(), setting->shifts.end());
}

// Each expected list puts the two range ends first when the range is limited, then the remaining
// shifts in rising order. Hue's ten shifts run from -82 to 81, about 18 apart, without the end
// pair.
TEST(CliOptions, UseTheWindowsFirstStartDefaultsPerChannel) {
  // Hue over the whole range; saturation and brightness within +/-70 %.
  EXPECT_EQ(shiftsFor({"a.png"}), (std::vector<int>{-82, -64, -46, -28, -10, 9, 27, 45, 63, 81}));
  // Saturation and brightness share the ±70 default: -70 and 70, then eight values between -55 and
  // 54, about 15 or 16 apart.
  const std::vector<int> limited70{-70, 70, -55, -39, -24, -8, 7, 23, 38, 54};
  EXPECT_EQ(shiftsFor({"-c", "saturation", "a.png"}), limited70);
  EXPECT_EQ(shiftsFor({"-c", "brightness", "a.png"}), limited70);
  // --max-range widens brightness to ±100: ends -100 and 100, then -78 up to 77.
  EXPECT_EQ(shiftsFor({"-c", "brightness", "--max-range", "a.png"}),
            (std::vector<int>{-100, 100, -78, -56, -34, -12, 11, 33, 55, 77}));
  // With a limit of 1, three variants give the two ends and 0. -n 3 with --limited=40 on hue gives
  // -40, 40, 0 in the same way.
  EXPECT_EQ(shiftsFor({"--limited", "1", "-c", "brightness", "a.png"}),
            (std::vector<int>{-1, 1, 0}));
  EXPECT_EQ(shiftsFor({"-n", "3", "--limited=40", "a.png"}), (std::vector<int>{-40, 40, 0}));
}

// --- The program itself ---------------------------------------------------

struct RunResult {
  // Stays -1 when a capture file could not be opened (the program is then not started) or when the
  // child neither exited nor was killed by a signal.
  int status = -1;
  std::string out;
  std::string err;
};

// Starts tintery-cli in `folder` with `arguments` and the given standard
// output and error (and TERM when given), with SIGPIPE at its default action
// as in a shell; the child's id, or -1.
pid_t startProgram(const std::string& folder, const std::vector<std::string>& arguments, int out,
                   int err, const char* term = nullptr) {
  // execv takes non-const char*, so the program name and every argument are copied into strings
  // the pointers can point into; the copies outlive the fork.
  std::vector<char*> argv;
  std::string program = TINTERY_CLI;
  argv.push_back(program.data());
  std::vector<std::string> copies(arguments);
  for (std::string& argument : copies)
    argv.push_back(argument.data());
  // execv needs the argument array to end in a null pointer.
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // Done in the child only, so the test process keeps its own disposition; a disposition set to
    // ignore would survive execv.
    std::signal(SIGPIPE, SIG_DFL);
    // setenv in the child changes only the environment the program inherits.
    if (term != nullptr) ::setenv("TERM", term, 1);
    // Standard output and error are replaced before the working folder changes. Any failure here,
    // or of execv, ends the child with _exit(127), which skips exit handlers and does not flush
    // the stdio buffers copied from the parent.
    if (::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // In the parent: the child's id, or -1 when fork failed, which waitForStatus turns into -1.
  return child;
}

// The status a shell would show for the child: its exit status, or 128 +
// the signal that ended it.
int waitForStatus(pid_t child) {
  int status = 0;
  // Blocks until that child ends; -1 for a failed start or a failed wait.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  // SIGINT (2) gives 130 and SIGTERM (15) gives 143, the values the interrupt test expects.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs tintery-cli in `folder` with `arguments`, standard output and error
// going to files that are read back afterwards.
RunResult runProgram(const std::string& folder, const std::vector<std::string>& arguments,
                     const std::string& scratch) {
  // Fixed names truncated on each open, so each RunResult holds only the latest run's output.
  const std::string outPath = scratch + "/stdout";
  const std::string errPath = scratch + "/stderr";
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  RunResult result;
  // Both descriptors are passed to the child; if either open failed, nothing is started and status
  // stays -1.
  if (out >= 0 && err >= 0)
    result.status = waitForStatus(startProgram(folder, arguments, out, err));
  // The parent's copies are closed only after the child has been reaped.
  if (out >= 0) ::close(out);
  if (err >= 0) ::close(err);
  // Read after the wait, so everything the child wrote is on disk.
  result.out = tintery_test::readRaw(outPath);
  result.err = tintery_test::readRaw(errPath);
  return result;
}

// Splits on '\n'. A final newline adds no empty element, an empty middle line is kept ("a\n\nb"
// gives "a", "", "b"), and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline is still returned.
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    // Steps past the newline; after the last one start equals the size and the loop ends.
    start = end + 1;
  }
  return result;
}

// The program runs in work, while its captured streams go to scratch, so listings of work show
// only what the program itself created.
class CliProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test needs both temporary folders; an empty path stops it before anything is run.
    ASSERT_FALSE(work.path().empty());
    ASSERT_FALSE(scratch.path().empty());
  }

  // Runs the program with work as its working folder, so relative file names in the arguments
  // resolve there.
  RunResult run(const std::vector<std::string>& arguments) {
    return runProgram(work.path(), arguments, scratch.path());
  }

  void writePicture(const std::string& name) {
    // An 8 by 6 picture built by bmp24Quadrants; a name may include a subfolder, which must
    // already exist.
    ASSERT_TRUE(tintery_test::writeBytes(work.at(name), tintery_test::bmp24Quadrants(8, 6)));
  }

  TempFolder work;
  TempFolder scratch;
};

// Version and help go to standard output with status 0. A usage error gives status 2, nothing on
// standard output, and exactly two lines on standard error.
TEST_F(CliProgram, ReportsVersionHelpAndUsageErrors) {
  const RunResult version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tintery-cli (Kelto Tintery) ") + TINTERY_VERSION + "\n");

  const RunResult help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: tintery-cli", 0), 0u) << help.out;
  EXPECT_TRUE(help.err.empty());

  // A usage error: the reason and where to find help, not the whole help.
  const std::pair<std::vector<std::string>, std::string> usageCases[] = {
      {{}, "no input files"},
      {{"--variants=0", "a.bmp"}, "--variants: 0 is out of range (1 to 1000)"},
      {{"--frobnicate", "a.bmp"}, "unknown option '--frobnicate'"},
      {{"--quality", "101", "a.bmp"}, "--quality: 101 is out of range (0 to 100)"},
  };
  for (const auto& [arguments, reason] : usageCases) {
    const RunResult usage = run(arguments);
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.out.empty());
    EXPECT_EQ(usage.err,
              "tintery-cli: " + reason + "\nTry 'tintery-cli --help' for more information.\n");
  }
  // None of these runs creates anything in work.
  EXPECT_TRUE(listFolder(work.path()).empty());
}

// Each input gets a folder beside it named after the whole file name plus the channel. Each
// variant keeps the stem and the original extension, uppercase ".BMP" included. With the ±70
// default and three variants, the shifts -70, +70 and 0 give the names listed in byte order, where
// '+' sorts before '-'.
TEST_F(CliProgram, ConvertsEveryFileAndListsTheFolders) {
  writePicture("one.bmp");
  writePicture("Farbtöne ü.BMP");
  const RunResult result = run({"-c", "saturation", "-n", "3", "one.bmp", "Farbtöne ü.BMP"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Not a terminal: no progress, and nothing went wrong.
  EXPECT_TRUE(result.err.empty()) << result.err;
  EXPECT_EQ(lines(result.out), (std::vector<std::string>{work.at("one.bmp (Saturation)"),
                                                         work.at("Farbtöne ü.BMP (Saturation)")}));
  EXPECT_EQ(listFolder(work.at("one.bmp (Saturation)")),
            (std::vector<std::string>{"one (S +0%).bmp", "one (S +70%).bmp", "one (S -70%).bmp"}));
  EXPECT_EQ(listFolder(work.at("Farbtöne ü.BMP (Saturation)")),
            (std::vector<std::string>{"Farbtöne ü (S +0%).BMP", "Farbtöne ü (S +70%).BMP",
                                      "Farbtöne ü (S -70%).BMP"}));

  // A second run numbers its folder.
  const RunResult again = run({"-q", "--convert-to=saturation", "-n3", "one.bmp"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(lines(again.out), (std::vector<std::string>{work.at("one.bmp (Saturation) (1)")}));
}

// Arguments are checked in order, and each refusal is one line "tintery-cli: <name>: <reason>".
// The "-n 2" placed among the files still applies. Any skipped file makes the status 1 even though
// good.bmp was converted.
TEST_F(CliProgram, NamesEverySkippedFileAndExitsWithOne) {
  writePicture("good.bmp");
  ASSERT_TRUE(tintery_test::writeBytes(work.at("notes.txt"), std::string(200, 'n')));
  ASSERT_TRUE(tintery_test::writeBytes(work.at("text.png"), std::string(200, 't')));
  ASSERT_EQ(::mkdir(work.at("dir.bmp").c_str(), 0755), 0);
  std::string damaged = tintery_test::bmp24Quadrants(8, 6);
  damaged[26] = 3;  // biPlanes must be 1
  ASSERT_TRUE(tintery_test::writeBytes(work.at("damaged.bmp"), damaged));
  const RunResult result = run(
      {"missing.bmp", "notes.txt", "good.bmp", "text.png", "dir.bmp", "-n", "2", "damaged.bmp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(lines(result.out), (std::vector<std::string>{work.at("good.bmp (Hue)")}));
  EXPECT_EQ(lines(result.err), (std::vector<std::string>{
                                   "tintery-cli: missing.bmp: not found",
                                   "tintery-cli: notes.txt: unsupported extension (use .bmp "
                                   ".gif .jpg .jpeg .png .ico)",
                                   "tintery-cli: text.png: not a recognised image",
                                   "tintery-cli: dir.bmp: is a folder",
                                   "tintery-cli: damaged.bmp: damaged: damaged header (plane "
                                   "count is not 1)",
                               }));
  // Only the good file got a folder.
  EXPECT_EQ(listFolder(work.path()),
            (std::vector<std::string>{"damaged.bmp", "dir.bmp", "good.bmp", "good.bmp (Hue)",
                                      "notes.txt", "text.png"}));
  // Two hue variants over the whole range give +33% and -34%.
  EXPECT_EQ(listFolder(work.at("good.bmp (Hue)")),
            (std::vector<std::string>{"good (H +33%).bmp", "good (H -34%).bmp"}));
}

// Reads whatever `fd` holds until its end.
std::string drain(int fd) {
  // Collects until read returns 0; an interrupted read is retried and any other error ends the
  // loop, which for a pseudo-terminal master is the EIO seen once its other side is gone.
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// The child starts with SIGPIPE at its default action, so status 0 and empty standard error here
// require that the program is not ended by its failing writes and does not report them.
TEST_F(CliProgram, KeepsConvertingWhenTheReaderOfItsOutputHasGone) {
  // As in "tintery-cli ... | true": the reader has gone before the first
  // line (it is closed before the program starts, so every write fails).
  std::vector<std::string> arguments{"-n", "2"};
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}) {
    writePicture(name);
    arguments.push_back(name);
  }
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);
  const int err = ::open(scratch.at("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The parent closes its own write end straight after, leaving the child as the only writer.
  const pid_t child = startProgram(work.path(), arguments, pipeEnds[1], err);
  ::close(pipeEnds[1]);
  ::close(err);

  EXPECT_EQ(waitForStatus(child), 0) << tintery_test::readRaw(scratch.at("stderr"));
  EXPECT_EQ(tintery_test::readRaw(scratch.at("stderr")), "");
  // Every file still got its two variants.
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}) {
    EXPECT_EQ(listFolder(work.at(std::string(name) + " (Hue)")).size(), 2u) << name;
  }
}

// Every write to /dev/full fails with ENOSPC. Unlike a vanished reader, this is reported once and
// turns the status into 1.
TEST_F(CliProgram, SaysOnceWhenItsOutputCannotBeWrittenAndGoesOn) {
  // A full disk under standard output loses the folder list: said once, and
  // the exit status tells, but every file is still converted.
  std::vector<std::string> arguments{"-n", "2"};
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
    writePicture(name);
    arguments.push_back(name);
  }
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const int err = ::open(scratch.at("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_EQ(waitForStatus(startProgram(work.path(), arguments, full, err)), 1);
  ::close(full);
  ::close(err);
  EXPECT_EQ(tintery_test::readRaw(scratch.at("stderr")),
            "tintery-cli: standard output: no space left on device\n");
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
    EXPECT_EQ(listFolder(work.at(std::string(name) + " (Hue)")).size(), 2u) << name;
  }
}

TEST_F(CliProgram, StopsOnInterruptOrTerminationWithTheSignalsStatus) {
  // Enough files with long names that the list of folders cannot fit into
  // the (shrunk) pipe twice: the program is still converting when the
  // signal is sent after the first read.
  constexpr int FILES = 60;
  // Each output line is a 150-character name, a number, ".bmp (Hue)" and the folder path, so 60
  // lines exceed twice the 4096-byte pipe.
  const std::string longName(150, 'p');
  for (const auto& [signal, expected] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    // A fresh folder per signal, so the folders counted for SIGTERM are not those left by SIGINT.
    TempFolder batch;
    // One job, as -j 1 asks, with two variants per file.
    std::vector<std::string> arguments{"-n", "2", "-j", "1"};
    for (int i = 0; i < FILES; ++i) {
      const std::string name = longName + std::to_string(i) + ".bmp";
      ASSERT_TRUE(tintery_test::writeBytes(batch.at(name), tintery_test::bmp24Quadrants(8, 6)));
      arguments.push_back(name);
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // F_SETPIPE_SZ (Linux) returns the size it set; the assertion fails if the kernel chose
    // another size.
    ASSERT_EQ(::fcntl(pipeEnds[0], F_SETPIPE_SZ, 4096), 4096);
    const int err = ::open(scratch.at("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t child = startProgram(batch.path(), arguments, pipeEnds[1], err);
    ::close(pipeEnds[1]);
    ::close(err);
    char buffer[4096];
    // Blocks until the child has written its first folder lines, so the signal arrives while the
    // child is converting.
    ASSERT_GT(::read(pipeEnds[0], buffer, sizeof buffer), 0);
    ::kill(child, signal);
    // Keeps reading so the child is never blocked on a full pipe while it stops, until its write
    // end closes when it exits.
    drain(pipeEnds[0]);
    ::close(pipeEnds[0]);

    // 128 plus the signal number, as waitForStatus computes it.
    EXPECT_EQ(waitForStatus(child), expected) << signal;
    EXPECT_NE(tintery_test::readRaw(scratch.at("stderr")).find("tintery-cli: cancelled\n"),
              std::string::npos);
    // It stopped early, and every folder holds complete variants only.
    int folders = 0;
    for (const std::string& name : listFolder(batch.path())) {
      if (!name.ends_with(" (Hue)")) continue;
      ++folders;
      // Drops ".bmp (Hue)", 10 characters, leaving the stem the variants are named after:
      // "pp…p7.bmp (Hue)" gives "pp…p7".
      const std::string stem = name.substr(0, name.size() - 10);
      for (const std::string& variant : listFolder(batch.at(name))) {
        EXPECT_TRUE(variant == stem + " (H +33%).bmp" || variant == stem + " (H -34%).bmp")
            << variant;
        // 54 bytes is the BMP file header plus the 40-byte info header, so a larger file has pixel
        // data beyond its headers.
        EXPECT_GT(tintery_test::sizeOnDisk(batch.at(name) + "/" + variant), 54) << variant;
      }
    }
    // At least one file was converted and at least one was not, showing the run stopped early.
    EXPECT_GT(folders, 0);
    EXPECT_LT(folders, FILES);
  }
}

// The argument is an absolute path; ±20 with two variants gives +20% and -20%, and the output
// keeps the .jpg name while its bytes start with the BMP signature "BM".
TEST_F(CliProgram, LetsTheContentChooseTheCodec) {
  // BMP data under a JPEG name: read and written as BMP, named .jpg.
  writePicture("disguised.jpg");
  const RunResult result =
      run({"--quiet", "-c", "brightness", "--limited", "20", "-n", "2", work.at("disguised.jpg")});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string folder = work.at("disguised.jpg (Brightness)");
  ASSERT_EQ(listFolder(folder),
            (std::vector<std::string>{"disguised (B +20%).jpg", "disguised (B -20%).jpg"}));
  const std::string variant = tintery_test::readRaw(folder + "/disguised (B +20%).jpg");
  EXPECT_EQ(variant.substr(0, 2), "BM");
}

// out/new is created with its missing parent. b.bmp, given as sub/b.bmp, lands directly in
// out/new, not under a sub folder. The second pass finds both folders there and numbers the new
// ones " (1)".
TEST_F(CliProgram, PutsTheVariantFoldersIntoTheOutputFolder) {
  writePicture("a.bmp");
  ASSERT_EQ(::mkdir(work.at("sub").c_str(), 0755), 0);
  writePicture("sub/b.bmp");
  for (const char* numbered : {"", " (1)"}) {
    const RunResult result = run({"-q", "-n", "2", "-o", "out/new", "a.bmp", "sub/b.bmp"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string a = "out/new/a.bmp (Hue)" + std::string(numbered);
    const std::string b = "out/new/b.bmp (Hue)" + std::string(numbered);
    EXPECT_EQ(lines(result.out), (std::vector<std::string>{work.at(a), work.at(b)}));
    EXPECT_EQ(listFolder(work.at(a)),
              (std::vector<std::string>{"a (H +33%).bmp", "a (H -34%).bmp"}));
    EXPECT_EQ(listFolder(work.at(b)),
              (std::vector<std::string>{"b (H +33%).bmp", "b (H -34%).bmp"}));
  }
  // Nothing beside the files.
  EXPECT_EQ(listFolder(work.path()), (std::vector<std::string>{"a.bmp", "out", "sub"}));
  EXPECT_EQ(listFolder(work.at("sub")), (std::vector<std::string>{"b.bmp"}));
}

// pics/loop points at pics itself and pics/link.bmp at a.bmp by a relative target, which resolves
// inside pics.
TEST_F(CliProgram, WalksFolderArgumentsWithRecursive) {
  // pics/ holds pictures, a note, a variant folder of an earlier run, a link
  // back to itself and a link to a picture; pics/sub/ one more picture.
  ASSERT_EQ(::mkdir(work.at("pics").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(work.at("pics/sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(work.at("pics/a.bmp (Hue)").c_str(), 0755), 0);
  for (const char* name : {"pics/a.bmp", "pics/B.png", "pics/sub/c.bmp", "pics/a.bmp (Hue)/x.bmp"})
    writePicture(name);
  ASSERT_TRUE(tintery_test::writeBytes(work.at("pics/notes.txt"), "notes"));
  ASSERT_EQ(::symlink(work.at("pics").c_str(), work.at("pics/loop").c_str()), 0);
  ASSERT_EQ(::symlink("a.bmp", work.at("pics/link.bmp").c_str()), 0);

  // Without -r a folder is refused as before.
  const RunResult plain = run({"pics"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.err, "tintery-cli: pics: is a folder\n");

  // Sorted by bytes, each folder's files before its subfolders; with -o the
  // tree below the folder argument is kept.
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"-r", "-o", "out", "pics"},
       {"out/B.png (Hue)", "out/a.bmp (Hue)", "out/link.bmp (Hue)", "out/sub/c.bmp (Hue)"}},
      {{"-r", "pics/"},
       {"pics/B.png (Hue)", "pics/a.bmp (Hue) (1)", "pics/link.bmp (Hue)", "pics/sub/c.bmp (Hue)"}},
  };
  for (const auto& [arguments, folders] : cases) {
    // Quiet and one variant, ahead of each case's own arguments.
    std::vector<std::string> all{"-q", "-n", "1"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const RunResult result = run(all);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<std::string> expected;
    for (const std::string& folder : folders)
      expected.push_back(work.at(folder));
    // arguments[1] tells the cases apart: "-o" or "pics/".
    EXPECT_EQ(lines(result.out), expected) << arguments[1];
  }
  // The earlier variant folder was not entered.
  EXPECT_EQ(listFolder(work.at("pics/a.bmp (Hue)")), std::vector<std::string>{"x.bmp"});
}

// Standard output lists the folder and then each variant path, -34% before +33%, and work still
// holds only a.bmp afterwards.
TEST_F(CliProgram, DryRunListsWhatWouldBeWrittenAndWritesNothing) {
  writePicture("a.bmp");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--dry-run", "-n", "2", "a.bmp"}, "a.bmp (Hue)"},
      {{"--dry-run", "-n", "2", "-o", "out", "a.bmp"}, "out/a.bmp (Hue)"},
  };
  for (const auto& [arguments, folder] : cases) {
    const RunResult result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(lines(result.out),
              (std::vector<std::string>{work.at(folder), work.at(folder + "/a (H -34%).bmp"),
                                        work.at(folder + "/a (H +33%).bmp")}));
    EXPECT_EQ(listFolder(work.path()), std::vector<std::string>{"a.bmp"});
  }
}

TEST_F(CliProgram, WritesJpegVariantsAtTheGivenQuality) {
  const std::string jpeg = tintery_test::readRaw(TINTERY_TEST_DATA "/jpeg/wild/hopper.jpg");
  ASSERT_FALSE(jpeg.empty());
  ASSERT_TRUE(tintery_test::writeBytes(work.at("p.jpg"), jpeg));
  // Keyed by the folder suffix each run receives: "", " (1)", " (2)".
  std::map<std::string, std::string> variants;  // folder suffix -> bytes
  const std::pair<std::vector<std::string>, std::string> runs[] = {
      {{}, ""}, {{"--quality", "75"}, " (1)"}, {{"--quality=10"}, " (2)"}};
  for (const auto& [extra, suffix] : runs) {
    std::vector<std::string> arguments{"-q", "-n", "1", "p.jpg"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const RunResult result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    // One variant is the unshifted +0% picture, so only the quality setting differs between the
    // runs.
    variants[suffix] = tintery_test::readRaw(work.at("p.jpg (Hue)" + suffix + "/p (H +0%).jpg"));
    ASSERT_FALSE(variants[suffix].empty()) << suffix << ": " << result.out;
  }
  // 75 stays the default; a lower quality gives a smaller file.
  EXPECT_EQ(variants[""], variants[" (1)"]);
  EXPECT_LT(variants[" (2)"].size(), variants[""].size());
}

// "gone\xFF.bmp" does not exist, so the status is 1; the folder lines carry the raw bytes while
// the message escapes them.
TEST_F(CliProgram, KeepsTheBytesOfNamesThatAreNotUtf8) {
  // Latin-1 names: the folder line has the exact bytes, messages show the
  // odd byte as \xNN, and the walk finds such a file too.
  writePicture("caf\xE9.bmp");
  ASSERT_EQ(::mkdir(work.at("d").c_str(), 0755), 0);
  writePicture("d/\xE9t\xE9.bmp");
  const RunResult result = run({"-q", "-n", "1", "-r", "caf\xE9.bmp", "gone\xFF.bmp", "d"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(lines(result.out), (std::vector<std::string>{work.at("caf\xE9.bmp (Hue)"),
                                                         work.at("d/\xE9t\xE9.bmp (Hue)")}));
  EXPECT_EQ(result.err, "tintery-cli: gone\\xFF.bmp: not found\n");
  EXPECT_EQ(listFolder(work.at("caf\xE9.bmp (Hue)")),
            std::vector<std::string>{"caf\xE9 (H +0%).bmp"});
}

// The stream's position is at its end after the writes, so it is rewound first; bytes are then
// read one at a time up to EOF.
std::string readBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text.push_back(static_cast<char>(c));
  return text;
}

// runCli is called in-process with temporary files for both streams, so nothing is forked.
TEST_F(CliProgram, DrawsProgressOnATerminalAndClearsItForMessages) {
  writePicture("a.bmp");
  const std::string picture = work.at("a.bmp");
  const std::string missing = work.at("missing.bmp");
  // The false pass runs first and creates "a.bmp (Hue)", so the quiet pass's folder is numbered "
  // (1)".
  for (bool quiet : {false, true}) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out != nullptr && err != nullptr);
    std::vector<std::string_view> arguments{"-n", "2", picture, missing};
    if (quiet) arguments.push_back("--quiet");
    // As if standard error were a terminal.
    const int status = tintery::cli::runCli(arguments, out, err, {true, true});
    const std::string printed = readBack(out);
    const std::string shown = readBack(err);
    std::fclose(out);
    std::fclose(err);

    // The missing file makes the status 1 in both passes.
    EXPECT_EQ(status, 1);
    const std::string message = "tintery-cli: " + missing + ": not found\n";
    if (quiet) {
      // Quiet: no progress and no summary, only the message.
      EXPECT_EQ(shown, message);
    } else {
      // One line per variant: two files of two variants making 0 % and 25 %
      // before the writes of the first file.
      EXPECT_NE(shown.find("]   0%  file 1 of 2  a.bmp  1/2"), std::string::npos) << shown;
      EXPECT_NE(shown.find("]  25%  file 1 of 2  a.bmp  2/2"), std::string::npos) << shown;
      // The line is erased before the message; the summary ends the output.
      const std::string end = "\r\033[K" + message + "tintery-cli: 1 file converted, 1 skipped\n";
      ASSERT_GE(shown.size(), end.size());
      EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
    }
    EXPECT_EQ(printed, work.at(quiet ? "a.bmp (Hue) (1)" : "a.bmp (Hue)") + "\n");
  }
}

// A 40-column pseudo-terminal is standard error, with TERM set to "xterm" or "dumb"; standard
// output goes to a file.
TEST_F(CliProgram, FitsProgressToTheTerminalUnlessItIsDumb) {
  const std::string name = std::string(60, 'n') + ".bmp";
  writePicture(name);
  writePicture("b.bmp");
  for (const char* term : {"xterm", "dumb"}) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 40;
    // The window size is set when the pair is opened, so the program can read a width of 40.
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    const int out = ::open(scratch.at("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t child = startProgram(work.path(), {"-n", "2", name, "b.bmp"}, out, slave, term);
    ::close(slave);
    ::close(out);
    // Until the child has gone, which ends the terminal (EIO).
    const std::string shown = drain(master);
    ::close(master);
    EXPECT_EQ(waitForStatus(child), 0) << shown;
    EXPECT_NE(shown.find("tintery-cli: 2 files converted"), std::string::npos) << shown;
    if (std::string_view(term) == "dumb") {
      // Under "dumb" no erase sequence appears, though the summary does.
      EXPECT_EQ(shown.find("\033[K"), std::string::npos) << shown;
      continue;
    }
    int updates = 0;
    std::size_t at = 0;
    // Each redraw starts with "\r\033[K"; the text after it runs to the next carriage return or
    // newline.
    while ((at = shown.find("\r\033[K", at)) != std::string::npos) {
      at += 4;
      const std::string line = shown.substr(at, shown.find_first_of("\r\n", at) - at);
      // Only lines with a percent sign count as progress updates.
      if (line.find('%') == std::string::npos) continue;  // a clearing, or the summary
      ++updates;
      // 39 is the width minus one, leaving the last column free.
      EXPECT_LE(tintery::cli::displayColumns(line), 39) << line;
      EXPECT_NE(line.find(" of 2  "), std::string::npos) << line;
    }
    // Two files of two variants each give four updates.
    EXPECT_EQ(updates, 4) << shown;
  }
}

TEST_F(CliProgram, NotesMergedShiftsOnATerminal) {
  writePicture("a.bmp");
  const std::string picture = work.at("a.bmp");
  // The extension only has to satisfy the parser; a count below 1000 shows that some of the 1000
  // shifts coincide.
  const std::size_t distinct = shiftsFor({"-n", "1000", "a.png"}).size();
  ASSERT_LT(distinct, 1000u);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out != nullptr && err != nullptr);
  // A dry run, so nothing is written; the expected standard error holds only the note and the
  // summary.
  const int status =
      tintery::cli::runCli({"--dry-run", "-n", "1000", picture}, out, err, {false, true});
  const std::string shown = readBack(err);
  std::fclose(out);
  std::fclose(err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shown, "tintery-cli: 1000 variants asked for, " + std::to_string(distinct) +
                       " distinct shifts per file would be written\n"
                       "tintery-cli: 1 file would be converted\n");
}

// With ENOSPC the file's closing line says how many variants were written before it stopped; with
// any other error it gives the count that failed. The folder "f" still reaches standard output,
// and the file counts as incomplete.
TEST(CliReporter, SaysOnceThatAFileStoppedOnAFullDisk) {
  struct Case {
    int error;
    std::int32_t written, failed;
    std::string lastLine;
  };
  const Case cases[] = {
      {ENOSPC, 3, 1, "tintery-cli: a.bmp: stopped after 3 of 10 variants: no space left on device"},
      {EACCES, 9, 1, "tintery-cli: a.bmp: 1 of 10 variants could not be written"},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out != nullptr && err != nullptr);
    tintery::cli::ConsoleReporter reporter(out, err, false, 10, false);
    // The failed variant's own line comes first and ends with systemReason for the same error
    // number.
    reporter.onVariantFailed(u"f/a (H +1%).bmp", VariantFailure::CannotWrite, c.error);
    reporter.onFileDone(u"a.bmp", u"f", c.written, c.failed);
    const std::string shown = readBack(err);
    EXPECT_EQ(readBack(out), "f\n");
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(lines(shown),
              (std::vector<std::string>{"tintery-cli: f/a (H +1%).bmp: cannot write "
                                        "the file: " +
                                            s::image::gui::dialogs::tintery::systemReason(c.error),
                                        c.lastLine}));
    // A single failed variant is enough for anyFailure.
    EXPECT_TRUE(reporter.anyFailure());
    EXPECT_EQ(reporter.totals().incomplete, 1);
  }
}

TEST(CliProgress, FitsTheWidthAndShortensTheNameInTheMiddle) {
  // 21 of 50 steps is 42%, shown in every case.
  tintery::cli::ProgressState state;
  state.done = 21;
  state.total = 50;
  state.file = 3;
  state.files = 5;
  state.variant = 2;
  state.variantsPerFile = 10;
  struct Case {
    int width;
    std::string_view name;
    std::string_view line;
  };
  // The bar floors: 42% of 30 cells is 12.6 and shows 12 '#', of 12 cells 5.04 shows 5, of 10
  // cells 4.2 shows 4. As the width falls, the bar shrinks and goes, then the name loses its
  // middle to an ellipsis, then the name and count go, then "file 3 of 5"; at width 4 nothing
  // fits. A tab is shown as '?'.
  const Case cases[] = {
      {80, "photo.jpg", "[############..................]  42%  file 3 of 5  photo.jpg  2/10"},
      {50, "photo.jpg", "[#####.......]  42%  file 3 of 5  photo.jpg  2/10"},
      // A name that does not fit gives up the bar first, then its middle.
      {60, "a-rather-long-holiday-photo.jpg",
       "[####......]  42%  file 3 of 5  a-rather-l\u2026-photo.jpg  2/10"},
      {50, "a-rather-long-holiday-photo.jpg",
       " 42%  file 3 of 5  a-rather-lon\u2026y-photo.jpg  2/10"},
      {30, "a-rather-long-holiday-photo.jpg", " 42%  file 3 of 5"},
      {20, "photo.jpg", " 42%  file 3 of 5"},
      {5, "photo.jpg", " 42%"},
      {4, "photo.jpg", ""},
      // Wide characters take two columns each.
      {50, "\u5199\u771f\u5199\u771f\u5199\u771f\u5199\u771f.png",
       " 42%  file 3 of 5  \u5199\u771f\u5199\u771f\u5199\u771f\u5199\u771f.png  2/10"},
      {40, "\u5199\u771f\u5199\u771f\u5199\u771f\u5199\u771f.png",
       " 42%  file 3 of 5  \u5199\u771f\u5199\u2026\u771f.png  2/10"},
      {80, "tab\there.png",
       "[############..................]  42%  file 3 of 5  tab?here.png  2/10"},
  };
  for (const Case& c : cases) {
    state.name = c.name;
    EXPECT_EQ(tintery::cli::progressLine(c.width, state), c.line) << c.width << " " << c.name;
  }

  // Whatever the width and the name, the line leaves the last column free.
  const std::string_view names[] = {
      "x.png",
      "a-file-name-of-some-length-that-goes-on-and-on-and-on-and-on-and-on-and-on.jpg",
      "\u5199\u771f\u5199\u771f\u5199\u771f\u5199\u771f\u5199\u771f\u5199\u771f\u5199\u771f.gif",
      "Cafe\u0301 cre\u0300me bru\u0302le\u0301e pour tout le monde.bmp",
      "\xff\xfe broken bytes \xc3 and \U0001F600\U0001F600\U0001F600 faces.png",
  };
  for (const std::string_view name : names) {
    state.name = name;
    // Every width from 1 to 140 against names long, wide, combining, invalid and with emoji; from
    // 20 columns on, the file count must survive.
    for (int width = 1; width <= 140; ++width) {
      const std::string line = tintery::cli::progressLine(width, state);
      EXPECT_LE(tintery::cli::displayColumns(line), width - 1) << width << " " << name;
      if (width >= 20) {
        EXPECT_NE(line.find("file 3 of 5"), std::string::npos) << width;
      }
    }
  }
}

TEST(CliProgress, CountsColumnsAndChoosesTheWidth) {
  // A combining accent adds no column, CJK and emoji take two, a stray invalid byte and the
  // ellipsis take one.
  const std::pair<std::string_view, int> columns[] = {
      {"", 0},           {"abc", 3},  {"\u5199\u771f", 4}, {"e\u0301", 1},
      {"\U0001F600", 2}, {"\xff", 1}, {"\u2026", 1},
  };
  for (const auto& [text, expected] : columns) {
    EXPECT_EQ(tintery::cli::displayColumns(text), expected) << text;
  }
  // A nonzero first argument wins; given 0, the string is used when it is a positive whole number,
  // else 80.
  EXPECT_EQ(tintery::cli::chooseWidth(132, "40"), 132);
  EXPECT_EQ(tintery::cli::chooseWidth(0, "40"), 40);
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "0", "-5", "wide", "40x"}) {
    EXPECT_EQ(tintery::cli::chooseWidth(0, unusable), 80) << (unusable ? unusable : "null");
  }
}

TEST(CliSummary, CountsFilesAndNotesMergedShifts) {
  using tintery::cli::RunTotals;
  // Parts with a zero count are left out, a count of one takes the singular, and a dry run says
  // "would be converted".
  const std::pair<RunTotals, std::string> cases[] = {
      {{48, 0, 2, 0, false}, "48 files converted, 2 skipped"},
      {{1, 0, 0, 0, false}, "1 file converted"},
      {{0, 0, 3, 0, false}, "0 files converted, 3 skipped"},
      {{5, 2, 1, 4, false},
       "5 files converted, 2 incomplete, 1 skipped, 4 variants could not be written"},
      {{7, 1, 0, 1, false}, "7 files converted, 1 incomplete, 1 variant could not be written"},
      {{3, 0, 0, 0, true}, "3 files would be converted"},
  };
  for (const auto& [totals, line] : cases) {
    EXPECT_EQ(tintery::cli::summaryLine(totals), line);
  }
  EXPECT_EQ(tintery::cli::mergedShiftsNote(1000, 200, false),
            "1000 variants asked for, 200 distinct shifts written per file");
  EXPECT_EQ(tintery::cli::mergedShiftsNote(3, 1, true),
            "3 variants asked for, 1 distinct shift per file would be written");
  // Empty when every requested variant got a distinct shift.
  EXPECT_EQ(tintery::cli::mergedShiftsNote(10, 10, false), "");
}

// --- Manual page and shell completion ------------------------------------

// The option names ("-c", "--convert-to") that --help lists: the lines that
// start an option's entry.
std::set<std::string> helpOptions() {
  // Long options without a short form are indented to line up with the long forms, which is why
  // the second prefix is accepted.
  std::set<std::string> names;
  for (const std::string& line : lines(std::string(tintery::cli::usageText()))) {
    if (!line.starts_with("  -") && !line.starts_with("      --")) continue;
    std::size_t at = line.find_first_not_of(' ');
    // Takes names separated by ", ". For "  -q, --quiet  text": "-q" ends at the comma, the next
    // name starts at "--", "--quiet" ends at the space, and no ", " follows there, so the loop
    // stops before the text.
    while (at < line.size() && line[at] == '-') {
      const std::size_t end = line.find_first_of(", ", at);
      names.insert(line.substr(at, end - at));
      at = line.find_first_not_of(", ", end);
      // Stops when no ", " follows, so a value or a description is never taken as a name.
      if (end == std::string::npos || line.compare(end, 2, ", ") != 0) break;
    }
  }
  return names;
}

// The option names in the headings of the page's OPTIONS section (the line
// after each .TP), with the page's escapes undone.
std::set<std::string> manPageOptions(const std::string& page) {
  std::set<std::string> names;
  const std::vector<std::string> all = lines(page);
  bool inOptions = false;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    // Any .SH heading switches the section; only ".SH OPTIONS" turns collecting on.
    if (all[i].starts_with(".SH")) inOptions = all[i] == ".SH OPTIONS";
    if (!inOptions || all[i] != ".TP") continue;
    std::string heading;
    for (std::size_t k = 0; k < all[i + 1].size(); ++k) {
      // Only the backslash is dropped, and the next pass adds the '-': "\fB\-q\fR" becomes
      // "\fB-q\fR".
      if (all[i + 1].compare(k, 2, "\\-") == 0) continue;  // "\-" is a plain '-'
      heading.push_back(all[i + 1][k]);
    }
    // Each "\fB-name\fR".
    std::size_t at = 0;
    // Only bold runs that begin with '-' are taken; at + 3 skips "\fB".
    while ((at = heading.find("\\fB-", at)) != std::string::npos) {
      const std::size_t end = heading.find("\\fR", at);
      if (end == std::string::npos) break;
      names.insert(heading.substr(at + 3, end - at - 3));
      at = end;
    }
  }
  return names;
}

TEST(CliDocumentation, ManualPageListsEveryOptionOfTheHelp) {
  const std::set<std::string> help = helpOptions();
  // More than fifteen names and two known ones show the help was actually parsed, so an equal
  // empty set cannot pass.
  ASSERT_GT(help.size(), 15u);
  EXPECT_TRUE(help.count("--output-dir") && help.count("-q")) << "the help is not parsed";
  const std::string page = tintery_test::readRaw(TINTERY_SOURCE_DIR "/docs/man/tintery-cli.1");
  // Both directions: no option missing from the page and none extra.
  EXPECT_EQ(manPageOptions(page), help);
  const std::string window = tintery_test::readRaw(TINTERY_SOURCE_DIR "/docs/man/tintery.1");
  EXPECT_TRUE(window.starts_with(".TH TINTERY 1")) << window.substr(0, 40);
}

// The status of `command` run by the shell, or -1.
int shell(const std::string& command) {
  // std::system returns a wait status; anything but a normal exit counts as -1.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CliDocumentation, CompletionScriptsParseAndKnowEveryOption) {
  const std::string folder = TINTERY_SOURCE_DIR "/cli/completion/";
  const std::pair<const char*, const char*> scripts[] = {
      {"bash", "tintery-cli.bash"}, {"zsh", "_tintery-cli"}, {"fish", "tintery-cli.fish"}};
  // Every long option of the help must appear in each script.
  for (const auto& [shellName, file] : scripts) {
    const std::string path = folder + file;
    const std::string text = tintery_test::readRaw(path);
    ASSERT_FALSE(text.empty()) << path;
    for (const std::string& option : helpOptions()) {
      if (option.starts_with("--")) {
        // Bash and zsh spell long options out; fish names them after -l.
        const std::string spelled =
            std::string(shellName) == "fish" ? "-l " + option.substr(2) : option;
        EXPECT_NE(text.find(spelled), std::string::npos) << file << " lacks " << option;
      }
    }
    // When the shell is missing, its script is only searched, not checked, and a note is printed.
    if (shell(std::string("command -v ") + shellName + " >/dev/null") != 0) {
      std::printf("%s is not installed: %s not parsed\n", shellName, file);
      continue;
    }
    // The -n flag reads the script without running it, so only syntax is checked.
    EXPECT_EQ(shell(std::string(shellName) + " -n '" + path + "'"), 0) << file;
  }
  // The channel names -c takes.
  const std::string bash = tintery_test::readRaw(folder + "tintery-cli.bash");
  // The completion offers exactly the three channel names in that order.
  EXPECT_NE(bash.find("hue saturation brightness"), std::string::npos);
}

// --- The whole conformance corpus in one run --------------------------------

// Every file of the test pictures (not the notes beside them), as paths
// relative to the data folder.
std::vector<std::string> corpusFiles() {
  // The walk's callback cannot capture, so it collects here.
  static std::vector<std::string> found;
  // Cleared each call, since the static vector outlives it.
  found.clear();
  const std::string root = TINTERY_TEST_DATA;
  for (const char* folder : {"bmp", "gif", "ico", "jpeg", "png"}) {
    ::nftw((root + "/" + folder).c_str(),
           [](const char* path, const struct stat*, int type, struct FTW*) {
             const std::string name = path;
             const std::string_view base = std::string_view(name).substr(name.rfind('/') + 1);
             // Notes beside the pictures are skipped by their base name, whatever folder they are
             // in.
             const bool note = base.ends_with(".md") || base.ends_with(".txt") ||
                               base.ends_with(".py") || base.starts_with("LICENSE");
             // With FTW_PHYS, links are reported as links, not as FTW_F, so only regular files are
             // collected.
             if (type == FTW_F && !note) {
               // Strips the data folder and its slash, giving a path such as
               // "bmp/bad/reallybig.bmp".
               found.push_back(name.substr(std::string(TINTERY_TEST_DATA).size() + 1));
             }
             return 0;
           },
           16, FTW_PHYS);
  }
  // Sorted so the argument order does not depend on the walk.
  std::sort(found.begin(), found.end());
  return found;
}

TEST_F(CliProgram, ConvertsTheWholeCorpusAndNamesEveryRefusedFile) {
  const std::vector<std::string> files = corpusFiles();
  ASSERT_GT(files.size(), 300u);
  std::vector<std::string> arguments = {"-n", "1"};
  std::set<std::string> names;
  for (const std::string& file : files) {
    // One flat folder: the relative path becomes the name.
    std::string name = file;
    // "bmp/bad/reallybig.bmp" becomes "bmp_bad_reallybig.bmp", the form the expected reasons use.
    std::replace(name.begin(), name.end(), '/', '_');
    // Two paths with the same flat name would overwrite each other, so any collision stops the
    // test.
    ASSERT_TRUE(names.insert(name).second) << name;
    const std::string bytes = tintery_test::readRaw(std::string(TINTERY_TEST_DATA) + "/" + file);
    ASSERT_TRUE(tintery_test::writeBytes(work.at(name), bytes)) << name;
    arguments.push_back(name);
  }
  const RunResult result = run(arguments);
  // Some corpus files are meant to be refused, so the run ends with status 1.
  EXPECT_EQ(result.status, 1);

  // Every file either got a folder or is named on standard error with the
  // reason; nothing else reaches either stream (no library messages).
  std::set<std::string> converted;
  for (const std::string& line : lines(result.out)) {
    const std::string prefix = work.path() + "/";
    const std::string suffix = " (Hue)";
    // Every standard output line must be a folder "<work>/<name> (Hue)".
    ASSERT_TRUE(line.starts_with(prefix) && line.ends_with(suffix)) << line;
    converted.insert(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
  }
  std::map<std::string, std::string> refused;
  for (const std::string& line : lines(result.err)) {
    ASSERT_TRUE(line.starts_with("tintery-cli: ")) << line;
    // 13 is the length of "tintery-cli: ", so the name runs from there to the next ": ".
    const std::size_t colon = line.find(": ", 13);
    ASSERT_NE(colon, std::string::npos) << line;
    const std::string name = line.substr(13, colon - 13);
    const std::string reason = line.substr(colon + 2);
    // Every message must name one of the given files.
    ASSERT_TRUE(names.count(name)) << line;
    EXPECT_FALSE(reason.empty()) << line;
    // A warning does not count as a refusal, so a warned file may also have been converted.
    if (!reason.starts_with("warning: ")) refused[name] = reason;
  }
  for (const std::string& name : names) {
    // Each file is converted or refused, never both nor neither.
    EXPECT_NE(converted.count(name) + refused.count(name), 0u) << name << " is not mentioned";
    EXPECT_EQ(converted.count(name) * refused.count(name), 0u) << name << " is both";
  }
  EXPECT_GT(converted.size(), 250u);

  // The reasons given for a few refused files of each kind.
  const std::map<std::string, std::string> expected = {
      {"bmp_bad_reallybig.bmp", "image too large"},
      {"bmp_bad_badbitcount.bmp", "damaged: unsupported bit depth"},
      {"bmp_questionable_rgb24jpeg.bmp", "damaged: JPEG data inside a BMP file is not supported"},
      {"ico_decompression_bomb.ico", "image too large"},
      {"gif_zero_width.gif", "damaged: frame of zero size skipped"},
      {"png_pngsuite_xs1n0g01.png", "not a recognised image"},
      {"png_pngsuite_xc1n0g08.png", "damaged: damaged or unsupported header"},
      {"png_wild_pngtest_bad.png.bin",
       "unsupported extension (use .bmp .gif .jpg .jpeg .png .ico)"},
  };
  // A name whose reason is missing from refused yields an empty reason, so the comparison fails.
  for (const auto& [name, reason] : expected) {
    ASSERT_TRUE(names.count(name)) << name;
    EXPECT_EQ(refused[name], reason) << name;
  }
}

}  // namespace
