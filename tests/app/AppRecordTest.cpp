/*
 * Tests that an application base keeps its version, language and skin in a settings file, and that
 * a window record reads and writes its own section there. It also tests how the command line is
 * split into switches and files. Each fixture case gets a settings file in a fresh temporary
 * folder. Each case destroys its AppBase, by reset or by leaving a scope, before reading the file
 * or building a second base that must see what the first one stored.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "file/TempFolder.h"
#include "s/app/AppBase.h"
#include "s/app/AppWindow.h"
#include "s/lang/LangPack.h"
#include "s/map/IMappedData.h"
#include "s/process/commandline/win/CommandLine.h"
#include "s/str/Utf.h"

namespace s::app::win {
namespace {

namespace fs = std::filesystem;

// A settings file of its own in a fresh folder, removed afterwards.
class AppRecordTest : public ::testing::Test {
 protected:
  // The file itself is not created here; the path only names where the base will keep its
  // settings.
  void SetUp() override { settingsPath = (folder / "SaveData.xml").string(); }

  // Reads the whole file; a missing file gives an empty string.
  std::string fileText() const {
    std::ifstream in(settingsPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The default argument list holds only the program name, so the base sees no parameters.
  std::unique_ptr<AppBase> makeBase(std::vector<const char*> arguments = {"tintery"}) {
    return std::make_unique<AppBase>(process::commandline::win::CommandLine(
                                         static_cast<int>(arguments.size()), arguments.data()),
                                     str::nativeToUtf16(settingsPath));
  }

  // Declared before folder, which is initialised from it; members are built in declaration order.
  tintery_test::TempFolder testFolder;
  const fs::path folder{testFolder.path()};
  std::string settingsPath;
};

TEST_F(AppRecordTest, FirstStartStoresTheVersionAndTheChosenLanguage) {
  auto base = makeBase();
  ASSERT_TRUE(base->isUsable());
  const std::u16string version(base->getVersionText());
  EXPECT_FALSE(version.empty());
  // An empty key reads the Version section's own text.
  EXPECT_EQ(base->getSettings().getString(u"Version", u"", u"", nullptr, false), version);
  const std::u16string language = base->getStoredLanguage();
  EXPECT_EQ(language, base->getLocalizer().getCurrentLanguage()->getEngName());
  AppWindow record(*base, u"MainWindow", AppWindow::Defaults{});
  // The base is destroyed first, and the expected content is then checked in the file rather than
  // through the settings object.
  base.reset();
  // Written to the file, under the window's own section too.
  const std::string text = fileText();
  EXPECT_NE(text.find("<Version>" + str::utf16ToUtf8(version) + "</Version>"), std::string::npos)
      << text;
  EXPECT_NE(text.find("<MainWindow><Version>"), std::string::npos) << text;
  EXPECT_NE(text.find(str::utf16ToUtf8(language)), std::string::npos) << text;
}

TEST_F(AppRecordTest, StoredLanguageAndSkinAreChosenAtTheNextStart) {
  {
    auto base = makeBase();
    base->setStoredLanguage(u"German");
    // Index 2 needs at least three themes.
    ASSERT_GT(base->getSkinner()->getThemeCount(), 2);
    base->setStoredSkin(base->getSkinner()->getThemeName(2));
  }
  auto base = makeBase();
  EXPECT_EQ(base->getLocalizer().getCurrentLanguage()->getEngName(), u"German");
  EXPECT_EQ(base->getSkinner()->getCurrentTheme(), base->getSkinner()->getTheme(2));
}

TEST_F(AppRecordTest, UnknownStoredLanguageFallsBackWithoutComplaint) {
  {
    auto base = makeBase();
    base->setStoredLanguage(u"Klingon");
    base->setStoredSkin(u"No such skin");
  }
  auto base = makeBase();
  // An unknown language falls back to English, which is also written back as the stored language.
  // An unknown skin falls back to theme 0.
  EXPECT_EQ(base->getLocalizer().getCurrentLanguage()->getEngName(), u"English");
  EXPECT_EQ(base->getStoredLanguage(), u"English");
  EXPECT_EQ(base->getSkinner()->getCurrentTheme(), base->getSkinner()->getTheme(0));
}

TEST_F(AppRecordTest, WindowRecordReadsAndWritesItsOwnViewSection) {
  auto base = makeBase();
  AppWindow::Defaults defaults;
  defaults.width = 250;
  defaults.height = 250;
  AppWindow record(*base, u"MainWindow", defaults);
  // Sections nest under the window's name with a backslash; an empty name gives the window section
  // itself.
  EXPECT_EQ(record.section(u"View"), u"MainWindow\\View");
  EXPECT_EQ(record.section(u""), u"MainWindow");
  // Defaults of a first start: no position, so the window manager places it.
  EXPECT_FALSE(record.getX().has_value());
  EXPECT_EQ(record.getWidth(), 250);
  EXPECT_TRUE(record.isKeepOnTop());
  EXPECT_TRUE(record.isEasyDrag());
  EXPECT_FALSE(record.isMaximized());
  EXPECT_EQ(record.getOnMClick(), u"Close");

  record.setPosition(-20, 40);
  record.setSize(300, 280);
  record.setKeepOnTop(false);
  record.setOnMClick(u"Iconize");
  EXPECT_EQ(record.getX(), -20);
  EXPECT_EQ(record.getY(), 40);
  EXPECT_EQ(record.getHeight(), 280);
  EXPECT_FALSE(record.isKeepOnTop());
  EXPECT_EQ(record.getOnMClick(), u"Iconize");
  // Width is stored under the window's View section and reads back as a signed 32-bit value.
  EXPECT_EQ(base->getSettings().getS32(u"MainWindow\\View", u"Width", 0), 300);

  // Placement covers position and size, and both return to their defaults, while keep-on-top stays
  // as set.
  record.deletePlacement();
  EXPECT_FALSE(record.getX().has_value());
  EXPECT_FALSE(record.getY().has_value());
  EXPECT_EQ(record.getWidth(), 250);
  EXPECT_FALSE(record.isKeepOnTop());  // not part of the placement
}

TEST_F(AppRecordTest, StoredMiddleClickActionsOtherThanTheThreeCountAsDoNothing) {
  auto base = makeBase();
  AppWindow record(*base, u"MainWindow", AppWindow::Defaults{});
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Close", u"Close"},     {u"Iconize", u"Iconize"}, {u"DoNothing", u"DoNothing"},
      {u"close", u"DoNothing"}, {u"", u"DoNothing"},      {u"Minimize", u"DoNothing"}};
  for (const auto& [stored, read] : cases) {
    base->getSettings().setString(u"MainWindow\\View", u"OnMClick", stored);
    EXPECT_EQ(record.getOnMClick(), read) << str::utf16ToUtf8(stored);
  }
}

TEST(CommandLineTest, KeepsParametersInOrderWithSwitchesMarked) {
  const char* arguments[] = {"tintery", "a.png",    "--new",   "-x",
                             "--",      "-odd.png", "b c.jpg", "\xff.gif"};
  process::commandline::win::CommandLine line(8, arguments);
  // The program name is dropped and "--" itself is not a parameter, so the seven arguments after
  // the program give six.
  ASSERT_EQ(line.getCount(), 6);
  EXPECT_EQ(line.get(0), u"a.png");
  // A double-dash switch is reported with a single dash and marked as a switch.
  EXPECT_EQ(line.get(1), u"-new");
  EXPECT_TRUE(line.isSwitch(1));
  EXPECT_EQ(line.get(2), u"-x");
  EXPECT_FALSE(line.isSwitch(3));  // after "--" everything is a file
  // An index past the end gives an empty text rather than failing.
  EXPECT_EQ(line.get(7), u"");
  EXPECT_TRUE(line.hasParameters());
  // The files keep their bytes.
  const std::vector<std::string> files = {"a.png", "-odd.png", "b c.jpg", "\xff.gif"};
  // Files keep their raw bytes, including a name that is not valid UTF-8.
  EXPECT_EQ(line.getFiles(), files);
  // With only the program name there are no parameters.
  EXPECT_FALSE(process::commandline::win::CommandLine(1, arguments).hasParameters());
}

}  // namespace
}  // namespace s::app::win
