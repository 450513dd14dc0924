#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Where a caret may stand in UTF-16 text and where words begin and end:
// portable, for the text field's editing model.
namespace s::gui::win::textfield {

// Whether the unit at `index` is the second half of a surrogate pair (no
// caret, click or measure may fall there).
bool isSecondHalf(std::u16string_view text, std::size_t index);

// The next and previous positions a caret may take from `index`: never
// inside a surrogate pair, and never between a character and the combining
// marks (or variation selectors) that follow it. Clamped to [0, size].
std::int32_t nextStop(std::u16string_view text, std::int32_t index);
std::int32_t previousStop(std::u16string_view text, std::int32_t index);

// The kind of character for word steps: letters, digits and the
// underscore make words; blanks and the rest are separators of two kinds.
enum class CharKind : std::int32_t { WORD, SPACE, OTHER };
CharKind kindAt(std::u16string_view text, std::int32_t index);

// Word steps, as Ctrl+Left and Ctrl+Right take them: the start of the word
// before `index` (over the separators first), and the end of the word after
// it.
std::int32_t previousWordStart(std::u16string_view text, std::int32_t index);
std::int32_t nextWordEnd(std::u16string_view text, std::int32_t index);

// The run of characters of one kind that holds `index` (the one before it
// at the end of the text), as a double click selects it.
void wordAround(std::u16string_view text, std::int32_t index, std::int32_t& start,
                std::int32_t& end);

// How many characters (code points) the first `units` UTF-16 units hold: a
// password shows one mask per character.
std::int32_t codePointsIn(std::u16string_view text, std::int32_t units);

}  // namespace s::gui::win::textfield
