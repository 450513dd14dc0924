/*
 * Keeps one window's frame settings in the program's settings store, each under a section named
 * after the window. The constructor works out the "name\View" section once into view_ and writes
 * the version text into the window's own Version section. Every getter and setter then reaches the
 * store through base_.getSettings() with view_ and one of the IAppWindow keys. Reads fall back to
 * the Defaults given at construction. The exceptions are the position, which reads as absent, and
 * the skin, which reads as empty.
 */
#include "s/app/AppWindow.h"

#include "s/app/IAppBase.h"
#include "s/gui/IWindow.h"
#include "s/map/IMappedData.h"

namespace s::app::win {

// view_ is built by section(), which reads name_; this works because name_ is declared before
// view_ in the class, so it is set first. The version goes under the empty key, the section's
// default value.
AppWindow::AppWindow(IAppBase& base, std::u16string_view name, const Defaults& defaults)
    : base_(base), name_(name), view_(section(VIEW_SECTION)), defaults_(defaults) {
  // The window's own copy of the version, beside the program's.
  getSettings().setString(section(IAppBase::VERSION_SECTION), u"", base_.getVersionText());
}

std::u16string AppWindow::section(std::u16string_view section) const {
  if (section.empty()) return name_;
  std::u16string path = name_;
  path += u'\\';
  path += section;
  return path;
}

map::IMappedData& AppWindow::getSettings() {
  return base_.getSettings();
}

std::int32_t AppWindow::getTitleId() const {
  return base_.getTextIdBase();
}

std::int32_t AppWindow::getVersionId() const {
  // With a text base of 500000 this is 500010.
  return base_.getTextIdBase() + IAppBase::VERSION_OFFSET;
}

std::optional<std::int32_t> AppWindow::getOptional(std::u16string_view key) {
  map::IMappedData& settings = getSettings();
  // Checking hasValue first keeps a missing key from reading as the sentinel fallback. A stored
  // INT32_MIN also reads as absent, because it equals MISSING.
  if (!settings.hasValue(view_, key)) return std::nullopt;
  // A value that is there but not a number counts as absent.
  constexpr std::int32_t MISSING = INT32_MIN;
  const std::int32_t value = settings.getS32(view_, key, MISSING);
  if (value == MISSING) return std::nullopt;
  return value;
}

std::optional<std::int32_t> AppWindow::getX() {
  return getOptional(KEY_X);
}
std::optional<std::int32_t> AppWindow::getY() {
  return getOptional(KEY_Y);
}
std::int32_t AppWindow::getWidth() {
  // Falls back to defaults_.width, 250 unless the caller set another, when no width is stored.
  return getSettings().getS32(view_, KEY_WIDTH, defaults_.width);
}
std::int32_t AppWindow::getHeight() {
  return getSettings().getS32(view_, KEY_HEIGHT, defaults_.height);
}
bool AppWindow::isMaximized() {
  return getSettings().getBool(view_, KEY_MAXIMIZED, defaults_.maximized);
}

void AppWindow::setPosition(std::int32_t x, std::int32_t y) {
  map::IMappedData& settings = getSettings();
  // X and Y are always written together, so a later read finds both or neither unless the store is
  // edited by hand.
  settings.setS32(view_, KEY_X, x);
  settings.setS32(view_, KEY_Y, y);
}

void AppWindow::setSize(std::int32_t width, std::int32_t height) {
  map::IMappedData& settings = getSettings();
  settings.setS32(view_, KEY_WIDTH, width);
  settings.setS32(view_, KEY_HEIGHT, height);
}

void AppWindow::setMaximized(bool on) {
  getSettings().setBool(view_, KEY_MAXIMIZED, on);
}

void AppWindow::deletePlacement() {
  map::IMappedData& settings = getSettings();
  // Maximized, KeepOnTop, EasyDrag and OnMClick are left as they are; only the four placement keys
  // go.
  for (std::u16string_view key : {KEY_X, KEY_Y, KEY_WIDTH, KEY_HEIGHT})
    settings.deleteValue(view_, key);
}

bool AppWindow::isKeepOnTop() {
  return getSettings().getBool(view_, KEY_KEEP_ON_TOP, defaults_.keepOnTop);
}
void AppWindow::setKeepOnTop(bool on) {
  getSettings().setBool(view_, KEY_KEEP_ON_TOP, on);
}
bool AppWindow::isEasyDrag() {
  return getSettings().getBool(view_, KEY_EASY_DRAG, defaults_.easyDrag);
}
void AppWindow::setEasyDrag(bool on) {
  getSettings().setBool(view_, KEY_EASY_DRAG, on);
}

std::u16string AppWindow::getOnMClick() {
  const std::u16string stored =
      getSettings().getString(view_, KEY_ON_MCLICK, defaults_.onMClick, nullptr, false);
  // Only an exact match with one of the three action texts passes, and the constant's own text is
  // returned rather than the stored copy.
  for (std::u16string_view action :
       {gui::IWindow::CLOSE, gui::IWindow::ICONIZE, gui::IWindow::DO_NOTHING}) {
    if (stored == action) return std::u16string(action);
  }
  return std::u16string(gui::IWindow::DO_NOTHING);
}

void AppWindow::setOnMClick(std::u16string_view action) {
  getSettings().setString(view_, KEY_ON_MCLICK, action);
}

std::u16string AppWindow::getSkin() {
  // Reads the default (empty-key) value of the window's "name\Skin" section, with an empty
  // fallback.
  return getSettings().getString(section(IAppBase::SKIN_SECTION), u"", u"", nullptr, false);
}

}  // namespace s::app::win
