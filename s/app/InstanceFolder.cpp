#include "s/app/InstanceFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace s::app::win {

InstancePlaces InstancePlaces::fromEnvironment() {
  InstancePlaces places;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) places.runtimeDir = runtime;
  return places;
}

std::optional<InstanceFolder> openInstanceFolder(const InstancePlaces& places, std::string& error) {
  std::string path;
  // A runtime folder given as a relative path is not one (the base directory
  // rules ask for it to be ignored).
  if (!places.runtimeDir.empty() && places.runtimeDir.front() == '/') {
    path = places.runtimeDir + "/" + INSTANCE_FOLDER_NAME;
  } else {
    path = places.fallbackRoot + "/" + INSTANCE_FOLDER_NAME + "-" + std::to_string(::geteuid());
  }
  const bool made = ::mkdir(path.c_str(), 0700) == 0;
  if (!made && errno != EEXIST) {
    error = "cannot make " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // O_NOFOLLOW refuses a link put in the folder's place; the checks below run
  // on the folder that was opened, not on whatever the name points to later.
  UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.valid()) {
    error = path + " is not a folder of its own: " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(dir.get(), &info) != 0) {
    error = "cannot look at " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (info.st_uid != ::geteuid()) {
    error = path + " belongs to another user";
    return std::nullopt;
  }
  // A folder just made may have lost bits to the umask; it is ours, so set it.
  if (made && (info.st_mode & 07777) != 0700 && ::fchmod(dir.get(), 0700) == 0) {
    info.st_mode = (info.st_mode & ~07777) | 0700;
  }
  if ((info.st_mode & 07777) != 0700) {
    error = path + " is open to other users (its mode is not 0700)";
    return std::nullopt;
  }
  return InstanceFolder{std::move(path), std::move(dir)};
}

}  // namespace s::app::win
