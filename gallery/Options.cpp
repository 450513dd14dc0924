/*
 * Turns the command-line arguments into Options, stopping at the first argument it cannot use and
 * leaving the reason in the result's error. Values come either after "=" or as the next argument.
 * The wanted theme is only remembered while the arguments are read and is matched against the
 * theme list after all of them, so an unknown theme is reported only when every argument was
 * otherwise accepted. The usage text is kept here too.
 */
#include "gallery/Options.h"

#include <algorithm>
#include <optional>

#include "s/str/Utf.h"

namespace tintery::gallery {

namespace {

constexpr std::string_view USAGE =
    "Usage: tintery-gallery [--theme NAME] [--controls] [--open menu|combo|message]\n"
    "                       [--screenshot FILE.png]\n"
    "       tintery-gallery --list-themes\n"
    "\n"
    "Shows every glyph, drawer and layout of the window toolkit in one window.\n"
    "\n"
    "  --theme NAME          the \"ThinWindow\" theme to paint with (any case;\n"
    "                        --list-themes names them); the first one by default\n"
    "  --screenshot FILE.png paint once without a window, write the picture as\n"
    "                        PNG and exit\n"
    "  --controls            only the live controls, in a window of their own size\n"
    "  --open menu|combo|message\n"
    "                        open the View menu, the choice box's list or a\n"
    "                        message box at start\n"
    "  --list-themes         print the theme names, one a line\n"
    "  -h, --help            print this text\n";

char16_t lower(char16_t c) {
  // Lowers only the ASCII letters A to Z; every other character is compared exactly.
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Sizes are compared first so that std::equal never reads past the end of b.
bool sameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](auto x, auto y) { return lower(x) == lower(y); });
}

// Quotes each name and separates them with ", " for the unknown-theme message.
std::string themeList(std::span<const std::u16string> themeNames) {
  std::string list;
  for (const std::u16string& name : themeNames) {
    if (!list.empty()) list += ", ";
    list.append(1, '"').append(s::str::utf16ToUtf8(name)).append(1, '"');
  }
  return list;
}

// Splits "--name=value" into its parts; a bare "--name" has no value.
struct Option {
  std::string_view name;
  std::optional<std::string_view> value;
};

// Only arguments starting with "--" are split, at their first "=": "--theme=a=b" gives "--theme"
// and "a=b", "--theme=" an empty value; "-x=1" stays whole and is later an unknown option.
Option splitOption(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (argument.starts_with("--") && equals != std::string_view::npos)
    return {argument.substr(0, equals), argument.substr(equals + 1)};
  return {argument, std::nullopt};
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string_view>& arguments,
                           std::span<const std::u16string> themeNames) {
  ParseResult result;
  std::optional<std::string_view> themeWanted;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto [name, attached] = splitOption(arguments[i]);
    // Returns the attached value, else takes the next argument and advances i so the loop skips
    // it, even when it starts with "-": "--theme --controls" asks for a theme named "--controls".
    // With neither, it sets the error and yields nothing, and the caller returns at once.
    auto value = [&, name = name, attached = attached]() -> std::optional<std::string_view> {
      if (attached) return attached;
      if (i + 1 < arguments.size()) return arguments[++i];
      result.error = std::string(name) + " needs a value";
      return std::nullopt;
    };
    // Help ends the parsing where it stands: arguments after it are never checked, and options
    // before it stay set.
    if (name == "-h" || name == "--help") {
      if (attached) {
        result.error = "--help takes no value";
        return result;
      }
      result.options.help = true;
      return result;
    }
    // With a value attached, "--list-themes=x" matches none of these and falls to the
    // unknown-option branch below; the same holds for "--controls=x".
    if (name == "--list-themes" && !attached) {
      result.options.listThemes = true;
    } else if (name == "--controls" && !attached) {
      result.options.controlsOnly = true;
    } else if (name == "--open") {
      const auto what = value();
      if (!what) return result;
      if (*what != "menu" && *what != "combo" && *what != "message") {
        result.error = "--open takes menu, combo or message";
        return result;
      }
      result.options.open = std::string(*what);
    } else if (name == "--theme") {
      // A later --theme replaces an earlier one; only the last is looked up.
      themeWanted = value();
      if (!themeWanted) return result;
    } else if (name == "--screenshot") {
      const auto path = value();
      if (!path) return result;
      // Reached with "--screenshot=" or an empty next argument.
      if (path->empty()) {
        result.error = "--screenshot needs a file name";
        return result;
      }
      result.options.screenshot = std::string(*path);
    } else if (name.starts_with("-")) {
      result.error = "unknown option " + std::string(arguments[i]);
      return result;
    } else {
      result.error = "unexpected argument " + std::string(arguments[i]);
      return result;
    }
  }
  // The theme is matched case-insensitively; with an empty theme list every name is unknown and
  // the message lists no themes.
  if (themeWanted) {
    const std::u16string wanted = s::str::utf8ToUtf16(*themeWanted);
    const auto found = std::find_if(themeNames.begin(), themeNames.end(), [&](const auto& theme) {
      return sameIgnoringCase(theme, wanted);
    });
    if (found == themeNames.end()) {
      result.error = "unknown theme \"" + std::string(*themeWanted) + "\"; the themes are " +
                     themeList(themeNames);
      return result;
    }
    // Keeps the list's spelling, not the user's: "THIN" is stored as the list spells it.
    result.options.theme = *found;
  }
  return result;
}

std::string_view usageText() {
  return USAGE;
}

}  // namespace tintery::gallery
