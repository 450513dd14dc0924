#include "app/TinteryApp.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "s/app/AppBase.h"
#include "s/app/AppWindow.h"
#include "s/gui/win/Window.h"
#include "s/image/gui/dialogs/tintery/Dialog.h"
#include "s/str/Utf.h"
#include "s/xml/MappedData.h"

namespace tintery::app {

namespace {

constexpr std::u16string_view MAIN_WINDOW = u"MainWindow";

// Files on the command line as absolute paths, so that a relative name
// means the folder the program was started in.
std::vector<std::u16string> commandLineFiles(
    const s::process::commandline::win::CommandLine& commandLine) {
  std::vector<std::u16string> files;
  std::string cwd;
  for (const std::string& file : commandLine.getFiles()) {
    std::string path = file;
    if (!path.empty() && path.front() != '/') {
      if (cwd.empty()) {
        char* here = ::getcwd(nullptr, 0);
        if (here != nullptr) cwd = here;
        std::free(here);
      }
      path = cwd + "/" + path;
    }
    files.push_back(s::str::nativeToUtf16(path));
  }
  return files;
}

void reportNoDisplay(std::ostream& err) {
  const char* display = std::getenv("DISPLAY");
  err << "tintery: cannot open the X display"
      << (display != nullptr && *display != '\0' ? std::string(" \"") + display + "\""
                                                 : std::string(" (DISPLAY is not set)"))
      << ".\ntintery needs a desktop session; tintery-cli converts files without one "
         "(see tintery-cli --help).\n";
}

}  // namespace

int runTintery(int argc, const char* const* argv, std::ostream& err,
               const std::function<s::gui::native::INativeToolkit&()>& openToolkit) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    reportNoDisplay(err);
    return EXIT_NO_DISPLAY;
  }
  s::process::commandline::win::CommandLine commandLine(argc, argv);
  const std::vector<std::u16string> files = commandLineFiles(commandLine);
  s::app::win::AppBase base(std::move(commandLine), s::xml::MappedData::defaultFilePath());
  if (!base.isUsable()) {
    err << "tintery: the language pack or the settings could not be loaded\n";
    return EXIT_NO_DISPLAY;
  }
  s::app::win::AppWindow record(base, MAIN_WINDOW, s::app::win::AppWindow::Defaults{});
  s::image::gui::dialogs::tintery::Dialog dialog(record);
  if (!dialog.create(openToolkit())) {
    reportNoDisplay(err);
    return EXIT_NO_DISPLAY;
  }
  if (!files.empty()) {
    s::gui::win::Window& window = dialog.getWindow();
    window.getUiThread()->post([&dialog, files] { dialog.addFiles(files); });
  }
  dialog.getWindow().waitUntilClosed();
  dialog.shutdown();
  return EXIT_OK;
}

}  // namespace tintery::app
