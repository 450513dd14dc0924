#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace s::map {
class IMappedData;
}
namespace s::lang {
class Localizer;
}
namespace s::gui::drawer {
class Skinner;
}
namespace s::process::commandline {
class ICommandLine;
}

namespace s::app {

// What the program keeps for its whole life: the settings store, the
// language pack, the skins and the command line.
class IAppBase {
 public:
  // Texts of the program: its name at the base, its web page at base + 3,
  // its version at base + 10.
  static constexpr std::int32_t TEXT_ID_BASE = 500000;
  static constexpr std::int32_t WEB_PAGE_OFFSET = 3;
  static constexpr std::int32_t VERSION_OFFSET = 10;
  // Sections of the settings store, each holding its own default value.
  static constexpr std::u16string_view VERSION_SECTION = u"Version";
  static constexpr std::u16string_view SKIN_SECTION = u"Skin";

  virtual ~IAppBase() = default;

  virtual map::IMappedData& getSettings() = 0;
  virtual lang::Localizer& getLocalizer() = 0;
  // The skin family the windows choose from (null when there is none).
  virtual gui::drawer::Skinner* getSkinner() = 0;
  virtual const process::commandline::ICommandLine& getCommandLine() const = 0;
  virtual std::int32_t getTextIdBase() const = 0;

  // The English name of the stored interface language, empty when none.
  virtual std::u16string getStoredLanguage() = 0;
  virtual void setStoredLanguage(std::u16string_view engName) = 0;
  // The name of the stored skin, empty when none.
  virtual std::u16string getStoredSkin() = 0;
  virtual void setStoredSkin(std::u16string_view name) = 0;

  // The program's name and version texts in the current language.
  std::u16string_view getProgramName();
  std::u16string_view getVersionText();
};

}  // namespace s::app
