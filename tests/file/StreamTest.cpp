/*
 * Tests a buffered file output stream and a file input stream against a real temporary folder:
 * when buffered bytes reach the disk, how seeks, truncation and append behave, and where reads
 * stop. They also check that closed, failed and reopened streams report false and stay closed. The
 * `openNew`/`commit` pair is expected to make a file appear under its name only, and whole, at
 * commit. The last two tests run the writer in a forked child that fails or is killed, and check
 * that nothing is left in the folder. Most byte and write counts are derived from the output
 * buffer size.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "s/file/win/FileInputStream.h"
#include "s/file/win/FileOutputStream.h"
#include "s/file/win/PathWin.h"
#include "tests/file/TempFolder.h"

namespace {

using s::file::win::FileInputStream;
using s::file::win::FileOutputStream;
using s::file::win::PathWin;
using s::thread::obtainOwned;
using tintery_test::listFolder;
using tintery_test::readRaw;
using tintery_test::sizeOnDisk;
using tintery_test::TempFolder;
using tintery_test::writeRaw;

// Output buffer size. Expected system-write counts and on-disk sizes are multiples or offsets of
// it, so the tests follow any change to the buffer.
constexpr std::size_t BLOCK = FileOutputStream::BUFFER_SIZE;

// Each test gets its own `TempFolder`. `SetUp` stops the test early if the folder has no path, so
// no test writes to a relative path.
class Streams : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp.path().empty()); }
  // Counts a write as good only when the call succeeds and every byte is accepted. A short write
  // fails the caller's `ASSERT`.
  bool writeText(FileOutputStream& out, std::string_view text) {
    std::size_t written = 0;
    const bool ok = out.write(text.data(), text.size(), &written);
    return ok && written == text.size();
  }
  // `got` starts at 99, so a read that never sets it resizes the result to 99 bytes and fails the
  // comparison. The result is trimmed to the bytes actually read.
  std::string readText(FileInputStream& in, std::size_t count, bool expectOk = true) {
    std::string bytes(count, '\0');
    std::size_t got = 99;
    EXPECT_EQ(in.read(bytes.data(), count, &got), expectOk);
    bytes.resize(got);
    return bytes;
  }
  TempFolder temp;
};

// Deterministic bytes with a period of 256 (7 is odd, so `i*7+3` hits every byte value). For
// example i=0 gives 3 and i=1 gives 10. Shifted or misplaced blocks therefore show up as a
// mismatch.
std::string pattern(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

// Writes 70000 bytes one at a time, which is more than one buffer but less than two. The checks
// look at the byte just before the buffer fills and the byte that fills it.
TEST_F(Streams, ByteWritesReachTheFileInWholeBuffers) {
  const std::string file = temp.at("bytes.bin");
  const std::string expected = pattern(70000);
  auto out = obtainOwned<FileOutputStream>();
  ASSERT_TRUE(out->open(temp.at16("bytes.bin"), false));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::size_t written = 0;
    ASSERT_TRUE(out->write(&expected[i], 1, &written)) << i;
    ASSERT_EQ(written, 1u);
    if (i + 1 == BLOCK - 1 || i + 1 == BLOCK) {
      // Nothing reaches the file until the buffer is full, then all of it.
      EXPECT_EQ(out->getSystemWriteCount(), i + 1 == BLOCK ? 1u : 0u);
      EXPECT_EQ(sizeOnDisk(file), i + 1 == BLOCK ? static_cast<long long>(BLOCK) : 0);
    }
  }
  // The position counts bytes still in the buffer: 70000, although only `BLOCK` bytes are on disk.
  EXPECT_EQ(out->getPosition(), 70000);
  EXPECT_EQ(out->getSystemWriteCount(), 1u);
  EXPECT_EQ(sizeOnDisk(file), static_cast<long long>(BLOCK));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(out->getSystemWriteCount(), 2u);  // the last 4464 bytes at close
  EXPECT_EQ(readRaw(file), expected);
}

// One write of 3*BLOCK+3392 bytes goes out as three system writes of `BLOCK` each. The 3392-byte
// remainder stays buffered until `flush` makes the fourth write.
TEST_F(Streams, LargeWriteGoesOutInBufferSizedBlocks) {
  const std::string file = temp.at("large.bin");
  const std::string expected = pattern(3 * BLOCK + 3392);
  auto out = obtainOwned<FileOutputStream>();
  ASSERT_TRUE(out->open(temp.at16("large.bin"), false));
  ASSERT_TRUE(writeText(*out, expected));
  EXPECT_EQ(out->getSystemWriteCount(), 3u);
  EXPECT_EQ(sizeOnDisk(file), static_cast<long long>(3 * BLOCK));
  EXPECT_TRUE(out->flush());
  EXPECT_EQ(out->getSystemWriteCount(), 4u);
  EXPECT_EQ(readRaw(file), expected);
  EXPECT_TRUE(out->flush());  // nothing pending: no further write
  EXPECT_EQ(out->getSystemWriteCount(), 4u);
}

// Ten bytes are pending when the seeks start. Only a move to a different position stores them.
TEST_F(Streams, SeeksStorePendingBytesAndSetEndTruncates) {
  const std::string file = temp.at("seek.bin");
  auto out = obtainOwned<FileOutputStream>();
  ASSERT_TRUE(out->open(temp.at16("seek.bin"), false));
  ASSERT_TRUE(writeText(*out, "0123456789"));

  EXPECT_TRUE(out->seekTo(10));  // where it already is: nothing happens
  EXPECT_EQ(out->getSystemWriteCount(), 0u);
  EXPECT_TRUE(out->seekForward(0));
  EXPECT_EQ(out->getSystemWriteCount(), 0u);

  // One system write stores the ten pending bytes before the position changes.
  EXPECT_TRUE(out->seekTo(4));
  EXPECT_EQ(out->getSystemWriteCount(), 1u);
  EXPECT_EQ(readRaw(file), "0123456789");
  ASSERT_TRUE(writeText(*out, "ab"));
  EXPECT_EQ(out->getPosition(), 6);
  // From position 6 (4 + "ab"), moving back 6 reaches 0, where "X" overwrites '0'.
  EXPECT_TRUE(out->seekBackward(6));
  EXPECT_EQ(out->getPosition(), 0);
  ASSERT_TRUE(writeText(*out, "X"));
  EXPECT_TRUE(out->seekToEnd());
  EXPECT_EQ(out->getPosition(), 10);
  // From the end at 10, the position moves to 12, so "Z" lands at 12. Bytes 10 and 11 were never
  // written.
  EXPECT_TRUE(out->seekForward(2));  // beyond the end: the gap reads as zeros
  ASSERT_TRUE(writeText(*out, "Z"));
  EXPECT_EQ(out->getPosition(), 13);
  EXPECT_TRUE(out->flush());
  EXPECT_EQ(readRaw(file), std::string("X123ab6789\0\0Z", 13));

  // Refused moves leave the position alone.
  EXPECT_FALSE(out->seekTo(-1));
  // From 13, moving back 14 would reach -1, so the move is refused. Negative distances in either
  // direction are refused as well.
  EXPECT_FALSE(out->seekBackward(14));
  EXPECT_FALSE(out->seekForward(-1));
  EXPECT_FALSE(out->seekBackward(-1));
  EXPECT_EQ(out->getPosition(), 13);

  // `setEnd` at position 5 cuts the file to 5 bytes. The next write continues at 5 and makes the
  // file 6 bytes long.
  EXPECT_TRUE(out->seekToStart());
  EXPECT_TRUE(out->seekForward(5));
  EXPECT_TRUE(out->setEnd());
  EXPECT_EQ(readRaw(file), "X123a");
  ASSERT_TRUE(writeText(*out, "!"));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(readRaw(file), "X123a!");
}

// One row per combination of open mode and whether the file already exists.
struct OpenCase {
  const char* initial;  // null: no file yet
  bool append;
  std::int64_t startPosition;
  const char* expected;
};

// With append, an existing "abc" is kept and writing starts at 3. Without it the file is emptied.
// A missing file is created at position 0 in both modes.
TEST_F(Streams, AppendKeepsTheFileOtherwiseItIsEmptied) {
  const OpenCase cases[] = {
      {"abc", true, 3, "abcde"},
      {"abc", false, 0, "de"},
      {nullptr, true, 0, "de"},
      {nullptr, false, 0, "de"},
  };
  int index = 0;
  for (const OpenCase& c : cases) {
    const std::string file = temp.at("open" + std::to_string(index++));
    if (c.initial != nullptr) {
      ASSERT_TRUE(writeRaw(file, c.initial));
    }
    auto out = obtainOwned<FileOutputStream>();
    auto path = s::thread::own(PathWin::obtain(s::str::utf8ToUtf16(file)));
    ASSERT_TRUE(out->open(*path, c.append));
    EXPECT_EQ(out->getPosition(), c.startPosition);
    // The size is checked right after open, so emptying has to happen at open, not at the first
    // write.
    EXPECT_EQ(sizeOnDisk(file), c.append ? c.startPosition : 0);
    ASSERT_TRUE(writeText(*out, "de"));
    EXPECT_TRUE(out->close());
    EXPECT_EQ(readRaw(file), c.expected) << file;
  }
}

// A read asking for more than remains succeeds with the bytes that are left (6 of 100). At the end
// it fails with zero bytes and leaves the position at 10.
TEST_F(Streams, ReadsStopAtTheEnd) {
  ASSERT_TRUE(writeRaw(temp.at("ten.bin"), "0123456789"));
  auto in = obtainOwned<FileInputStream>();
  ASSERT_TRUE(in->open(temp.at16("ten.bin")));
  EXPECT_EQ(readText(*in, 4), "0123");
  EXPECT_EQ(in->getPosition(), 4);
  EXPECT_EQ(readText(*in, 100), "456789");
  EXPECT_EQ(in->getPosition(), 10);
  EXPECT_EQ(readText(*in, 100, false), "");
  EXPECT_EQ(in->getPosition(), 10);

  // Position trace: 2, then read 3 to reach 5, back 4 to reach 1, read "12" to reach 3. Moving
  // back 4 from 3 is refused.
  EXPECT_TRUE(in->seekTo(2));
  EXPECT_EQ(readText(*in, 3), "234");
  EXPECT_TRUE(in->seekBackward(4));
  EXPECT_EQ(readText(*in, 2), "12");
  EXPECT_FALSE(in->seekBackward(4));
  EXPECT_FALSE(in->seekTo(-1));
  EXPECT_EQ(in->getPosition(), 3);
  // A zero-length read reports false.
  EXPECT_EQ(readText(*in, 0, false), "");  // nothing asked, nothing read
  EXPECT_TRUE(in->seekToEnd());
  EXPECT_EQ(in->getPosition(), 10);
  EXPECT_EQ(readText(*in, 1, false), "");
  // The input stream accepts a position past the end (15 in a 10-byte file). Reads there fail.
  EXPECT_TRUE(in->seekForward(5));
  EXPECT_EQ(in->getPosition(), 15);
  EXPECT_EQ(readText(*in, 1, false), "");

  EXPECT_TRUE(in->seekToStart());
  char buffer[64];
  // `readFully` returns how many bytes it got and stops at the end of the file: 10 of the 64
  // asked.
  EXPECT_EQ(in->readFully(buffer, sizeof buffer), 10u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_TRUE(in->seekTo(7));
  EXPECT_EQ(in->readFully(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "78");
  EXPECT_TRUE(in->close());
  // After close, the position reads 0.
  EXPECT_EQ(in->getPosition(), 0);
}

// Every operation on a stream without an open file fails harmlessly.
void expectClosedOutput(FileOutputStream& out) {
  // `written` starts at 77 so the test shows the failing call sets it to 0 itself. A null count
  // with zero length must fail too.
  std::size_t written = 77;
  EXPECT_FALSE(out.isOpen());
  EXPECT_FALSE(out.write("x", 1, &written));
  EXPECT_EQ(written, 0u);
  EXPECT_FALSE(out.write("", 0, nullptr));
  EXPECT_FALSE(out.flush());
  EXPECT_FALSE(out.setEnd());
  EXPECT_FALSE(out.seekToStart());
  EXPECT_FALSE(out.seekToEnd());
  EXPECT_FALSE(out.seekTo(1));
  EXPECT_FALSE(out.seekForward(1));
  EXPECT_FALSE(out.seekBackward(0));
  EXPECT_EQ(out.getPosition(), 0);
}

void expectClosedInput(FileInputStream& in) {
  char byte = 0;
  std::size_t got = 77;
  EXPECT_FALSE(in.isOpen());
  EXPECT_FALSE(in.read(&byte, 1, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(in.readFully(&byte, 1), 0u);
  EXPECT_FALSE(in.seekToStart());
  EXPECT_FALSE(in.seekToEnd());
  EXPECT_FALSE(in.seekTo(1));
  EXPECT_FALSE(in.seekForward(1));
  EXPECT_FALSE(in.seekBackward(0));
  EXPECT_EQ(in.getPosition(), 0);
}

// Failed opens must leave a stream in the same state as one never opened. Closing a stream that is
// already closed returns true.
TEST_F(Streams, ClosedAndFailedStreamsReportFalse) {
  ASSERT_TRUE(writeRaw(temp.at("file"), "data"));
  ASSERT_EQ(::mkdir(temp.at("folder").c_str(), 0777), 0);
  // The pipe is a non-regular file that the input stream is expected to refuse.
  ASSERT_EQ(::mkfifo(temp.at("pipe").c_str(), 0666), 0);

  {
    SCOPED_TRACE("never opened");
    expectClosedOutput(*obtainOwned<FileOutputStream>());
    expectClosedInput(*obtainOwned<FileInputStream>());
  }
  for (const char* name : {"folder", "file/below", "missing/below", ""}) {
    SCOPED_TRACE(std::string("output on ") + name);
    auto out = obtainOwned<FileOutputStream>();
    // An empty name stands for an empty path, not for the temp folder itself.
    EXPECT_FALSE(out->open(*name ? temp.at16(name) : u"", false));
    expectClosedOutput(*out);
  }
  for (const char* name : {"folder", "missing", "pipe", ""}) {
    SCOPED_TRACE(std::string("input on ") + name);
    auto in = obtainOwned<FileInputStream>();
    EXPECT_FALSE(in->open(*name ? temp.at16(name) : u""));
    expectClosedInput(*in);
  }
  {
    SCOPED_TRACE("after close");
    auto out = obtainOwned<FileOutputStream>();
    ASSERT_TRUE(out->open(temp.at16("out"), false));
    EXPECT_TRUE(out->close());
    expectClosedOutput(*out);
    EXPECT_TRUE(out->close());
    auto in = obtainOwned<FileInputStream>();
    ASSERT_TRUE(in->open(temp.at16("file")));
    EXPECT_TRUE(in->close());
    expectClosedInput(*in);
  }
}

// A reopen that fails still closes the earlier file first, storing its pending "kept", and leaves
// the stream closed.
TEST_F(Streams, OpeningAgainClosesThePreviousFileWithItsPendingBytes) {
  auto out = obtainOwned<FileOutputStream>();
  ASSERT_TRUE(out->open(temp.at16("first"), false));
  ASSERT_TRUE(writeText(*out, "kept"));
  EXPECT_FALSE(out->open(temp.at16("no/such/folder"), false));
  EXPECT_EQ(readRaw(temp.at("first")), "kept");
  expectClosedOutput(*out);

  ASSERT_TRUE(writeRaw(temp.at("a"), "AAA"));
  ASSERT_TRUE(writeRaw(temp.at("b"), "B"));
  auto in = obtainOwned<FileInputStream>();
  ASSERT_TRUE(in->open(temp.at16("a")));
  EXPECT_TRUE(in->seekTo(2));
  // Reopening the input stream on another file starts again at position 0, not at the earlier 2.
  ASSERT_TRUE(in->open(temp.at16("b")));
  EXPECT_EQ(in->getPosition(), 0);
  char byte = 0;
  EXPECT_EQ(in->readFully(&byte, 1), 1u);
  EXPECT_EQ(byte, 'B');
}

TEST_F(Streams, RecyclingAnOpenOutputStreamStoresItsPendingBytes) {
  // Taken from `obtain` directly, not through `obtainOwned`, so the test itself controls when
  // `recycle` runs.
  FileOutputStream* out = FileOutputStream::obtain();
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(out->open(temp.at16("recycled"), false));
  ASSERT_TRUE(writeText(*out, "abc"));
  // Recycling while open stores the three pending bytes in the file.
  out->recycle();
  EXPECT_EQ(readRaw(temp.at("recycled")), "abc");

  // A stream obtained after the recycle starts closed, with a system-write count of 0.
  auto again = obtainOwned<FileOutputStream>();
  expectClosedOutput(*again);
  EXPECT_EQ(again->getSystemWriteCount(), 0u);
}

// Writes to /dev/full fail because the device reports no space. Opening it succeeds.
TEST_F(Streams, FailedFileWriteClosesTheStreamAndIsReportedByClose) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this system";
  const std::string block(BLOCK - 1, 'x');
  auto out = obtainOwned<FileOutputStream>();
  ASSERT_TRUE(out->open(u"/dev/full", false));
  ASSERT_TRUE(writeText(*out, block));  // still in the buffer
  std::size_t written = 77;
  // BLOCK-1 bytes are buffered, so two more fill the buffer and force a system write. The device
  // refuses that write, the call reports 0 bytes written, and the stream closes.
  EXPECT_FALSE(out->write("yz", 2, &written));  // fills the buffer: the device is full
  EXPECT_EQ(written, 0u);
  expectClosedOutput(*out);
  EXPECT_FALSE(out->close());
  // The first `close` reports the earlier write failure. The second finds nothing left to report.
  EXPECT_TRUE(out->close());  // the failure was reported once

  ASSERT_TRUE(out->open(u"/dev/full", false));
  ASSERT_TRUE(writeText(*out, "pending"));
  // A failing `flush` also closes the stream, and the next `close` reports the failure.
  EXPECT_FALSE(out->flush());
  EXPECT_FALSE(out->isOpen());
  EXPECT_FALSE(out->close());

  ASSERT_TRUE(out->open(u"/dev/full", false));
  ASSERT_TRUE(writeText(*out, "pending"));
  // A `close` that must store pending bytes reports the failed write.
  EXPECT_FALSE(out->close());
}

// Until `commit`, the folder lists nothing, even after one block has reached the disk. `commit`
// closes the stream and names the file with all its bytes.
TEST_F(Streams, NewFilesAppearWholeOnlyWhenCommitted) {
  auto path = obtainOwned<PathWin>();
  path->setPathUtf8(temp.at("new.bin"));
  auto out = obtainOwned<FileOutputStream>();
  ASSERT_TRUE(out->openNew(*path));
  const std::string bytes = pattern(BLOCK + 10);
  ASSERT_TRUE(writeText(*out, bytes));  // one block has gone to the disk
  // Until the commit nothing is named after the target, and nothing else
  // shows in the folder.
  EXPECT_EQ(sizeOnDisk(temp.at("new.bin")), -1);
  EXPECT_EQ(listFolder(temp.path()), std::vector<std::string>{});
  EXPECT_TRUE(out->commit());
  EXPECT_FALSE(out->isOpen());
  EXPECT_EQ(readRaw(temp.at("new.bin")), bytes);

  // Closed without a commit: dropped.
  path->setPathUtf8(temp.at("dropped.bin"));
  ASSERT_TRUE(out->openNew(*path));
  ASSERT_TRUE(writeText(*out, bytes));
  // Closing without `commit` returns false and leaves only the committed file in the folder.
  EXPECT_FALSE(out->close());
  EXPECT_EQ(listFolder(temp.path()), std::vector<std::string>{"new.bin"});

  // A folder that does not exist takes no new file.
  path->setPathUtf8(temp.at("missing/x.bin"));
  EXPECT_FALSE(out->openNew(*path));
  EXPECT_FALSE(out->isOpen());
}

// `commit` fails when the target already exists. The old content stays, and no partial file is
// left beside it.
TEST_F(Streams, ACommitNeverReplacesAFile) {
  ASSERT_TRUE(writeRaw(temp.at("taken.bin"), "old"));
  auto path = obtainOwned<PathWin>();
  path->setPathUtf8(temp.at("taken.bin"));
  auto out = obtainOwned<FileOutputStream>();
  ASSERT_TRUE(out->openNew(*path));
  ASSERT_TRUE(writeText(*out, "new"));
  EXPECT_FALSE(out->commit());
  EXPECT_FALSE(out->isOpen());
  EXPECT_EQ(readRaw(temp.at("taken.bin")), "old");
  EXPECT_EQ(listFolder(temp.path()), std::vector<std::string>{"taken.bin"});
}

// The child limits its file size to `BLOCK`. The first block fits exactly, and the next system
// write goes past the limit. SIGXFSZ is ignored, so that write fails with an error instead of
// killing the process.
TEST_F(Streams, AFailedWriteLeavesNoNewFile) {
  // A file system that runs out of room is stood in for by a size limit
  // on the process: the write past it fails.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{BLOCK, BLOCK};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    auto path = obtainOwned<PathWin>();
    path->setPathUtf8(temp.at("full.bin"));
    FileOutputStream out;
    // Exit codes: 2 if `openNew` fails, 0 if both the write and the commit fail, 1 otherwise.
    // `_exit` skips destructors and exit handlers, so the child's copy of the fixture is not torn
    // down.
    if (!out.openNew(*path)) ::_exit(2);
    const std::string bytes = pattern(3 * BLOCK);
    const bool wrote = writeText(out, bytes);
    const bool committed = out.commit();
    ::_exit(!wrote && !committed ? 0 : 1);
  }
  int status = 0;
  // The parent waits for the child, then requires exit code 0 and an empty folder.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(listFolder(temp.path()), std::vector<std::string>{});
}

// SIGKILL stops the child mid-file with no chance to clean up. The folder must still be empty, so
// an uncommitted file is never visible under any name.
TEST_F(Streams, AKilledWriterLeavesNoFile) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto path = obtainOwned<PathWin>();
    path->setPathUtf8(temp.at("killed.bin"));
    FileOutputStream out;
    if (out.openNew(*path)) {
      const std::string bytes = pattern(3 * BLOCK);
      writeText(out, bytes);
    }
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(listFolder(temp.path()), std::vector<std::string>{});
}

}  // namespace
