/*
 * Buffers writes to a native file and sends them to it in whole-buffer system writes, and creates
 * new files that receive their name only at commit. Every open path first closes the current file,
 * then passes the fresh descriptor to adopt, which allocates the buffer. write fills the buffer
 * and drains it through writeBuffer each time it fills, and flush, setEnd, moveTo and close drain
 * it too. A failed drain goes through fail, which releases the file and marks the stream failed so
 * the next close reports it. For openNew and openNewIn, openNewAt creates an unnamed or hidden
 * temporary file; commit syncs its data and then links or renames it under the target, and release
 * removes whatever was never named.
 */
#include "s/file/win/FileOutputStream.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "s/file/IPath.h"
#include "s/file/win/NativeFiles.h"
#include "s/str/Utf.h"

namespace s::file::win {

// Returns the stream to its unused state: close drains and releases any open file and resets the
// failure flag, then the write count and error number are zeroed.
void FileOutputStream::clear() {
  close();
  systemWrites_ = 0;
  error_ = 0;
  error_ = 0;
}

bool FileOutputStream::open(std::u16string_view path, bool append) {
  // A path holding a NUL cannot reach the system intact, so it is refused, after closing any open
  // file as every other open does.
  if (path.find(u'\0') != std::u16string_view::npos) {
    close();
    return false;
  }
  return openNative(str::utf16ToNative(path), append);
}

bool FileOutputStream::open(const IPath& path, bool append) {
  return openNative(path.getNativePath(), append);
}

bool FileOutputStream::openNative(const std::string& native, bool append) {
  close();
  systemWrites_ = 0;
  error_ = 0;
  if (native.empty()) return false;
  // Read-write, created with 0666 as narrowed by the process umask; without append the existing
  // contents are truncated on open. There is no O_APPEND, so moveTo can still place writes
  // anywhere.
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | (append ? 0 : O_TRUNC);
  int fd;
  do {
    fd = ::open(native.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  std::int64_t position = 0;
  // In append mode the position starts at the current end, so getPosition matches where the first
  // write lands.
  if (append) {
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0) {
      ::close(fd);
      return false;
    }
    position = end;
  }
  return adopt(fd, position);
}

bool FileOutputStream::adopt(int fd, std::int64_t position) {
  // A failed nothrow allocation of the 65536-byte buffer closes the descriptor it was given and
  // reports false; on success the stream owns fd.
  buffer_.reset(new (std::nothrow) std::uint8_t[BUFFER_SIZE]);
  if (buffer_ == nullptr) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  pending_ = 0;
  position_ = position;
  return true;
}

namespace {

// An unnamed file can only be given a name through /proc.
bool canNameUnnamedFiles() {
  // Checked once per process and kept in the function-local static; X_OK on a directory means it
  // may be searched.
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// Numbers the temporary names of one process.
std::atomic<unsigned> temporaryCounter{0};

int openExclusive(int folder, const std::string& path) {
  int fd;
  do {
    // O_EXCL makes the open fail with EEXIST when the name exists, which is how openNewAt tells a
    // clash from other errors.
    fd = ::openat(folder, path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

bool FileOutputStream::openNew(const IPath& target) {
  close();
  systemWrites_ = 0;
  error_ = 0;
  const std::string& native = target.getNativePath();
  // A path ending in "/" names a folder, not a file; the file is created in the path's folder,
  // relative to the current folder.
  if (native.empty() || native.back() == '/') {
    error_ = ENOENT;
    return false;
  }
  return openNewAt(AT_FDCWD, folderOf(native), native);
}

bool FileOutputStream::openNewIn(int folder, const std::string& name) {
  close();
  systemWrites_ = 0;
  error_ = 0;
  // The name must be one component so that it stays inside folder; it is created in that folder
  // itself (".").
  if (folder < 0 || name.empty() || name.find('/') != std::string::npos) {
    error_ = EINVAL;
    return false;
  }
  return openNewAt(folder, ".", name);
}

bool FileOutputStream::openNewAt(int folder, const std::string& where, const std::string& target) {
  int fd = -1;
  // O_TMPFILE creates a nameless file in the folder `where`; it is tried only when /proc exists to
  // link it later, and any failure falls through to a hidden name.
  if (canNameUnnamedFiles()) {
    do {
      fd = ::openat(folder, where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
  }
  std::string temporary;
  if (fd < 0) {
    // No unnamed files here: a hidden name beside the target instead.
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Relative to the current folder the hidden name sits in `where`; relative to an open folder
    // it sits in that folder. Example: target "/d/a.txt", where "/d", pid 42 and counter 7 give
    // "/d/.a.txt.42-7.part".
    const std::string prefix = folder == AT_FDCWD ? where + "/." : std::string(".");
    // At most 100 names are tried; only EEXIST moves on to the next counter value, any other error
    // ends the search and is reported.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temporary = prefix + name + "." + std::to_string(::getpid()) + "-" +
                  std::to_string(temporaryCounter.fetch_add(1)) + ".part";
      fd = openExclusive(folder, temporary);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      error_ = errno;
      return false;
    }
  }
  // adopt has already closed fd on failure; a named temporary must still be removed from the
  // folder.
  if (!adopt(fd, 0)) {
    if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
    error_ = ENOMEM;
    return false;
  }
  // These fields mark the stream as awaiting commit; temporaryName_ stays empty for an unnamed
  // file.
  folder_ = folder;
  newTarget_ = target;
  temporaryName_ = std::move(temporary);
  return true;
}

bool FileOutputStream::commit() {
  // A stream not opened by openNew has nothing to name, so commit is just close.
  if (newTarget_.empty()) return close();
  if (fd_ < 0) {
    close();
    return false;
  }
  bool named = false;
  // The data reaches the disk before the name does, so that a power cut
  // never leaves a named but empty or partial file.
  if (writeBuffer() && (::fdatasync(fd_) == 0 || errno == EINVAL)) {
    if (temporaryName_.empty()) {
      // An unnamed file is reached through its /proc entry; AT_SYMLINK_FOLLOW makes linkat link
      // the file that entry points to rather than the entry itself.
      char procPath[64];
      std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd_);
      // Linking never replaces: it fails when the name is taken.
      named = ::linkat(AT_FDCWD, procPath, folder_, newTarget_.c_str(), AT_SYMLINK_FOLLOW) == 0;
    } else {
      // Renamed without replacing; clearing the temporary name afterwards keeps release from
      // unlinking the now named file.
      named = renameWithoutReplacingAt(folder_, temporaryName_, folder_, newTarget_);
      if (named) temporaryName_.clear();
    }
  }
  // errno is saved because release makes system calls of its own; it is restored so the caller
  // sees the cause of the commit's failure.
  const int error = errno;
  if (!named) error_ = error;
  // Clearing the target marks the file committed for release; when naming failed, release drops
  // the file and returns false.
  if (named) newTarget_.clear();
  const bool closed = release();
  errno = error;
  return named && closed;
}

bool FileOutputStream::release() {
  bool clean = true;
  // Linux releases the descriptor even when close reports EINTR; never retry.
  if (::close(fd_) != 0 && errno != EINTR) clean = false;
  fd_ = -1;
  buffer_.reset();
  pending_ = 0;
  position_ = 0;
  // Removes a hidden temporary that was never renamed; an unnamed file vanishes by itself once its
  // descriptor is closed.
  if (!temporaryName_.empty()) ::unlinkat(folder_, temporaryName_.c_str(), 0);
  // A new file not committed is gone now: it was never named.
  const bool committed = newTarget_.empty();
  newTarget_.clear();
  temporaryName_.clear();
  folder_ = AT_FDCWD;
  // False when close failed or when a new file was dropped without commit.
  return clean && committed;
}

bool FileOutputStream::writeBuffer() {
  std::size_t done = 0;
  // Sends only the pending bytes and leaves pending_ at 0 on success; every call to write counts
  // in systemWrites_, interrupted retries included.
  while (done < pending_) {
    const ssize_t count = ::write(fd_, buffer_.get() + done, pending_ - done);
    ++systemWrites_;
    if (count < 0 && errno == EINTR) continue;
    // No progress without an error would loop forever: treat it as one.
    if (count <= 0) {
      error_ = count < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  pending_ = 0;
  return true;
}

void FileOutputStream::fail() {
  // release discards the pending bytes and any new file not committed; failed_ outlives it until
  // close reports it.
  release();
  failed_ = true;
}

bool FileOutputStream::write(const void* bytes, std::size_t count, std::size_t* written) {
  if (written != nullptr) *written = 0;
  if (fd_ < 0) return false;
  if (count == 0) return true;
  if (bytes == nullptr ||
      count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - position_)) {
    return false;
  }
  const auto* source = static_cast<const std::uint8_t*>(bytes);
  std::size_t taken = 0;
  while (taken < count) {
    // Each round copies what fits: with pending_ 65000 and count 1000, 536 bytes fill the buffer
    // and are drained, then the other 464 stay pending.
    const std::size_t chunk = std::min(count - taken, BUFFER_SIZE - pending_);
    std::memcpy(buffer_.get() + pending_, source + taken, chunk);
    pending_ += chunk;
    if (pending_ == BUFFER_SIZE && !writeBuffer()) {
      fail();
      // taken leaves out the chunk whose drain failed; every chunk before it had already been
      // drained to the file.
      if (written != nullptr) *written = taken;
      return false;
    }
    taken += chunk;
    // position_ advances by copied bytes, drained or not, so it is the position the file will have
    // once the pending bytes are written.
    position_ += static_cast<std::int64_t>(chunk);
  }
  if (written != nullptr) *written = taken;
  return true;
}

bool FileOutputStream::flush() {
  if (fd_ < 0) return false;
  if (!writeBuffer()) {
    fail();
    return false;
  }
  // Files that cannot be synchronised (devices, pipes) have nothing to wait for.
  return ::fdatasync(fd_) == 0 || errno == EINVAL;
}

bool FileOutputStream::setEnd() {
  if (fd_ < 0) return false;
  if (!writeBuffer()) {
    fail();
    return false;
  }
  int result;
  do {
    // ftruncate uses position_ after the drain, so the file ends right after the last byte written
    // there, cutting or zero-extending it.
    result = ::ftruncate(fd_, static_cast<off_t>(position_));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool FileOutputStream::moveTo(std::int64_t offset, int whence) {
  if (fd_ < 0) return false;
  // The drain must precede lseek: the pending bytes belong at the old file position.
  if (!writeBuffer()) {
    fail();
    return false;
  }
  const off_t where = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (where < 0) return false;
  position_ = where;
  return true;
}

bool FileOutputStream::seekToEnd() {
  return moveTo(0, SEEK_END);
}

bool FileOutputStream::seekTo(std::int64_t position) {
  if (fd_ < 0 || position < 0) return false;
  // No drain or system call when already there, since position_ already counts the pending bytes.
  if (position == position_) return true;
  return moveTo(position, SEEK_SET);
}

bool FileOutputStream::close() {
  // Already closed: reports a failure left by fail and clears it, so it is reported once.
  if (fd_ < 0) {
    const bool clean = !failed_;
    failed_ = false;
    return clean;
  }
  // A new file closed without commit is dropped: its bytes need not be
  // written.
  const bool written = !newTarget_.empty() || writeBuffer();
  const bool released = release();
  failed_ = false;
  return written && released;
}

}  // namespace s::file::win
