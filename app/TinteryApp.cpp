#include "app/TinteryApp.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "s/app/AppBase.h"
#include "s/app/AppWindow.h"
#include "s/app/InstanceMessage.h"
#include "s/app/SingleInstance.h"
#include "s/gui/native/draw/AppIcon.h"
#include "s/gui/win/Window.h"
#include "s/image/gui/dialogs/tintery/Dialog.h"
#include "s/str/Utf.h"
#include "s/xml/MappedData.h"

namespace tintery::app {

namespace {

using namespace std::chrono_literals;

constexpr std::u16string_view MAIN_WINDOW = u"MainWindow";
// How long a second start waits for the running window to take its files.
constexpr std::chrono::milliseconds FORWARD_TIMEOUT = 5s;

std::vector<std::u16string> toPaths(const std::vector<std::string>& paths) {
  std::vector<std::u16string> converted;
  converted.reserve(paths.size());
  for (const std::string& path : paths)
    converted.push_back(s::str::nativeToUtf16(path));
  return converted;
}

void reportNoDisplay(std::ostream& err) {
  const char* display = std::getenv("DISPLAY");
  err << "tintery: cannot open the X display"
      << (display != nullptr && *display != '\0' ? std::string(" \"") + display + "\""
                                                 : std::string(" (DISPLAY is not set)"))
      << ".\ntintery needs a desktop session; tintery-cli converts files without one "
         "(see tintery-cli --help).\n";
}

// What another start of the program asks: its files are converted as if
// dropped (ignored while a run is active), and the window comes to the
// front. Runs on the window's thread.
void takeRequest(s::image::gui::dialogs::tintery::Dialog& dialog,
                 const s::app::win::Request& request) {
  s::gui::win::Window& window = dialog.getWindow();
  if (window.isClosed()) return;
  if (window.isMinimized() || window.isIconized()) window.restore();
  window.activate();
  if (!request.paths.empty()) dialog.addDroppedFiles(toPaths(request.paths));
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
  const s::app::win::Request request = s::app::win::makeRequest(
      commandLine.getFiles(), s::app::win::currentFolder(), s::app::win::takeStartupId());

  // One window per user and display: a second start hands its files over.
  s::app::win::SingleInstance instance;
  switch (s::app::win::startOrForward(instance, display, request, FORWARD_TIMEOUT)) {
    case s::app::win::StartDecision::Delivered:
      return EXIT_OK;
    case s::app::win::StartDecision::NoAnswer:
      err << "tintery: another tintery window is running on this display but does not answer\n";
      return EXIT_NO_DISPLAY;
    case s::app::win::StartDecision::RunAsPrimary:
    case s::app::win::StartDecision::RunAlone:
      break;
  }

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
  s::gui::win::Window& window = dialog.getWindow();
  // The program's icon for the window, the task bar and the notification area.
  window.getNativeWindow()->handle()->call([&window](s::gui::native::INativeWindow&) {
    window.setIcons(s::gui::native::draw::appIconPictures());
  });
  if (!request.paths.empty()) {
    window.getUiThread()->post([&dialog, &request] { takeRequest(dialog, request); });
  }
  if (instance.role() == s::app::win::SingleInstance::Role::Primary) {
    instance.listen([&window, &dialog](s::app::win::Request other) {
      window.getUiThread()->post(
          [&dialog, other = std::move(other)] { takeRequest(dialog, other); });
    });
  }
  window.waitUntilClosed();
  // No request may reach the window once it is going.
  instance.stop();
  dialog.shutdown();
  return EXIT_OK;
}

}  // namespace tintery::app
