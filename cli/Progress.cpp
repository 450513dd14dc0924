/*
 * Builds the one-line progress text and picks the width it is drawn for. progressLine measures its
 * fixed parts with displayColumns, shares out what is left between the bar and the file name, and
 * has fitName cut the name when needed. Both measuring and cutting go through glyphs, which splits
 * UTF-8 into characters with a column count from columnsOf, so the two always agree on widths.
 * terminalWidth asks the terminal for its size and falls back through chooseWidth.
 */
#include "cli/Progress.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/ioctl.h>

namespace tintery::cli {

namespace {

// The bar is always between MIN_BAR and MAX_BAR columns wide, or left out.
constexpr int MAX_BAR = 30;
constexpr int MIN_BAR = 10;
// The shortest name worth showing: a few characters around the ellipsis.
constexpr int MIN_NAME = 7;
// One column wide but three bytes; fitName keeps one column of the budget for it.
constexpr std::string_view ELLIPSIS = "\u2026";

// One character of UTF-8 text: its bytes and its columns.
struct Glyph {
  std::string_view bytes;
  int columns;
};

int columnsOf(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  // Combining marks and zero-width characters.
  static constexpr Range ZERO[] = {
      {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},   {0x064B, 0x065F},
      {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},   {0x200B, 0x200F},
      {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
  };
  // East Asian wide and full-width characters, and the emoji blocks.
  static constexpr Range WIDE[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  // Zero-width ranges are checked before wide ones; a character in neither list takes one column.
  for (const Range& r : ZERO) {
    if (c >= r.first && c <= r.last) return 0;
  }
  for (const Range& r : WIDE) {
    if (c >= r.first && c <= r.last) return 2;
  }
  return 1;
}

// Splits UTF-8 text into characters; a byte that starts no valid sequence
// is a character of its own, one column wide.
std::vector<Glyph> glyphs(std::string_view text) {
  std::vector<Glyph> result;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The sequence length follows the UTF-8 lead byte; bytes from 0x80 to 0xC1 start no sequence
    // and get 0.
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                         : lead >= 0xE0                ? 3
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                                                       : 0;
    // The masks drop the bits that mark the length, keeping the lead byte's share of the code
    // point.
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    // A sequence cut off by the end of the text is invalid.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values past the Unicode maximum and surrogates: E0 80 80 decodes to
    // 0, below 0x800, and is rejected.
    if (valid && length > 1) {
      const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      valid = c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    }
    // Only the lead byte is used up, so decoding restarts at the next byte and a stray byte does
    // not swallow the valid characters after it.
    if (!valid) length = 1;
    result.push_back({text.substr(i, length), valid ? columnsOf(c) : 1});
    i += length;
  }
  return result;
}

// The name with control characters as '?', cut in the middle to at most
// `budget` columns.
std::string fitName(std::string_view name, int budget) {
  std::vector<Glyph> parts = glyphs(name);
  for (Glyph& g : parts) {
    // Only one-byte characters are replaced, so '?' keeps the one column that was counted; control
    // bytes and DEL in a file name cannot move the cursor or clear the line.
    if (g.bytes.size() == 1 &&
        (static_cast<unsigned char>(g.bytes[0]) < 0x20 || g.bytes[0] == 0x7F)) {
      g.bytes = "?";
    }
  }
  int total = 0;
  for (const Glyph& g : parts)
    total += g.columns;
  std::string result;
  if (total <= budget) {
    for (const Glyph& g : parts)
      result.append(g.bytes);
    return result;
  }
  // Keep the start and the end (which holds the extension), the start
  // getting the odd column.
  const int room = budget - 1;
  const int headRoom = room - room / 2;
  int used = 0;
  std::size_t head = 0;
  // A wide character that does not fit ends the head early; the column it leaves unused goes to
  // the tail.
  while (head < parts.size() && used + parts[head].columns <= headRoom)
    used += parts[head++].columns;
  int tailUsed = 0;
  std::size_t tail = parts.size();
  // Stopping at `head` keeps any character from being both kept at the start and kept at the end.
  while (tail > head && tailUsed + parts[tail - 1].columns <= room - used)
    tailUsed += parts[--tail].columns;
  for (std::size_t k = 0; k < head; ++k)
    result.append(parts[k].bytes);
  result.append(ELLIPSIS);
  for (std::size_t k = tail; k < parts.size(); ++k)
    result.append(parts[k].bytes);
  return result;
}

}  // namespace

int displayColumns(std::string_view utf8) {
  int columns = 0;
  for (const Glyph& g : glyphs(utf8))
    columns += g.columns;
  return columns;
}

std::string progressLine(int width, const ProgressState& state) {
  // One column is always left free, so the line never reaches the terminal's last column.
  const int usable = width - 1;
  const double fraction =
      state.total > 0 ? std::clamp(static_cast<double>(state.done) / state.total, 0.0, 1.0) : 0.0;
  // The clamped fraction keeps the percentage at most "100%": four characters, such as " 42%",
  // which with the terminating null fit the 8 bytes.
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
  const std::string files =
      "file " + std::to_string(state.file) + " of " + std::to_string(state.files);
  const std::string variants =
      std::to_string(state.variant) + "/" + std::to_string(state.variantsPerFile);
  const std::string_view gap = "  ";

  // The percentage, the file count and the variant count, with room for
  // the name between the last two.
  const int fixed = 4 + 2 + displayColumns(files) + 2 + 2 + displayColumns(variants);
  const int nameColumns = displayColumns(state.name);
  int nameBudget = 0;
  int bar = 0;
  // The whole name fits with at least the smallest bar, and the bar grows into what is left. At
  // width 80 with "file 3 of 48", "2/10" and "photo.jpg": usable is 79, fixed is 26, 79 - 26 - 13
  // = 40 is at least 9, and the bar is min(30, 41) = 30.
  if (usable - fixed - (MIN_BAR + 3) >= nameColumns) {
    nameBudget = nameColumns;
    bar = std::min(MAX_BAR, usable - fixed - nameColumns - 3);
  } else if (usable - fixed - (MIN_BAR + 3) >= 2 * MIN_NAME) {
    nameBudget = usable - fixed - (MIN_BAR + 3);
    bar = MIN_BAR;
  } else if (usable - fixed >= MIN_NAME) {
    nameBudget = std::min(nameColumns, usable - fixed);
  }

  std::string line;
  if (bar > 0) {
    // The product is truncated toward zero, so the bar is only full when the fraction is 1.
    const int filled = std::clamp(static_cast<int>(fraction * bar), 0, bar);
    line.append("[").append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(bar - filled), '.').append("] ");
  }
  line.append(percent);
  if (nameBudget > 0) {
    line.append(gap).append(files).append(gap).append(fitName(state.name, nameBudget));
    line.append(gap).append(variants);
  } else if (usable >= 4 + 2 + displayColumns(files)) {
    line.append(gap).append(files);
  } else if (usable < 4) {
    line.clear();
  }
  return line;
}

int chooseWidth(int terminalColumns, const char* columnsVariable) {
  if (terminalColumns > 0) return terminalColumns;
  if (columnsVariable != nullptr) {
    const std::string_view text(columnsVariable);
    int value = 0;
    // COLUMNS must be entirely a positive decimal number: "120x", "0" and "-5" all fall back to
    // 80.
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code == std::errc() && end == text.data() + text.size() && value > 0) return value;
  }
  return 80;
}

int terminalWidth(int fd) {
  winsize size{};
  // The ioctl fails when `fd` is not a terminal, which counts as an unknown width of 0.
  const int columns = ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
  return chooseWidth(columns, std::getenv("COLUMNS"));
}

}  // namespace tintery::cli
