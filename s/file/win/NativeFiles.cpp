/*
 * Native helpers for naming files: a rename that refuses an existing target, making a folder's
 * entries durable, and taking the folder part of a path. renameWithoutReplacingAt prefers
 * renameat2 with RENAME_NOREPLACE and, where the flag is rejected, checks the target with fstatat
 * before a plain renameat.
 */
#include "s/file/win/NativeFiles.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace s::file::win {

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  return renameWithoutReplacingAt(AT_FDCWD, from, AT_FDCWD, to);
}

bool renameWithoutReplacingAt(int fromFolder, const std::string& from, int toFolder,
                              const std::string& to) {
  if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // Only EINVAL and ENOSYS mean the flag is unsupported; any other error, EEXIST included, is
  // final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse to replace; check first instead.
  struct stat info;
  if (::fstatat(toFolder, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  // A fstatat failure other than ENOENT ends with false and that errno.
  return errno == ENOENT && ::renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0;
}

bool syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

std::string folderOf(const std::string& native) {
  // Example: "/a/b.txt" gives "/a", "b.txt" gives "." and "/b.txt" gives "/".
  const std::size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return native.substr(0, slash);
}

}  // namespace s::file::win
