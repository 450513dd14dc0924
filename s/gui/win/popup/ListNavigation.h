#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// Moving through the rows of a menu or a drop-down list with the keys:
// plain rules over the row count and which rows can be chosen, shared by
// menus and combo boxes and tested without a display.
namespace s::gui::win::popup {

// Whether the row at an index can be chosen (not a separator, enabled).
using Selectable = std::function<bool(std::int32_t)>;
// The text of the row at an index.
using RowText = std::function<std::u16string_view(std::int32_t)>;

// The next row after `from` in the direction `step` (+1 down, -1 up) that
// can be chosen, wrapping around the ends; -1 when none can. From -1 going
// down starts at the first row, going up at the last.
std::int32_t stepSelectable(std::int32_t count, std::int32_t from, std::int32_t step,
                            const Selectable& selectable);
// The first (or last) row that can be chosen; -1 when none can.
std::int32_t firstSelectable(std::int32_t count, const Selectable& selectable);
std::int32_t lastSelectable(std::int32_t count, const Selectable& selectable);
// The next row after `from`, wrapping, that can be chosen and whose text
// starts with `letter` (ignoring case); -1 when none does.
std::int32_t nextStartingWith(std::int32_t count, std::int32_t from, char16_t letter,
                              const Selectable& selectable, const RowText& text);

}  // namespace s::gui::win::popup
