#include "s/image/gui/dialogs/tintery/VariantFolder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "s/file/win/NativeFiles.h"
#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "s/str/Utf.h"

namespace s::image::gui::dialogs::tintery {

namespace {

// Marks the hidden folders of runs in progress: ".<wanted>.tintery-<pid>-<n>".
constexpr char HIDDEN_MARK[] = ".tintery-";

std::atomic<unsigned> hiddenCounter{0};

std::string numbered(const std::string& wanted, long n) {
  if (n == 0) return wanted;
  std::string name = wanted;
  name.append(" (").append(std::to_string(n)).push_back(')');
  return name;
}

// `name` in the folder `parent`.
std::string join(const std::string& parent, const std::string& name) {
  std::string path = parent;
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

bool occupied(int parent, const std::string& name) {
  struct stat info;
  return ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

bool sameObject(int parent, const std::string& name, int folder) {
  struct stat named;
  struct stat open;
  return ::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(folder, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Calls `visit` with the name of every entry of the open folder `folder`
// except "." and "..".
template <typename Visit>
void forEachEntry(int folder, Visit visit) {
  const int copy = ::dup(folder);
  if (copy < 0) return;
  DIR* listing = ::fdopendir(copy);
  if (listing == nullptr) {
    ::close(copy);
    return;
  }
  ::rewinddir(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") visit(name);
  }
  ::closedir(listing);
}

// Removes the files in the open folder `folder` (a variant folder holds no
// folders of its own).
void removeFiles(int folder) {
  forEachEntry(folder, [folder](const std::string& name) { ::unlinkat(folder, name.c_str(), 0); });
}

// The process id in a name ending "<mark><pid>-<n><end>"; 0 when the name
// does not end that way.
pid_t ownerOf(const std::string& name, const std::string& mark, const std::string& end) {
  if (name.size() < mark.size() + end.size() + 3 || !name.ends_with(end)) return 0;
  const std::size_t at = name.rfind(mark, name.size() - end.size() - 1);
  if (at == std::string::npos) return 0;
  const char* digits = name.c_str() + at + mark.size();
  char* stop = nullptr;
  const long pid = std::strtol(digits, &stop, 10);
  if (stop == digits || *stop != '-' || pid <= 0 || pid > INT_MAX) return 0;
  return static_cast<pid_t>(pid);
}

// A process that no longer exists; one that exists under another user
// counts as alive.
bool hasEnded(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes what runs that were killed left in `parent`: hidden variant
// folders and, where new files are hidden ".part" files instead of unnamed
// ones, such files in the variant folders. Once per parent folder and
// process, so that a folder of many pictures is listed once per run.
void removeLeftovers(int parent, const std::string& parentPath) {
  static std::mutex cleanedLock;
  static std::set<std::string> cleaned;
  {
    std::lock_guard<std::mutex> lock(cleanedLock);
    if (!cleaned.insert(parentPath).second) return;
  }
  const bool partFiles = ::access("/proc/self/fd", X_OK) != 0;
  forEachEntry(parent, [&](const std::string& name) {
    const bool hidden = name.front() == '.' && name.find(HIDDEN_MARK) != std::string::npos;
    const bool variantFolder = partFiles && isVariantFolderName(str::nativeToUtf16(name));
    if (!hidden && !variantFolder) return;
    if (hidden) {
      const pid_t owner = ownerOf(name, HIDDEN_MARK, "");
      if (owner == 0 || !hasEnded(owner)) return;
    }
    const int folder =
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    if (hidden) {
      removeFiles(folder);
      if (sameObject(parent, name, folder)) ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
    } else {
      forEachEntry(folder, [folder](const std::string& file) {
        const pid_t owner = ownerOf(file, ".", ".part");
        if (file.front() == '.' && owner != 0 && hasEnded(owner)) {
          ::unlinkat(folder, file.c_str(), 0);
        }
      });
    }
    ::close(folder);
  });
}

// Creates `path` and its missing parents.
bool createFolders(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT) return false;
  const std::string parent = file::win::folderOf(path);
  if (parent == path || !createFolders(parent)) return false;
  return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace

VariantFolder::~VariantFolder() {
  discard();
  if (folder_ >= 0) ::close(folder_);
  if (parent_ >= 0) ::close(parent_);
}

bool VariantFolder::create(const std::string& parent, const std::string& wanted) {
  if (wanted.empty() || wanted.find('/') != std::string::npos) {
    errno = EINVAL;
    return false;
  }
  if (wanted.size() > NAME_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (!createFolders(parent)) return false;
  parent_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_ < 0) return false;
  parentPath_ = parent;
  wanted_ = wanted;
  removeLeftovers(parent_, parentPath_);

  // The hidden name keeps as much of the wanted one as fits, for people who
  // look into the folder meanwhile.
  const std::string suffix = std::string(HIDDEN_MARK) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string number = std::to_string(hiddenCounter.fetch_add(1));
    const std::size_t room = NAME_MAX - 1 - suffix.size() - number.size();
    hidden_.assign(1, '.').append(wanted, 0, room).append(suffix).append(number);
    if (::mkdirat(parent_, hidden_.c_str(), 0777) == 0) break;
    if (errno != EEXIST) {
      hidden_.clear();
      return false;
    }
    hidden_.clear();
  }
  if (hidden_.empty()) return false;
  folder_ = ::openat(parent_, hidden_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder_ < 0) {
    const int error = errno;
    ::unlinkat(parent_, hidden_.c_str(), AT_REMOVEDIR);
    hidden_.clear();
    errno = error;
    return false;
  }
  expected_ = firstFreePath(parentPath_, wanted_);
  return true;
}

bool VariantFolder::publish() {
  std::lock_guard<std::mutex> lock(lock_);
  if (!published_.empty()) return true;
  if (folder_ < 0 || publishError_ != 0) {
    errno = folder_ < 0 ? EBADF : publishError_;
    return false;
  }
  // The hidden name must still be the folder the variants went into.
  if (!sameObject(parent_, hidden_, folder_)) {
    publishError_ = errno = EEXIST;
    return false;
  }
  for (long n = 0; n < LONG_MAX; ++n) {
    const std::string name = numbered(wanted_, n);
    if (name.size() > NAME_MAX) {
      publishError_ = errno = ENAMETOOLONG;
      return false;
    }
    if (::renameat2(parent_, hidden_.c_str(), parent_, name.c_str(), RENAME_NOREPLACE) == 0) {
      published_ = join(parentPath_, name);
      break;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) {
      publishError_ = errno;
      return false;
    }
    // The file system cannot refuse to replace: take the name with a folder
    // of our own first, then put ours in its place (renaming over an empty
    // folder replaces it). Someone who filled it meanwhile keeps it.
    if (::mkdirat(parent_, name.c_str(), 0777) != 0) {
      if (errno == EEXIST) continue;
      publishError_ = errno;
      return false;
    }
    if (::renameat(parent_, hidden_.c_str(), parent_, name.c_str()) == 0) {
      published_ = join(parentPath_, name);
      break;
    }
    if (errno == ENOTEMPTY || errno == EEXIST) continue;
    publishError_ = errno;
    ::unlinkat(parent_, name.c_str(), AT_REMOVEDIR);
    return false;
  }
  // The new name is durable with the parent folder.
  ::fsync(parent_);
  return true;
}

bool VariantFolder::isPublished() const {
  std::lock_guard<std::mutex> lock(lock_);
  return !published_.empty();
}

std::string VariantFolder::path() const {
  std::lock_guard<std::mutex> lock(lock_);
  return published_.empty() ? expected_ : published_;
}

std::string VariantFolder::firstFreePath(const std::string& parent, const std::string& wanted) {
  const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string name = wanted;
  for (long n = 1; folder >= 0 && occupied(folder, name) && n < LONG_MAX; ++n)
    name = numbered(wanted, n);
  if (folder >= 0) ::close(folder);
  return join(parent, name);
}

void VariantFolder::discard() {
  std::lock_guard<std::mutex> lock(lock_);
  if (folder_ < 0 || !published_.empty() || hidden_.empty()) return;
  removeFiles(folder_);
  if (sameObject(parent_, hidden_, folder_)) ::unlinkat(parent_, hidden_.c_str(), AT_REMOVEDIR);
  hidden_.clear();
}

}  // namespace s::image::gui::dialogs::tintery
