/*
 * Checks the gallery's argument parser against the theme names the ThinWindow skinner offers. It
 * covers accepted argument lists and the options they yield, usage errors and the text each must
 * contain, and the full theme list given on an unknown theme. Each test builds the theme list once
 * and passes every case to parseArguments, tracing the case's arguments so a failure names its
 * case.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gallery/Options.h"
#include "s/gui/drawer/Skinner.h"
#include "s/str/Utf.h"

namespace {

using tintery::gallery::parseArguments;
using tintery::gallery::ParseResult;

// The theme names as the program offers them.
std::vector<std::u16string> themeNames() {
  // The names come from the skinner itself, so the cases follow the themes it holds; the
  // sixteen-theme test below pins their count.
  auto skinner = s::thread::own(s::gui::drawer::Skinner::createSkinner(u"ThinWindow"));
  std::vector<std::u16string> names;
  for (std::int32_t i = 0; i < skinner->getThemeCount(); ++i)
    names.emplace_back(skinner->getThemeName(i));
  return names;
}

TEST(GalleryOptions, AcceptedArguments) {
  // Each case is an argument list and every option it must yield; an empty theme or screenshot
  // stands for an option not given.
  struct Case {
    std::vector<std::string_view> arguments;
    std::u16string theme;
    std::string screenshot;
    bool listThemes;
    bool help;
  } cases[] = {
      {{}, u"", "", false, false},
      // Theme names in any case; the whole name must match.
      {{"--theme", "black black"}, u"Black Black", "", false, false},
      {{"--theme", "BLACK"}, u"Black", "", false, false},
      {{"--theme=sky blue"}, u"Sky Blue", "", false, false},
      {{"--theme", "Classic LG"}, u"Classic LG", "", false, false},
      {{"--screenshot", "out.png", "--theme", "pINK"}, u"Pink", "out.png", false, false},
      {{"--screenshot=a b.png"}, u"", "a b.png", false, false},
      {{"--list-themes"}, u"", "", true, false},
      // Help ends the parsing, so what follows it is not looked at.
      {{"--theme", "indigo", "-h", "--bogus"}, u"", "", false, true},
      {{"--help"}, u"", "", false, true},
  };
  const auto themes = themeNames();
  for (const Case& c : cases) {
    const ParseResult result = parseArguments(c.arguments, themes);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // ASSERT stops at the first rejected case and prints the parser's message, since the options
    // of a rejected case mean nothing.
    ASSERT_TRUE(result.ok()) << result.error;
    // Compared as UTF-8 so that a mismatch prints readable text; "black black" must come back in
    // the offered spelling "Black Black".
    EXPECT_EQ(s::str::utf16ToUtf8(result.options.theme), s::str::utf16ToUtf8(c.theme));
    EXPECT_EQ(result.options.screenshot, c.screenshot);
    EXPECT_EQ(result.options.listThemes, c.listThemes);
    EXPECT_EQ(result.options.help, c.help);
  }
}

TEST(GalleryOptions, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string_view error;
  } cases[] = {
      {{"--theme"}, "--theme needs a value"},
      {{"--theme", "blackblack"}, "unknown theme \"blackblack\""},
      {{"--theme="}, "unknown theme \"\""},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--screenshot="}, "--screenshot needs a file name"},
      {{"--list-themes=yes"}, "unknown option --list-themes=yes"},
      {{"--help=me"}, "--help takes no value"},
      {{"-x"}, "unknown option -x"},
      {{"gallery.png"}, "unexpected argument gallery.png"},
  };
  const auto themes = themeNames();
  for (const Case& c : cases) {
    const ParseResult result = parseArguments(c.arguments, themes);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // Only a substring is required, so the message may say more; the unknown-theme message adds
    // the list of themes.
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

// An unknown theme is answered with every theme there is, so that the user
// can pick one.
TEST(GalleryOptions, UnknownThemeListsTheSixteenThemes) {
  const auto themes = themeNames();
  ASSERT_EQ(themes.size(), 16u);
  const ParseResult result = parseArguments({"--theme", "Purple"}, themes);
  ASSERT_FALSE(result.ok());
  for (const std::u16string& theme : themes) {
    std::string quoted = s::str::utf16ToUtf8(theme);
    // Wraps the name in double quotes, e.g. Sky Blue becomes "Sky Blue", so that a name contained
    // in another, as Black in Black Black, must appear on its own.
    quoted.insert(0, 1, '"').push_back('"');
    EXPECT_NE(result.error.find(quoted), std::string::npos) << quoted;
  }
}

}  // namespace
