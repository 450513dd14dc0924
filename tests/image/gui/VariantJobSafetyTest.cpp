// The colour-variant job against what happens to real files: names that are
// not UTF-8, two runs on one file at once, a run killed midway, a folder
// swapped for a link, a full disk, a cancel during encoding, little memory,
// files that may not be read; and the command line's output folder and dry
// run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "s/file/win/FileOutputStream.h"
#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "s/image/gui/dialogs/tintery/MemoryBudget.h"
#include "s/image/gui/dialogs/tintery/VariantJob.h"
#include "s/str/Utf.h"
#include "tests/file/TempFolder.h"
#include "tests/image/gui/JobFixture.h"
#include "tests/support/BmpFixture.h"

namespace {

using s::file::win::FileOutputStream;
using s::image::gui::dialogs::tintery::availableMemory;
using s::image::gui::dialogs::tintery::HSVSetting;
using s::image::gui::dialogs::tintery::Hue;
using s::image::gui::dialogs::tintery::isVariantFolderName;
using s::image::gui::dialogs::tintery::IVariantJobListener;
using s::image::gui::dialogs::tintery::Saturation;
using s::image::gui::dialogs::tintery::VariantJob;
using s::thread::own;
using s::thread::Owned;
using tintery_test::jobSetting;
using tintery_test::listFolder;
using tintery_test::RecordingListener;
using tintery_test::TempFolder;

// Uses lstat, so a symbolic link to a folder does not count as a folder. The link-swap test
// depends on this.
bool isFolder(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// SetUp stops the test when no temporary folder exists. writePicture writes a BMP of the given
// size from the support fixture.
class VariantJobSafety : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp.path().empty()); }

  void writePicture(const std::string& name, std::int32_t width = 8, std::int32_t height = 6) {
    ASSERT_TRUE(
        tintery_test::writeBytes(temp.at(name), tintery_test::bmp24Quadrants(width, height)));
  }

  TempFolder temp;
};

// nativeToUtf16 followed by utf16ToNative must give back the exact bytes of every name, valid or
// not. displayPath shows each invalid byte as "\xNN" and leaves valid UTF-8 as it is.
TEST(Utf, FileNamesKeepEveryByteAndShowTheInvalidOnesEscaped) {
  struct Case {
    std::string native;
    const char* shown;
  };
  const Case cases[] = {
      {"caf\xE9.png", "caf\\xE9.png"},                      // Latin-1
      {"caf\xC3\xA9.png", "caf\xC3\xA9.png"},               // the same name in UTF-8
      {"\xEF\xBF\xBD.png", "\xEF\xBF\xBD.png"},             // a real U+FFFD
      {"\xC3\x28", "\\xC3("},                               // lead byte without its follower
      {"\xE2\x82", "\\xE2\\x82"},                           // cut short at the end
      {"\xC0\xAF", "\\xC0\\xAF"},                           // overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                  // an encoded surrogate
      {"\xF0\x9F\x98\x80 \xFF", "\xF0\x9F\x98\x80 \\xFF"},  // valid beside invalid
  };
  for (const Case& c : cases) {
    // Each native name must survive the round trip byte for byte, or the job would open a file
    // other than the one named.
    const std::u16string text = s::str::nativeToUtf16(c.native);
    EXPECT_EQ(s::str::utf16ToNative(text), c.native) << c.shown;
    EXPECT_EQ(s::str::displayPath(text), c.shown);
  }
  // The Latin-1 name and the name holding U+FFFD are different names.
  EXPECT_NE(s::str::nativeToUtf16("caf\xE9"), s::str::nativeToUtf16("caf\xEF\xBF\xBD"));
  // Text that is not a file name still reads invalid bytes as U+FFFD.
  EXPECT_EQ(s::str::utf8ToUtf16("caf\xE9"), u"caf\uFFFD");
}

// Hue over the whole range with two variants gives shifts -34 and 33: step 200 / 3, trunc(66.67) -
// 100 = -34 and trunc(133.33) - 100 = 33. The listing is sorted, so "+33%" comes before "-34%"
// because '+' sorts before '-'. The sibling whose name holds U+FFFD gets no folder.
TEST_F(VariantJobSafety, ConvertsTheFileWhoseNameIsNotUtf8AndNoOther) {
  // A Latin-1 "café.bmp" in a folder with a Latin-1 name, beside a file whose
  // name holds the replacement character that a lossy conversion would make.
  ASSERT_EQ(::mkdir(temp.at("d\xE9j\xE0").c_str(), 0777), 0);
  writePicture("d\xE9j\xE0/caf\xE9.bmp");
  writePicture("d\xE9j\xE0/caf\xEF\xBF\xBD.bmp", 4, 4);
  const auto setting = jobSetting(Hue, 2, 0);
  RecordingListener listener(temp.path());
  VariantJob job(*setting, listener);
  job.run({temp.at16("d\xE9j\xE0/caf\xE9.bmp")});
  // The last line is the end status, and the line before it must be the file's done line with 2
  // written and 0 failed.
  EXPECT_EQ(listener.log.back(), "ProcessStatusEnd 0 0");
  EXPECT_EQ(listener.log[listener.log.size() - 2],
            "done ~/d\\xE9j\\xE0/caf\\xE9.bmp in ~/d\\xE9j\\xE0/caf\\xE9.bmp (Hue) 2/0");
  EXPECT_EQ(listFolder(temp.at("d\xE9j\xE0")),
            (std::vector<std::string>{"caf\xE9.bmp", "caf\xE9.bmp (Hue)", "caf\xEF\xBF\xBD.bmp"}));
  EXPECT_EQ(listFolder(temp.at("d\xE9j\xE0/caf\xE9.bmp (Hue)")),
            (std::vector<std::string>{"caf\xE9 (H +33%).bmp", "caf\xE9 (H -34%).bmp"}));
}

// Eight threads each run 25 jobs on the same file, each job with one variant (shift 0). Every one
// of the 200 runs must claim a distinct folder name and write its single file, with nothing
// skipped and nothing failed.
TEST_F(VariantJobSafety, RunsOnTheSameFileAtOnceEachGetAFolderOfTheirOwn) {
  writePicture("a.bmp", 4, 4);
  constexpr int THREADS = 8;
  constexpr int ROUNDS = 25;
  std::atomic<int> skipped{0};
  std::atomic<int> written{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    // Each thread has its own setting and, for each round, its own listener and job. Only the file
    // and the two atomic counters are shared.
    threads.emplace_back([&] {
      const auto setting = jobSetting(Hue, 1, 0);
      for (int round = 0; round < ROUNDS; ++round) {
        RecordingListener listener(temp.path());
        VariantJob job(*setting, listener);
        job.run({temp.at16("a.bmp")});
        for (const std::string& line : listener.log) {
          // Skipped and failed lines both count. Only the first is reported, to avoid 200 copies
          // of the same failure.
          if (line.rfind("skipped", 0) == 0 || line.rfind("failed", 0) == 0) {
            if (skipped++ == 0) ADD_FAILURE() << line;
          }
          // Only done lines ending " 1/0" count: one variant written and none failed.
          if (line.rfind("done", 0) == 0 && line.ends_with(" 1/0")) ++written;
        }
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(skipped.load(), 0);
  EXPECT_EQ(written.load(), THREADS * ROUNDS);
  // Every folder from "a.bmp (Hue)" to "a.bmp (Hue) (199)", one variant each.
  const std::vector<std::string> names = listFolder(temp.path());
  // One entry for the source plus one folder per run, and nothing else left beside them.
  ASSERT_EQ(names.size(), 1u + THREADS * ROUNDS);
  for (int n = 0; n < THREADS * ROUNDS; ++n) {
    const std::string folder =
        temp.at(n == 0 ? "a.bmp (Hue)" : "a.bmp (Hue) (" + std::to_string(n) + ")");
    EXPECT_EQ(listFolder(folder).size(), 1u) << folder;
  }
}

// A job whose first variant stops for good once its file is open, telling
// the test through `ready`.
class StuckJob : public VariantJob {
 public:
  // `ready` is the write end of a pipe. The test waits on the other end before killing the
  // process.
  StuckJob(const HSVSetting& setting, IVariantJobListener& listener, int ready)
      : VariantJob(setting, listener), ready_(ready) {}

 protected:
  // Lets the base open the first variant's file, signals with one byte, then waits in pause until
  // the process is killed. Exit code 4 means the signal byte could not be written.
  s::file::IFileOutputStream* openOutput(int folder, const std::string& name,
                                         const s::file::IPath& variant) override {
    s::file::IFileOutputStream* stream = VariantJob::openOutput(folder, name, variant);
    const char byte = 1;
    if (::write(ready_, &byte, 1) != 1) ::_exit(4);
    while (true)
      ::pause();
    return stream;
  }

 private:
  int ready_;
};

// The job runs in a forked child with three variants. The parent waits until the first output file
// is open, then kills the child with SIGKILL, so no cleanup code in the job gets to run.
TEST_F(VariantJobSafety, ARunKilledBeforeItsFirstVariantLeavesNothingThatLooksLikeAResult) {
  writePicture("a.bmp");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ends[0]);
    const auto setting = jobSetting(Hue, 3, 0);
    RecordingListener listener(temp.path());
    StuckJob job(*setting, listener, ends[1]);
    job.run({temp.at16("a.bmp")});
    ::_exit(5);
  }
  ::close(ends[1]);
  char byte = 0;
  // Blocks until StuckJob has written its byte. The kill therefore always lands while a variant
  // file is open.
  ASSERT_EQ(::read(ends[0], &byte, 1), 1);  // the first variant's file is open
  ::close(ends[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must have died by the signal, not returned from run; returning would end it with
  // exit code 5.
  ASSERT_TRUE(WIFSIGNALED(status));

  // Only the source and a hidden folder: no variant folder, empty or not.
  std::vector<std::string> names = listFolder(temp.path());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "a.bmp");
  // The listing is sorted and a name beginning with '.' sorts before "a.bmp", so index 0 holds the
  // hidden entry.
  EXPECT_EQ(names[0][0], '.');

  // The next run in the folder clears what the dead one left.
  const auto setting = jobSetting(Hue, 3, 0);
  RecordingListener listener(temp.path());
  VariantJob job(*setting, listener);
  job.run({temp.at16("a.bmp")});
  // The new run takes the plain name "a.bmp (Hue)", not a numbered one, and the hidden entry is
  // gone afterwards.
  EXPECT_EQ(listFolder(temp.path()), (std::vector<std::string>{"a.bmp", "a.bmp (Hue)"}));
  EXPECT_EQ(listFolder(temp.at("a.bmp (Hue)")).size(), 3u);
}

// A job that, as its first variant is opened, moves the folder the
// variants are going into away and puts a link to another folder in its
// place, as someone sharing the parent folder could.
class SwappingJob : public VariantJob {
 public:
  SwappingJob(const HSVSetting& setting, IVariantJobListener& listener, std::string parent)
      : VariantJob(setting, listener), parent_(std::move(parent)) {}

 protected:
  // On the first open only, renames the first folder found in the parent (skipping "elsewhere" and
  // non-folders) to "moved". It then puts a symbolic link to "elsewhere" under the old name, and
  // finally lets the base open the output.
  s::file::IFileOutputStream* openOutput(int folder, const std::string& name,
                                         const s::file::IPath& variant) override {
    if (!swapped_) {
      swapped_ = true;
      for (const std::string& entry : listFolder(parent_)) {
        if (entry == "elsewhere" || !isFolder(parent_ + "/" + entry)) continue;
        if (::rename((parent_ + "/" + entry).c_str(), (parent_ + "/moved").c_str()) != 0 ||
            ::symlink((parent_ + "/elsewhere").c_str(), (parent_ + "/" + entry).c_str()) != 0) {
          ADD_FAILURE() << "could not swap " << entry;
        }
        break;
      }
    }
    return VariantJob::openOutput(folder, name, variant);
  }

 private:
  std::string parent_;
  bool swapped_ = false;
};

// After the swap, none of the three variants may land in "elsewhere". The old name is now only a
// link, so lstat says it is not a folder. The done line reports 0 written and 3 failed.
TEST_F(VariantJobSafety, AFolderSwappedForALinkNeverReceivesVariantsThroughIt) {
  writePicture("a.bmp");
  ASSERT_EQ(::mkdir(temp.at("elsewhere").c_str(), 0777), 0);
  const auto setting = jobSetting(Hue, 3, 0);
  RecordingListener listener(temp.path());
  SwappingJob job(*setting, listener, temp.path());
  job.run({temp.at16("a.bmp")});
  EXPECT_EQ(listFolder(temp.at("elsewhere")), std::vector<std::string>{});
  EXPECT_FALSE(isFolder(temp.at("a.bmp (Hue)")));
  EXPECT_EQ(listener.log[listener.log.size() - 2], "done ~/a.bmp in ~/a.bmp (Hue) 0/3");
}

// A stream on a real new file whose writes fail as on a full disk.
class FullDiskStream final
    : public s::thread::PooledObject<FullDiskStream, s::file::IFileOutputStream> {
 public:
  static constexpr s::base::ClassTagText CLASS_TAG = u"tests_image_gui_FullDiskStream";

  // Releases the wrapped real stream when the pooled object is reused.
  void clear() override { file_.reset(); }
  void wrap(FileOutputStream* file) { file_ = own(file); }
  bool open(std::u16string_view, bool) override { return false; }
  bool open(const s::file::IPath&, bool) override { return false; }
  bool openNew(const s::file::IPath&) override { return false; }
  bool commit() override { return false; }
  bool setEnd() override { return false; }
  // Always reports ENOSPC, the error a full disk gives.
  int getError() const override { return ENOSPC; }
  std::uint64_t getSystemWriteCount() const override { return 0; }
  // Every write fails and reports zero bytes written, as when the disk is full.
  bool write(const void*, std::size_t, std::size_t* written) override {
    if (written != nullptr) *written = 0;
    return false;
  }
  bool flush() override { return false; }
  bool seekToEnd() override { return false; }
  bool seekTo(std::int64_t) override { return false; }
  std::int64_t getPosition() const override { return 0; }
  bool isOpen() const override { return file_ != nullptr && file_->isOpen(); }
  // Closing still reaches the real file, so the handle the base opened is released.
  bool close() override { return file_ != nullptr && file_->close(); }

 private:
  Owned<FileOutputStream> file_;
};

class FullDiskJob : public VariantJob {
 public:
  using VariantJob::VariantJob;

 protected:
  s::file::IFileOutputStream* openOutput(int folder, const std::string& name,
                                         const s::file::IPath& variant) override {
    // The base still creates a real file; the wrapper only makes its writes fail.
    FullDiskStream* stream = FullDiskStream::obtain();
    stream->wrap(static_cast<FileOutputStream*>(VariantJob::openOutput(folder, name, variant)));
    return stream;
  }
};

// Saturation limited to 70 with five variants, on two files, run once with one worker and once
// with three. Each file must report the disk error in exactly one failed line. Its done line must
// show 0 written and between 1 and `workers` failed: only variants already in progress when the
// first write failed are counted.
TEST_F(VariantJobSafety, AFullDiskStopsTheFileAndIsToldOnce) {
  writePicture("a.bmp");
  writePicture("b.bmp");
  const auto setting = jobSetting(Saturation, 5, 70);
  for (const std::int32_t workers : {1, 3}) {
    RecordingListener listener(temp.path());
    FullDiskJob job(*setting, listener);
    job.setWorkerCount(workers);
    job.run({temp.at16("a.bmp"), temp.at16("b.bmp")});
    std::vector<std::string> failures;
    std::vector<std::string> done;
    for (const std::string& line : listener.log) {
      if (line.rfind("failed", 0) == 0) failures.push_back(line);
      // Keeps only the trailing "written/failed" field of each done line.
      if (line.rfind("done", 0) == 0) done.push_back(line.substr(line.rfind(' ') + 1));
    }
    // One line per file, saying why; the file stopped after the variants
    // already under way.
    ASSERT_EQ(failures.size(), 2u) << workers;
    // The message ends with the text systemReason gives for ENOSPC.
    EXPECT_TRUE(failures[0].ends_with(": cannot write the file: no space left on device"))
        << failures[0];
    ASSERT_EQ(done.size(), 2u);
    for (const std::string& counts : done) {
      const int failed = std::stoi(counts.substr(counts.find('/') + 1));
      EXPECT_EQ(counts.rfind("0/", 0), 0u) << counts;
      EXPECT_GE(failed, 1);
      EXPECT_LE(failed, workers) << counts;
    }
    // No variant folder remains beside the sources after the writes fail.
    EXPECT_EQ(listFolder(temp.path()), (std::vector<std::string>{"a.bmp", "b.bmp"}));
  }
}

// A stream that cancels the job once the encoder has written its first
// bytes, and counts what reaches it after that.
class CancellingStream final
    : public s::thread::PooledObject<CancellingStream, s::file::IFileOutputStream> {
 public:
  static constexpr s::base::ClassTagText CLASS_TAG = u"tests_image_gui_CancellingStream";

  // Drops the stream, the job and the counter so a reused pooled object holds nothing from the
  // last job.
  void clear() override {
    file_.reset();
    job_ = nullptr;
    afterCancel_ = nullptr;
  }
  void wrap(FileOutputStream* file, VariantJob* job, std::size_t* afterCancel) {
    file_ = own(file);
    job_ = job;
    afterCancel_ = afterCancel;
  }
  bool open(std::u16string_view, bool) override { return false; }
  bool open(const s::file::IPath&, bool) override { return false; }
  bool openNew(const s::file::IPath&) override { return false; }
  bool commit() override { return file_->commit(); }
  bool setEnd() override { return file_->setEnd(); }
  std::uint64_t getSystemWriteCount() const override { return 0; }
  // Bytes count toward afterCancel only if the job was already cancelled when they arrived. The
  // write is forwarded and then the job is cancelled, so the first write goes through and every
  // later one is counted.
  bool write(const void* bytes, std::size_t count, std::size_t* written) override {
    if (job_->isCancelled()) *afterCancel_ += count;
    const bool ok = file_->write(bytes, count, written);
    job_->cancel();
    return ok;
  }
  bool flush() override { return file_->flush(); }
  bool seekToEnd() override { return file_->seekToEnd(); }
  bool seekTo(std::int64_t position) override { return file_->seekTo(position); }
  std::int64_t getPosition() const override { return file_->getPosition(); }
  bool isOpen() const override { return file_ != nullptr && file_->isOpen(); }
  bool close() override { return file_ != nullptr && file_->close(); }

 private:
  Owned<FileOutputStream> file_;
  VariantJob* job_ = nullptr;
  std::size_t* afterCancel_ = nullptr;
};

class CancellingJob : public VariantJob {
 public:
  using VariantJob::VariantJob;
  // Bytes that reached a stream after the cancel. The test expects 0.
  std::size_t afterCancel = 0;

 protected:
  s::file::IFileOutputStream* openOutput(int folder, const std::string& name,
                                         const s::file::IPath& variant) override {
    CancellingStream* stream = CancellingStream::obtain();
    stream->wrap(static_cast<FileOutputStream*>(VariantJob::openOutput(folder, name, variant)),
                 this, &afterCancel);
    return stream;
  }
};

// Four hue variants of a 300 × 200 picture. The first write cancels the job. Afterwards no encoder
// may write again, the single update shows the first variant of four, the done line counts none
// written and none failed, and no folder is left.
TEST_F(VariantJobSafety, ACancelStopsTheEncoderAtItsNextWrite) {
  // Large enough that each encoder writes many times.
  writePicture("a.bmp", 300, 200);
  const auto setting = jobSetting(Hue, 4, 0);
  RecordingListener listener(temp.path());
  CancellingJob job(*setting, listener);
  job.run({temp.at16("a.bmp")});
  EXPECT_EQ(job.afterCancel, 0u);
  EXPECT_EQ(listener.log, (std::vector<std::string>{
                              "ProcessStatusStart 0 0",
                              "ProcessStatusUpdate 4 0 a.bmp",
                              "done ~/a.bmp in ~/a.bmp (Hue) 0/0",
                              "ProcessStatusEnd 0 0",
                          }));
  EXPECT_EQ(listFolder(temp.path()), (std::vector<std::string>{"a.bmp"}));
}

// A job that notes how many of its variant files are open at once.
class CountingJob : public VariantJob {
 public:
  using VariantJob::VariantJob;
  // Threads currently inside openOutput.
  std::atomic<int> open{0};
  // The highest value `open` has reached.
  std::atomic<int> most{0};

 protected:
  s::file::IFileOutputStream* openOutput(int folder, const std::string& name,
                                         const s::file::IPath& variant) override {
    const int now = ++open;
    // compare_exchange_weak reloads `seen` when it fails. The loop ends once `now` is not larger
    // than `seen` or once it has stored `now` as the new maximum.
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    // Long enough for the other workers to start theirs if they may.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s::file::IFileOutputStream* stream = VariantJob::openOutput(folder, name, variant);
    --open;
    return stream;
  }
};

// ONE_SHARE = 8 × 6 × 4 × 2 = 384 bytes. With four workers and a budget of 384, at most one
// openOutput runs at a time; with 768, at most two. Both runs must still finish the file. A budget
// of 383 is below one share, so the file is skipped without being started.
TEST_F(VariantJobSafety, WorkersShareTheMemoryBudgetAndAPictureBeyondItIsRefused) {
  writePicture("a.bmp", 8, 6);
  const auto setting = jobSetting(Hue, 8, 0);
  // One worker's share for an 8 x 6 picture: a shifted copy and as much for
  // the encoder, 4 bytes a pixel each.
  constexpr std::int64_t ONE_SHARE = 8 * 6 * 4 * 2;
  struct Case {
    std::int64_t budget;
    int most;
  };
  for (const Case c : {Case{ONE_SHARE, 1}, Case{2 * ONE_SHARE, 2}}) {
    RecordingListener listener(temp.path());
    CountingJob job(*setting, listener);
    job.setWorkerCount(4);
    job.setMemoryBudget(c.budget);
    job.run({temp.at16("a.bmp")});
    EXPECT_LE(job.most.load(), c.most) << c.budget;
    EXPECT_EQ(listener.log[listener.log.size() - 2].substr(0, 6), "done ~") << c.budget;
  }
  // The second run wrote into "a.bmp (Hue) (1)" and produced the same file names as the first run.
  EXPECT_EQ(listFolder(temp.at("a.bmp (Hue) (1)")), listFolder(temp.at("a.bmp (Hue)")));

  RecordingListener listener(temp.path());
  VariantJob job(*setting, listener);
  job.setMemoryBudget(ONE_SHARE - 1);
  job.run({temp.at16("a.bmp")});
  EXPECT_EQ(listener.log, (std::vector<std::string>{
                              "ProcessStatusStart 0 0",
                              "skipped ~/a.bmp: not enough memory for a picture of this size",
                              "ProcessStatusEnd 0 0",
                          }));
}

// In a child process, caps the address space at the memory already in use plus 256 MiB (268435456
// bytes). availableMemory must then report a value from 0 up to that headroom. The child exits
// with 2 if the limit cannot be set and 1 if the value is out of range. The parent also checks the
// value is positive with no limit set.
TEST(MemoryBudget, StaysWithinTheAddressSpaceLimit) {
  // In a child, so that the limit does not bind the rest of the tests.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    // Reads the first field of statm, the program's size in pages, which is multiplied by the page
    // size below.
    statm >> pages;
    const long long used = pages * ::sysconf(_SC_PAGESIZE);
    constexpr long long ROOM = 256LL << 20;
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(used + ROOM);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    const long long available = availableMemory();
    ::_exit(available >= 0 && available <= ROOM ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(availableMemory(), 0);
}

// a.bmp gets mode 0, and b.bmp sits in a folder with mode 0. The job runs as an ordinary user,
// because root could read both files anyway. Both files must be skipped with "permission denied",
// in the order given.
TEST_F(VariantJobSafety, AFileThatMayNotBeReadSaysSo) {
  writePicture("a.bmp");
  ASSERT_EQ(::chmod(temp.at("a.bmp").c_str(), 0), 0);
  ASSERT_EQ(::mkdir(temp.at("closed").c_str(), 0700), 0);
  writePicture("closed/b.bmp");
  ASSERT_EQ(::chmod(temp.at("closed").c_str(), 0), 0);
  // The temporary folder itself must be reachable by the ordinary user, or both paths would fail
  // for a different reason.
  ASSERT_EQ(::chmod(temp.path().c_str(), 0777), 0);
  const std::string text = tintery_test::runAsOrdinaryUser([&] {
    const auto setting = jobSetting(Hue, 2, 0);
    RecordingListener listener(temp.path());
    VariantJob job(*setting, listener);
    job.run({temp.at16("a.bmp"), temp.at16("closed/b.bmp")});
    return tintery_test::joined(listener.log);
  });
  ::chmod(temp.at("closed").c_str(), 0700);
  EXPECT_EQ(text,
            "ProcessStatusStart 0 0\n"
            "skipped ~/a.bmp: cannot read the file: permission denied\n"
            "skipped ~/closed/b.bmp: cannot read the file: permission denied\n"
            "ProcessStatusEnd 0 0\n");
}

// Two runs with the output folder "out/new" create the missing "out" and "new". The two runs get
// "a.bmp (Hue)" and "a.bmp (Hue) (1)" in that folder, with the same numbering as beside the
// source, and nothing new appears beside the source.
TEST_F(VariantJobSafety, AnOutputFolderTakesTheVariantFoldersWithTheSameNames) {
  writePicture("a.bmp");
  const auto setting = jobSetting(Hue, 2, 0);
  for (int run = 0; run < 2; ++run) {
    RecordingListener listener(temp.path());
    VariantJob job(*setting, listener);
    job.setOutputFolder(temp.at16("out/new"));
    job.run({temp.at16("a.bmp")});
  }
  EXPECT_EQ(listFolder(temp.path()), (std::vector<std::string>{"a.bmp", "out"}));
  EXPECT_EQ(listFolder(temp.at("out/new")),
            (std::vector<std::string>{"a.bmp (Hue)", "a.bmp (Hue) (1)"}));
  EXPECT_EQ(listFolder(temp.at("out/new/a.bmp (Hue) (1)")),
            (std::vector<std::string>{"a (H +33%).bmp", "a (H -34%).bmp"}));
}

// An existing empty "a.bmp (Hue)" pushes the planned folder to " (1)". A dry run still reports
// that folder and each planned file in shift order, -34 then +33. It also reports the missing file
// as not found, but creates nothing, so the existing folder stays empty.
TEST_F(VariantJobSafety, ADryRunTellsWhatItWouldWriteAndWritesNothing) {
  writePicture("a.bmp");
  ASSERT_EQ(::mkdir(temp.at("a.bmp (Hue)").c_str(), 0777), 0);
  const auto setting = jobSetting(Hue, 2, 0);
  RecordingListener listener(temp.path());
  VariantJob job(*setting, listener);
  job.setDryRun(true);
  job.run({temp.at16("a.bmp"), temp.at16("missing.bmp")});
  EXPECT_EQ(listener.log, (std::vector<std::string>{
                              "ProcessStatusStart 0 0",
                              "folder ~/a.bmp (Hue) (1)",
                              "ProcessStatusUpdate 4 0 a.bmp",
                              "planned ~/a.bmp (Hue) (1)/a (H -34%).bmp",
                              "ProcessStatusUpdate 4 1 a.bmp",
                              "planned ~/a.bmp (Hue) (1)/a (H +33%).bmp",
                              "done ~/a.bmp in ~/a.bmp (Hue) (1) 2/0",
                              "skipped ~/missing.bmp: not found",
                              "ProcessStatusEnd 0 0",
                          }));
  EXPECT_EQ(listFolder(temp.path()), (std::vector<std::string>{"a.bmp", "a.bmp (Hue)"}));
  EXPECT_EQ(listFolder(temp.at("a.bmp (Hue)")), std::vector<std::string>{});
}

// A variant folder name is a file name with an extension, then a space and a mode in parentheses,
// optionally followed by a space and a number in parentheses. The rows cover a non-numeric number,
// a missing space, an extension that is rejected, no extension, an empty stem, a plain name and
// two numbers.
TEST(VariantFolderNames, AreToldApartFromOtherFolders) {
  struct Case {
    const char16_t* name;
    bool variantFolder;
  };
  const Case cases[] = {
      {u"photo.jpg (Hue)", true},
      {u"logo.PNG (Brightness) (2)", true},
      {u"a.ico (Saturation) (10)", true},
      {u"photo.jpg (Hue) (x)", false},
      {u"photo.jpg (Hue)(2)", false},
      {u"photo.tif (Hue)", false},
      {u"photo (Hue)", false},
      {u".jpg (Hue)", false},
      {u"holiday", false},
      {u"photo.jpg (Hue) (2) (3)", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isVariantFolderName(c.name), c.variantFolder) << s::str::utf16ToUtf8(c.name);
}

}  // namespace
