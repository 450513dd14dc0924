#pragma once

#include <string>
#include <string_view>

#include "s/app/IAppBase.h"
#include "s/gui/drawer/Skinner.h"
#include "s/lang/Localizer.h"
#include "s/process/commandline/win/CommandLine.h"
#include "s/thread/Pool.h"
#include "s/xml/MappedData.h"

namespace s::app::win {

// The program's base: created once at start-up, it loads the language pack
// compiled into the program, opens the settings file, records the version,
// chooses the interface language (stored, else the system's) and the skin
// (stored, else the first of the family).
class AppBase final : public IAppBase {
 public:
  // The skin family the program's windows use.
  static constexpr std::u16string_view SKIN_FAMILY = u"ThinWindow";

  // `settingsPath` empty: the settings are kept in memory only.
  AppBase(process::commandline::win::CommandLine commandLine, std::u16string_view settingsPath);
  ~AppBase() override;
  AppBase(const AppBase&) = delete;
  AppBase& operator=(const AppBase&) = delete;

  // False when the language pack or the settings store could not be made.
  bool isUsable() const { return localizer_ != nullptr && settings_ != nullptr; }

  map::IMappedData& getSettings() override { return *settings_; }
  lang::Localizer& getLocalizer() override { return *localizer_; }
  gui::drawer::Skinner* getSkinner() override { return skinner_.get(); }
  const process::commandline::ICommandLine& getCommandLine() const override { return commandLine_; }
  const process::commandline::win::CommandLine& getFullCommandLine() const { return commandLine_; }
  std::int32_t getTextIdBase() const override { return TEXT_ID_BASE; }
  std::u16string getStoredLanguage() override;
  void setStoredLanguage(std::u16string_view engName) override;
  std::u16string getStoredSkin() override;
  void setStoredSkin(std::u16string_view name) override;

  // Where the settings live (empty: in memory only).
  std::u16string_view getSettingsPath() const;

 private:
  process::commandline::win::CommandLine commandLine_;
  thread::Owned<lang::Localizer> localizer_;
  thread::Owned<xml::MappedData> settings_;
  thread::Owned<gui::drawer::Skinner> skinner_;
};

}  // namespace s::app::win
