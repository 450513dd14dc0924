#pragma once

#include <optional>
#include <string>

#include "s/app/UniqueFd.h"

namespace s::app::win {

// Where the lock files and sockets of one user's running copies live.
struct InstancePlaces {
  // The user's runtime folder ($XDG_RUNTIME_DIR); empty or relative when there
  // is none, and then the fallback is used.
  std::string runtimeDir;
  // The shared folder under which the fallback folder is made.
  std::string fallbackRoot = "/tmp";

  // From the environment: $XDG_RUNTIME_DIR and /tmp.
  static InstancePlaces fromEnvironment();
};

inline constexpr const char* INSTANCE_FOLDER_NAME = "kelto-tintery";

// The folder in use, kept open so that files are made relative to the folder
// that was checked.
struct InstanceFolder {
  std::string path;
  UniqueFd dir;
};

// Opens (making it when missing) <runtimeDir>/kelto-tintery, or, without a
// runtime folder, <fallbackRoot>/kelto-tintery-<uid>. The folder must be a
// real folder (not a link), owned by the effective user and open to nobody
// else (mode 0700); otherwise nothing is answered and `error` says why. Only
// then can nobody else place or swap the lock file and the socket in it.
std::optional<InstanceFolder> openInstanceFolder(const InstancePlaces& places, std::string& error);

}  // namespace s::app::win
