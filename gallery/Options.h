#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintery::gallery {

struct Options {
  // The theme as the skin family spells it; empty: the family's first theme.
  std::u16string theme;
  // UTF-8 path of the picture to write; empty: open the window.
  std::string screenshot;
  // Only the live controls (in a window sized for them), not the drawers'
  // picture.
  bool controlsOnly = false;
  // What to open once the window shows, for looking at: "menu" (the menu
  // bar's View menu), "combo" (the choice box's list) or "message" (a
  // message box); empty: nothing.
  std::string open;
  bool listThemes = false;
  bool help = false;
};

struct ParseResult {
  Options options;
  // Empty when the arguments were understood; otherwise what is wrong, one
  // or more lines.
  std::string error;
  bool ok() const { return error.empty(); }
};

// The arguments after the program name. `--theme NAME` is matched against
// `themeNames` without regard to case; values may also follow an "=". -h and
// --help end the parsing where they stand.
ParseResult parseArguments(const std::vector<std::string_view>& arguments,
                           std::span<const std::u16string> themeNames);

// The text printed for --help and after a usage error.
std::string_view usageText();

}  // namespace tintery::gallery
