/*
 * Sorts the paths of a drop into local files and folders and turns the counts into the status-bar
 * note about what was left out. sortDrop fills a DropSorting, and dropNote reads only that result
 * and the localized texts.
 */
#include "s/gui/dialogs/dragndrop/DropSorting.h"

#include <sys/stat.h>

#include "s/gui/dialogs/dragndrop/PackText.h"
#include "s/str/Utf.h"

namespace s::gui::dialogs::dragndrop {

namespace {

constexpr std::u16string_view NOTHING_TO_CONVERT =
    u"Nothing to convert: drop image files from this computer.";
constexpr std::u16string_view FOLDERS_NOT_CONVERTED =
    u"Folders are not converted: drop the image files inside them.";
constexpr std::u16string_view ITEMS_LEFT_OUT =
    u"Left out %1 of the dropped items: only image files are converted.";

// A path that stat cannot read counts as no folder, so it is kept as a file.
bool isFolder(std::u16string_view path) {
  struct stat info {};
  return ::stat(str::utf16ToNative(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DropSorting sortDrop(const std::vector<std::u16string>& paths, std::int32_t otherEntries,
                     const std::function<bool(std::u16string_view)>& takes) {
  DropSorting drop;
  drop.others = otherEntries;
  for (const std::u16string& path : paths) {
    if (isFolder(path)) {
      ++drop.folders;
      continue;
    }
    drop.files.push_back(path);
    // A null `takes` counts every non-folder as workable.
    if (!takes || takes(path)) ++drop.workable;
  }
  return drop;
}

std::u16string dropNote(const DropSorting& drop, lang::Localizer* texts) {
  // Folders, other entries and queued files the work does not take all count. Example: 3 files
  // with 2 workable, 1 folder and 0 others leaves 2 out.
  const auto leftOut =
      static_cast<std::int32_t>(drop.files.size()) - drop.workable + drop.folders + drop.others;
  if (leftOut == 0) return {};
  if (drop.workable == 0) {
    // The folder text is used only when folders alone were dropped. Any file or other entry falls
    // through to the general text.
    if (drop.folders > 0 && drop.others == 0 && drop.files.empty()) {
      return std::u16string(packTextOr(texts, TEXT_FOLDERS_NOT_CONVERTED, FOLDERS_NOT_CONVERTED));
    }
    return std::u16string(packTextOr(texts, TEXT_NOTHING_TO_CONVERT, NOTHING_TO_CONVERT));
  }
  std::u16string note(packTextOr(texts, TEXT_ITEMS_LEFT_OUT, ITEMS_LEFT_OUT));
  const std::size_t at = note.find(u"%1");
  const std::u16string count = str::nativeToUtf16(std::to_string(leftOut));
  // A localized text without "%1" still shows the count, appended as " (n)".
  if (at != std::u16string::npos) {
    note.replace(at, 2, count);
  } else {
    note += u" (" + count + u")";
  }
  return note;
}

}  // namespace s::gui::dialogs::dragndrop
