/*
 * Holds the program's start-up base: the interface's name and version texts are looked up in the
 * localizer at the program's text id base, and the Windows-style AppBase opens the language pack,
 * the settings and the skin family, then makes its start-up choices in one batch of settings
 * writes.
 */
#include "s/app/AppBase.h"

#include "s/lang/LanguageChoice.h"

namespace s::app {

std::u16string_view IAppBase::getProgramName() {
  return getLocalizer().getText(getTextIdBase());
}

std::u16string_view IAppBase::getVersionText() {
  // The version text sits VERSION_OFFSET ids after the program name's id.
  return getLocalizer().getText(getTextIdBase() + VERSION_OFFSET);
}

}  // namespace s::app

namespace s::app::win {

AppBase::AppBase(process::commandline::win::CommandLine commandLine,
                 std::u16string_view settingsPath)
    : commandLine_(std::move(commandLine)),
      localizer_(thread::own(lang::Localizer::createLocalizer(lang::Localizer::PACK_RESOURCE_TYPE,
                                                              lang::Localizer::PACK_RESOURCE_ID))),
      settings_(thread::own(xml::MappedData::create(settingsPath))),
      skinner_(thread::own(gui::drawer::Skinner::createSkinner(SKIN_FAMILY))) {
  // Without a language pack or a settings store nothing is recorded or chosen; callers check
  // isUsable.
  if (!isUsable()) return;
  // Nothing is written until the choices below are made, then all at once.
  settings_->setAutoFlush(false);
  settings_->setString(VERSION_SECTION, u"", getVersionText());
  // The version is recorded before the language is chosen, and the language before the skin, all
  // while writes are held back.
  lang::chooseStartupLanguage(*localizer_, *settings_);
  // The first start records the language it chose.
  if (getStoredLanguage().empty()) lang::storeCurrentLanguage(*localizer_, *settings_);
  // A missing skinner or a family without themes leaves the skin unchosen.
  if (skinner_ != nullptr && skinner_->getThemeCount() > 0) {
    skinner_->selectTheme(getStoredSkin());
  }
  // Re-enabling automatic writes and then flushing writes the held-back changes at once.
  settings_->setAutoFlush(true);
  settings_->flush();
}

AppBase::~AppBase() {
  // Only a settings store that was made is flushed on destruction.
  if (settings_ != nullptr) settings_->flush();
}

std::u16string AppBase::getStoredLanguage() {
  return settings_->getString(lang::LANGUAGE_SECTION, u"", u"", nullptr, false);
}

void AppBase::setStoredLanguage(std::u16string_view engName) {
  settings_->setString(lang::LANGUAGE_SECTION, u"", engName);
}

std::u16string AppBase::getStoredSkin() {
  return settings_->getString(SKIN_SECTION, u"", u"", nullptr, false);
}

void AppBase::setStoredSkin(std::u16string_view name) {
  settings_->setString(SKIN_SECTION, u"", name);
}

std::u16string_view AppBase::getSettingsPath() const {
  return settings_ != nullptr ? settings_->getFilePath() : std::u16string_view();
}

}  // namespace s::app::win
