/*
 * Turns the FILE arguments into groups of files that share a destination folder. collectInputs
 * feeds each argument in order to one Walker, which appends to the caller's groups and problems
 * vectors. With --recursive, a folder argument is walked depth first: all of a folder's files come
 * before its subfolders, and each listing is sorted. addFile opens a new group only when the
 * destination differs from the last group's. The set of entered folders lives as long as the
 * Walker, so it spans every argument and a folder reached twice is walked once.
 */
#include "cli/Inputs.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

#include "s/file/win/PathWin.h"
#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "s/image/gui/dialogs/tintery/VariantJob.h"
#include "s/str/Utf.h"
#include "s/thread/Pool.h"

namespace tintery::cli {

namespace tintery_ns = s::image::gui::dialogs::tintery;

namespace {

// A slash is added only between a non-empty folder and the name: ("a", "b") and ("a/", "b") both
// give "a/b", and ("", "b") gives "b".
std::string join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

// The extension check the job makes, so that the walk picks what the job
// would accept.
bool isImageName(std::string_view name) {
  // A name that yields no path object counts as not an image.
  s::thread::Owned<s::file::win::PathWin> path =
      s::thread::own(s::file::win::PathWin::obtain(s::str::nativeToUtf16(name)));
  return path != nullptr && tintery_ns::hasSupportedExtension(*path);
}

class Walker {
 public:
  Walker(const Options& options, std::vector<InputGroup>& groups,
         std::vector<WalkProblem>& problems)
      : options_(options), groups_(groups), problems_(problems) {}

  // A FILE argument.
  void add(const std::string& argument) {
    struct stat info;
    // stat follows links, so a link to a folder given as an argument is walked; a failed stat, or
    // no --recursive, passes the argument on as a file for the job to judge.
    if (options_.recursive && ::stat(argument.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      walk(argument, "", info);
    } else {
      // Arguments that are not walked always go to --output-dir itself, or beside the file when it
      // is empty.
      addFile(options_.outputDir, argument);
    }
  }

 private:
  void addFile(const std::string& outputDir, std::string file) {
    // Only the last group is compared: files met as DIR, DIR, DIR/sub, DIR give three groups, not
    // two.
    if (groups_.empty() || groups_.back().outputDir != outputDir) {
      groups_.push_back(InputGroup{outputDir, {}});
    }
    groups_.back().files.push_back(std::move(file));
  }

  // `folder` lies at `relative` below the walked argument.
  void walk(const std::string& folder, const std::string& relative, const struct stat& info) {
    // The folder is marked before it is opened, so a folder that fails to open is also never tried
    // again.
    if (!entered_.insert({info.st_dev, info.st_ino}).second) return;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
      problems_.push_back({folder, errno});
      return;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno, cleared here, tells them
    // apart.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    // Read before closedir, which may change errno; the names read so far are still used.
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) problems_.push_back({folder, readError});
    std::sort(names.begin(), names.end());

    // A file directly in the walked argument has an empty `relative` and goes into DIR itself;
    // with no --output-dir the destination stays empty (beside each file).
    const std::string outputDir = options_.outputDir.empty() || relative.empty()
                                      ? options_.outputDir
                                      : join(options_.outputDir, relative);
    std::vector<std::pair<std::string, struct stat>> subfolders;
    for (const std::string& name : names) {
      const std::string path = join(folder, name);
      struct stat entry;
      // lstat does not follow links, so a link is seen as a link here.
      if (::lstat(path.c_str(), &entry) != 0) continue;  // gone since it was listed
      if (S_ISDIR(entry.st_mode)) {
        // Skipping variant folders keeps a second run from converting the output of the first.
        if (!tintery_ns::isVariantFolderName(s::str::nativeToUtf16(name))) {
          subfolders.emplace_back(name, entry);
        }
        continue;
      }
      // A link to a folder is not followed; a link to anything else is
      // converted like the file it names.
      if (S_ISLNK(entry.st_mode) && (::stat(path.c_str(), &entry) != 0 || S_ISDIR(entry.st_mode))) {
        continue;
      }
      // Only regular files: a pipe or a device could block the run.
      if (S_ISREG(entry.st_mode) && isImageName(name)) addFile(outputDir, path);
    }
    // The lstat details passed down give the device and inode for the entered-folder check.
    for (const auto& [name, entry] : subfolders)
      walk(join(folder, name), relative.empty() ? name : join(relative, name), entry);
  }

  const Options& options_;
  std::vector<InputGroup>& groups_;
  std::vector<WalkProblem>& problems_;
  std::set<std::pair<dev_t, ino_t>> entered_;
};

}  // namespace

std::vector<InputGroup> collectInputs(const Options& options, std::vector<WalkProblem>& problems) {
  std::vector<InputGroup> groups;
  Walker walker(options, groups, problems);
  for (const std::string& argument : options.files)
    walker.add(argument);
  return groups;
}

}  // namespace tintery::cli
