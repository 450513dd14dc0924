/*
 * Works out caret stops and word runs in UTF-16 text by looking at code units one at a time.
 * isStop is the base: a position is a stop unless it splits a surrogate pair or sits before an
 * attached mark, and nextStop, previousStop, kindAt and the word functions all step from stop to
 * stop. kindAt sorts the character at a stop into WORD, SPACE or OTHER, and the word functions
 * walk runs of one kind.
 */
#include "s/gui/win/textfield/TextUnits.h"

namespace s::gui::win::textfield {

namespace {

using std::int32_t;

bool isHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Marks that belong to the character before them: combining diacritics,
// variation selectors and the zero-width joiner.
bool isAttached(char16_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D;
}

int32_t size(std::u16string_view text) {
  return static_cast<int32_t>(text.size());
}

int32_t clamp(std::u16string_view text, int32_t index) {
  // Out-of-range indices are pulled into [0, size].
  if (index < 0) return 0;
  return index > size(text) ? size(text) : index;
}

// A caret may stand at `index`: not inside a pair, not before an attached mark.
bool isStop(std::u16string_view text, int32_t index) {
  // Both ends of the text are stops, which ends the loops in nextStop, previousStop and
  // wordAround.
  if (index <= 0 || index >= size(text)) return true;
  const char16_t c = text[static_cast<std::size_t>(index)];
  if (isSecondHalf(text, static_cast<std::size_t>(index))) return false;
  return !isAttached(c);
}

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// ASCII and Latin-1 punctuation and symbols, and the general and CJK
// punctuation blocks; everything else outside ASCII counts as a letter.
bool isPunctuation(char16_t c) {
  if (c < 0x80) {
    return !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
             c == u'_');
  }
  return (c >= 0x00A1 && c <= 0x00BF && c != 0x00AA && c != 0x00B5 && c != 0x00BA) || c == 0x00D7 ||
         c == 0x00F7 || (c >= 0x2010 && c <= 0x206F) || (c >= 0x3001 && c <= 0x303F) ||
         (c >= 0xFF01 && c <= 0xFF0F);
}

}  // namespace

bool isSecondHalf(std::u16string_view text, std::size_t index) {
  // A low surrogate counts as a second half only after a high one, so a lone low half stands as a
  // character of its own.
  return index > 0 && index < text.size() && isLowSurrogate(text[index]) &&
         isHighSurrogate(text[index - 1]);
}

int32_t nextStop(std::u16string_view text, int32_t index) {
  index = clamp(text, index);
  if (index >= size(text)) return size(text);
  // Advances at least one unit, then past any pair half or attached marks: in "e", a combining
  // accent, "x", nextStop(0) skips index 1 and returns 2.
  do {
    ++index;
  } while (!isStop(text, index));
  return index;
}

int32_t previousStop(std::u16string_view text, int32_t index) {
  index = clamp(text, index);
  if (index <= 0) return 0;
  do {
    --index;
  } while (!isStop(text, index));
  return index;
}

CharKind kindAt(std::u16string_view text, int32_t index) {
  // Positions outside the text read as SPACE, so the word walks treat the text's ends as
  // separators.
  if (index < 0 || index >= size(text)) return CharKind::SPACE;
  // A mark takes the kind of the character it belongs to.
  while (index > 0 && !isStop(text, index))
    --index;
  const char16_t c = text[static_cast<std::size_t>(index)];
  if (isBlank(c)) return CharKind::SPACE;
  return isPunctuation(c) ? CharKind::OTHER : CharKind::WORD;
}

int32_t previousWordStart(std::u16string_view text, int32_t index) {
  index = clamp(text, index);
  // First over separators, then over the word: in "ab, cd" from 4 the walk passes the blank and
  // comma to 2, then "ab" to 0; from 6 it goes to 4.
  while (index > 0 && kindAt(text, previousStop(text, index)) != CharKind::WORD)
    index = previousStop(text, index);
  while (index > 0 && kindAt(text, previousStop(text, index)) == CharKind::WORD)
    index = previousStop(text, index);
  return index;
}

int32_t nextWordEnd(std::u16string_view text, int32_t index) {
  index = clamp(text, index);
  // Mirror of previousWordStart, judging the character after each position rather than before it.
  while (index < size(text) && kindAt(text, index) != CharKind::WORD)
    index = nextStop(text, index);
  while (index < size(text) && kindAt(text, index) == CharKind::WORD)
    index = nextStop(text, index);
  return index;
}

void wordAround(std::u16string_view text, int32_t index, int32_t& start, int32_t& end) {
  index = clamp(text, index);
  if (text.empty()) {
    start = end = 0;
    return;
  }
  // At the end there is no character after the index, so the run of the last character is taken.
  if (index == size(text)) index = previousStop(text, index);
  // Backs off a mark or pair half to the stop of its character.
  while (!isStop(text, index))
    --index;
  const CharKind kind = kindAt(text, index);
  start = index;
  while (start > 0 && kindAt(text, previousStop(text, start)) == kind)
    start = previousStop(text, start);
  // end starts one stop past index, so the run is never empty: in "ab  cd", index 3 gives start 2
  // and end 4.
  end = nextStop(text, index);
  while (end < size(text) && kindAt(text, end) == kind)
    end = nextStop(text, end);
}

int32_t codePointsIn(std::u16string_view text, int32_t units) {
  units = clamp(text, units);
  int32_t count = 0;
  for (int32_t i = 0; i < units; ++i) {
    // Each low half of a pair is skipped, so a pair followed by 'a' counts 2 over 3 units.
    if (!isSecondHalf(text, static_cast<std::size_t>(i))) ++count;
  }
  return count;
}

}  // namespace s::gui::win::textfield
