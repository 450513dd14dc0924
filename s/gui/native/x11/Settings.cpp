#include "s/gui/native/x11/Settings.h"

#include <cstdlib>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::native::x11 {

namespace {

bool colour(Display* display, const char* name, Color& out) {
  const char* value = XGetDefault(display, "Tintery", name);
  if (value == nullptr) return false;
  XColor parsed{};
  if (!XParseColor(display, DefaultColormap(display, DefaultScreen(display)), value, &parsed)) {
    return false;
  }
  out = rgb(parsed.red >> 8, parsed.green >> 8, parsed.blue >> 8);
  return true;
}

}  // namespace

void readSystemSettings(Display* display) {
  // Read from the defaults, so that a resource removed since is no longer
  // in effect, and published in one step.
  SystemSettings settings;
  colour(display, "buttonFace", settings.buttonFace);
  colour(display, "inactiveCaptionText", settings.inactiveCaptionText);
  if (const char* lines = XGetDefault(display, "Tintery", "wheelScrollLines")) {
    char* end = nullptr;
    const long value = std::strtol(lines, &end, 10);
    if (end != lines && *end == '\0' && value >= 1 && value <= 100) {
      settings.wheelScrollLines = static_cast<std::int32_t>(value);
    }
  }
  setSystemSettings(settings);
}

}  // namespace s::gui::native::x11
