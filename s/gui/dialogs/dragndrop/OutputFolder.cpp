/*
 * Decides from the file system whether new folders can be made in a folder, using stat, lstat and
 * access on the path in native form, and splits or quotes folder paths for messages.
 */
#include "s/gui/dialogs/dragndrop/OutputFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "s/str/Utf.h"

namespace s::gui::dialogs::dragndrop {

namespace {

bool isUsableFolder(const std::string& folder) {
  struct stat info {};
  // A stat failure, or a path that is no folder, is refused before access is asked.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return ::access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
}

bool exists(const std::string& path) {
  struct stat info {};
  // Uses lstat, so a dangling link still counts as existing and is then refused by the folder
  // test.
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::u16string folderHolding(std::u16string_view path) {
  // Trailing slashes go first but a lone "/" stays: "/a/b/" gives "/a", "/a" gives "/", and "name"
  // gives empty.
  while (path.size() > 1 && path.back() == u'/')
    path.remove_suffix(1);
  const std::size_t slash = path.rfind(u'/');
  if (slash == std::u16string_view::npos) return {};
  if (slash == 0) return u"/";
  return std::u16string(path.substr(0, slash));
}

bool canWriteInto(std::u16string_view folder) {
  if (folder.empty()) return false;
  const std::string native = str::utf16ToNative(folder);
  // A missing folder is accepted when its parent is usable; a path with no parent is refused.
  if (exists(native)) return isUsableFolder(native);
  const std::u16string parent = folderHolding(folder);
  return !parent.empty() && isUsableFolder(str::utf16ToNative(parent));
}

std::u16string folderMessage(std::u16string_view message, std::u16string_view folder) {
  std::u16string text(message);
  if (folder.empty()) return text;
  text += u"\r\n\"";
  text += folder;
  text += u'"';
  return text;
}

}  // namespace s::gui::dialogs::dragndrop
