#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace s::lang {
class Localizer;
}

namespace s::gui::dialogs::dragndrop {

// What a drop brought, sorted for the run and for the note the status bar
// shows about what was left out.
struct DropSorting {
  // Local paths that are not folders, in drop order: the batch to queue
  // (files the work does not take are queued too, and skipped by it).
  std::vector<std::u16string> files;
  // Of those, how many the work takes.
  std::int32_t workable = 0;
  std::int32_t folders = 0;
  // Entries that name no file of this computer (web addresses, trash:,
  // recent: and other locations).
  std::int32_t others = 0;
};

// Texts of the notes.
inline constexpr std::int32_t TEXT_NOTHING_TO_CONVERT = 609480;
inline constexpr std::int32_t TEXT_FOLDERS_NOT_CONVERTED = 609481;
inline constexpr std::int32_t TEXT_ITEMS_LEFT_OUT = 609482;

// Sorts the local paths of a drop and counts the other entries; `takes`
// tells whether the work takes a file (null: every file).
DropSorting sortDrop(const std::vector<std::u16string>& paths, std::int32_t otherEntries,
                     const std::function<bool(std::u16string_view)>& takes);

// The note about a drop: empty when everything dropped is worked on;
// otherwise that nothing could be, that folders are not, or how many items
// were left out ("%1" in the text). English when the texts have none.
std::u16string dropNote(const DropSorting& drop, lang::Localizer* texts);

}  // namespace s::gui::dialogs::dragndrop
