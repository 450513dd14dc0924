#include "s/image/gui/dialogs/tintery/MemoryBudget.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace s::image::gui::dialogs::tintery {

namespace {

// "MemAvailable:" of /proc/meminfo, in bytes; -1 when not there.
std::int64_t machineAvailable() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::int64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes) {
    std::getline(meminfo, unit);
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  return -1;
}

std::int64_t readNumber(const std::string& path) {
  std::ifstream file(path);
  std::int64_t value = -1;
  if (!(file >> value)) return -1;
  return value;
}

// What is left under the memory limit of the process's control group
// (version 2); -1 when it has none or it cannot be read.
std::int64_t groupAvailable() {
  std::ifstream cgroup("/proc/self/cgroup");
  std::string line;
  while (std::getline(cgroup, line)) {
    if (line.rfind("0::", 0) != 0) continue;
    const std::string folder = "/sys/fs/cgroup" + line.substr(3);
    const std::int64_t limit = readNumber(folder + "/memory.max");  // "max" reads as -1
    const std::int64_t used = readNumber(folder + "/memory.current");
    if (limit < 0 || used < 0) return -1;
    return std::max<std::int64_t>(limit - used, 0);
  }
  return -1;
}

// What is left under the address-space limit; -1 when there is none.
std::int64_t addressSpaceAvailable() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0;
  if (!(statm >> pages)) return -1;
  const std::int64_t used = pages * ::sysconf(_SC_PAGESIZE);
  return std::max<std::int64_t>(static_cast<std::int64_t>(limit.rlim_cur) - used, 0);
}

}  // namespace

std::int64_t availableMemory() {
  std::int64_t available = -1;
  for (const std::int64_t bound : {machineAvailable(), groupAvailable(), addressSpaceAvailable()}) {
    if (bound >= 0) available = available < 0 ? bound : std::min(available, bound);
  }
  if (available < 0) return -1;
  // A margin for the encoders' own tables, the next file being read and the
  // rest of the system.
  constexpr std::int64_t MARGIN = 64LL << 20;
  return std::max<std::int64_t>(available - available / 8 - MARGIN, 0);
}

}  // namespace s::image::gui::dialogs::tintery
