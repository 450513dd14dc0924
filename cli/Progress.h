#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tintery::cli {

// Where a run stands when variant `variant` of file `file` is about to be
// written.
struct ProgressState {
  std::int64_t done = 0;   // variants before this one, over the whole run
  std::int64_t total = 0;  // variants in the whole run
  std::int32_t file = 1;   // 1-based
  std::int32_t files = 1;
  std::int32_t variant = 1;  // 1-based, within the file
  std::int32_t variantsPerFile = 1;
  std::string_view name;  // the file's name as shown, UTF-8
};

// The progress line for a terminal `width` columns wide, such as
// "[#####.....]  42%  file 3 of 48  photo.jpg  2/10". It takes at most
// width - 1 columns, so that no terminal wraps it: the bar shrinks first,
// then the name loses its middle to an ellipsis, then the name and the
// variant count go, then the file count. Control characters in the name are
// shown as '?'. Empty when not even the percentage fits.
std::string progressLine(int width, const ProgressState& state);

// Columns a terminal gives UTF-8 text: two for East Asian wide characters,
// none for combining marks, one for anything else (a byte that is not valid
// UTF-8 included).
int displayColumns(std::string_view utf8);

// The width to draw for: the terminal's own (`terminalColumns`, 0 when
// unknown), else the COLUMNS variable (`columnsVariable`, may be null) when
// it is a positive number, else 80.
int chooseWidth(int terminalColumns, const char* columnsVariable);

// chooseWidth for the terminal on `fd` and this process's COLUMNS.
int terminalWidth(int fd);

}  // namespace tintery::cli
