/*
 * Runs the gallery program from its arguments. It loads the ThinWindow themes and parses the
 * arguments alongside their names. It then prints help or the theme list, writes a screenshot, or
 * opens the window, with an exit status for each outcome.
 */
#include "gallery/App.h"

#include <ostream>
#include <string>

#include "gallery/Gallery.h"
#include "gallery/GalleryWindow.h"
#include "gallery/LanguageNames.h"
#include "gallery/Options.h"
#include "gallery/Screenshot.h"
#include "s/gui/drawer/Skinner.h"
#include "s/str/Utf.h"

namespace tintery::gallery {

namespace {

constexpr std::u16string_view FAMILY = u"ThinWindow";

}  // namespace

int runGallery(const std::vector<std::string_view>& arguments, std::ostream& out, std::ostream& err,
               const std::function<s::gui::native::INativeToolkit&()>& openToolkit) {
  // Having no theme at all counts as a failure, not a usage error, since nothing could be drawn.
  auto skinner = s::thread::own(s::gui::drawer::Skinner::createSkinner(FAMILY));
  if (skinner == nullptr || skinner->getThemeCount() == 0) {
    err << "tintery-gallery: the \"ThinWindow\" themes are missing\n";
    return EXIT_FAILED;
  }
  // Theme names are gathered before parsing so the parser can be given them with the arguments.
  std::vector<std::u16string> themes;
  for (std::int32_t i = 0; i < skinner->getThemeCount(); ++i)
    themes.emplace_back(skinner->getThemeName(i));

  const ParseResult parsed = parseArguments(arguments, themes);
  if (!parsed.ok()) {
    err << "tintery-gallery: " << parsed.error << "\n\n" << usageText();
    return EXIT_USAGE;
  }
  const Options& options = parsed.options;
  if (options.help) {
    out << usageText();
    return EXIT_OK;
  }
  if (options.listThemes) {
    for (const std::u16string& theme : themes)
      out << s::str::utf16ToUtf8(theme) << "\n";
    return EXIT_OK;
  }

  // An empty theme option means the first theme the skinner lists.
  const std::u16string theme = options.theme.empty() ? themes.front() : options.theme;
  skinner->selectTheme(theme);
  // The gallery is built only after selectTheme, so it takes the chosen theme.
  Gallery gallery(*skinner->getCurrentTheme(), languageTrueNames());
  // A screenshot path wins over window mode, and openToolkit is then never called.
  if (!options.screenshot.empty()) {
    std::string error;
    if (!writeScreenshot(gallery, options.screenshot, error)) {
      err << "tintery-gallery: " << error << "\n";
      return EXIT_FAILED;
    }
    return EXIT_OK;
  }
  const std::u16string title = u"tintery-gallery \u2014 " + theme;
  return runWindow(openToolkit(), gallery, *skinner->getCurrentTheme(), title, options.controlsOnly,
                   options.open, err);
}

}  // namespace tintery::gallery
