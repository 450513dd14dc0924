/*
 * These helpers work on row indices only. Every search tries each row at most once, so it ends
 * even when no row can be chosen, and returns -1 then or when there are no rows.
 */
#include "s/gui/win/popup/ListNavigation.h"

#include <cwctype>

namespace s::gui::win::popup {

namespace {

char16_t folded(char16_t c) {
  // Case folds through the C library's wide lower-case mapping, one UTF-16 code unit at a time.
  return static_cast<char16_t>(std::towlower(static_cast<std::wint_t>(c)));
}

}  // namespace

std::int32_t stepSelectable(std::int32_t count, std::int32_t from, std::int32_t step,
                            const Selectable& selectable) {
  if (count <= 0) return -1;
  // Any negative step counts as -1 and any other value, zero included, as +1.
  step = step < 0 ? -1 : 1;
  std::int32_t index = from;
  // An out-of-range start sits just past the far end, so the first step lands on an end row: count
  // 5, from -1, step -1 gives index 0, then (0 - 1 + 5) % 5 = 4, the last row.
  if (index < 0 || index >= count) index = step > 0 ? count - 1 : 0;
  for (std::int32_t tried = 0; tried < count; ++tried) {
    // Adding count keeps the sum non-negative when stepping back from row 0.
    index = (index + step + count) % count;
    if (selectable(index)) return index;
  }
  return -1;
}

std::int32_t firstSelectable(std::int32_t count, const Selectable& selectable) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (selectable(i)) return i;
  }
  return -1;
}

std::int32_t lastSelectable(std::int32_t count, const Selectable& selectable) {
  for (std::int32_t i = count - 1; i >= 0; --i) {
    if (selectable(i)) return i;
  }
  return -1;
}

std::int32_t nextStartingWith(std::int32_t count, std::int32_t from, char16_t letter,
                              const Selectable& selectable, const RowText& text) {
  if (count <= 0) return -1;
  const char16_t wanted = folded(letter);
  // An out-of-range start becomes the last row, so the first candidate after wrapping is row 0.
  std::int32_t index = from < 0 || from >= count ? count - 1 : from;
  for (std::int32_t tried = 0; tried < count; ++tried) {
    index = (index + 1) % count;
    if (!selectable(index)) continue;
    const std::u16string_view row = text(index);
    // Mnemonic markers ("&File") do not count as the first letter.
    const std::size_t start = row.find_first_not_of(u'&');
    if (start != std::u16string_view::npos && folded(row[start]) == wanted) return index;
  }
  return -1;
}

}  // namespace s::gui::win::popup
