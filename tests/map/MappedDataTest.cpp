/*
 * Tests a settings store that keeps sections as nested XML elements and values as their
 * attributes, in one file under a fresh temporary folder. The fixture opens a new store on
 * Kelto/SaveData.xml for each check, and writeFile plants raw content there to exercise parsing.
 * The tests cover defaults, the exact file layout, round trips of every value type, rejected and
 * out-of-range text, name matching, section deletion, name validation, when writes reach the disk,
 * and recovery from damaged files. A final test kills a forked writer mid-flush to check that the
 * file is always left parseable.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "s/col/_array/IntArrays.h"
#include "s/file/win/PathWin.h"
#include "s/str/Utf.h"
#include "s/xml/MappedData.h"
#include "s/xml/Node.h"
#include "tests/file/TempFolder.h"

namespace {

using s::col::_array::ArrayU08;
using s::file::win::PathWin;
using s::str::utf16ToUtf8;
using s::str::utf8ToUtf16;
using s::thread::obtainOwned;
using s::thread::own;
using s::thread::Owned;
using s::xml::MappedData;
using s::xml::Node;
using tintery_test::listFolder;
using tintery_test::readRaw;
using tintery_test::TempFolder;
using tintery_test::writeRaw;

// Backslashes split a path into nested elements, so this names Hue inside ConvertTo inside
// MainWindow, as the file layout test shows.
constexpr std::u16string_view HUE = u"MainWindow\\ConvertTo\\Hue";
constexpr std::u16string_view VIEW = u"MainWindow\\View";

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp.path().empty()); }

  // Each call makes a new store. The store is returned even when open fails, which the
  // damaged-file test relies on. Releasing the Owned handle at the end of a scope is what writes
  // pending changes in the release test.
  Owned<MappedData> open(bool* opened = nullptr) {
    auto store = obtainOwned<MappedData>();
    const bool result = store->open(file16());
    if (opened != nullptr) *opened = result;
    return store;
  }
  std::u16string file16() const { return temp.at16("Kelto/SaveData.xml"); }
  std::string file() const { return temp.at("Kelto/SaveData.xml"); }
  // Puts `content` where the store looks for its file.
  bool writeFile(std::string_view content) {
    // EEXIST counts as success, so the damaged-file loop can call this once per round.
    const bool folder = ::mkdir(temp.at("Kelto").c_str(), 0700) == 0 || errno == EEXIST;
    return folder && writeRaw(file(), content);
  }

  TempFolder temp;
};

TEST_F(SettingsFile, MissingValuesGiveTheCallersDefaults) {
  bool opened = false;
  auto store = open(&opened);
  // There is no file yet, and open still reports success.
  EXPECT_TRUE(opened);
  EXPECT_EQ(store->getU32(HUE, u"NumOfSamples", 10), 10u);
  EXPECT_FALSE(store->hasValue(HUE, u"NumOfSamples"));
  EXPECT_FALSE(store->selectSection(HUE));
  EXPECT_EQ(store->getString(u"Language", u"", u"English", nullptr, false), u"English");
  EXPECT_EQ(store->getBinary(VIEW, u"Blob", nullptr), nullptr);
  EXPECT_EQ(store->getReserved(VIEW, u"X"), nullptr);
  // Reading creates nothing: no file appears.
  EXPECT_TRUE(store->flush());
  // sizeOnDisk gives -1 when the file does not exist.
  EXPECT_EQ(tintery_test::sizeOnDisk(file()), -1);
}

TEST_F(SettingsFile, TheFileHoldsSectionsAsElementsAndValuesAsAttributes) {
  {
    auto store = open();
    // With auto-flush off, the file appears only at flush, which is what lets the next check see
    // that nothing exists yet.
    store->setAutoFlush(false);
    store->setS32(VIEW, u"X", -12);
    store->setBool(VIEW, u"Maximized", true);
    store->setU32(HUE, u"NumOfSamples", 10);
    store->setString(u"Language", u"", u"Chinese Simplified");
    store->setString(VIEW, u"Title", u"a \"b\" <c> & d");
    EXPECT_EQ(tintery_test::sizeOnDisk(file()), -1);  // nothing written yet
    EXPECT_TRUE(store->flush());
  }
  // Attributes appear in the order they were set. A sibling section created later follows View.
  // The empty key becomes element text. Quote, '<' and '&' are escaped in attributes, but '>' is
  // not. The space in the text content is written as &#160;. Every element has an explicit closing
  // tag.
  EXPECT_EQ(readRaw(file()),
            "<savedata><MainWindow><View X=\"-12\" Maximized=\"1\" "
            "Title=\"a &quot;b&quot; &lt;c> &amp; d\"></View>"
            "<ConvertTo><Hue NumOfSamples=\"10\"></Hue></ConvertTo></MainWindow>"
            "<Language>Chinese&#160;Simplified</Language></savedata>");
}

TEST_F(SettingsFile, EveryTypeReadsBackFromTheFile) {
  // The bytes cover both extremes, the sign boundary and a newline.
  const std::uint8_t bytes[] = {0x00, 0x7F, 0x80, 0xFF, 0x0A};
  // Edge spaces, CR LF, a tab, markup characters and non-ASCII check that whitespace and escaping
  // survive the round trip.
  const std::u16string_view text = u" Line one\nline \"two\"\r\n\t<&> \u00e9\u65e5 ";
  {
    auto store = open();
    store->setAutoFlush(false);
    store->setU8(u"T", u"u8", UINT8_MAX);
    store->setU16(u"T", u"u16", UINT16_MAX);
    store->setU32(u"T", u"u32", UINT32_MAX);
    store->setU64(u"T", u"u64", UINT64_MAX);
    store->setS8(u"T", u"s8", INT8_MIN);
    store->setS16(u"T", u"s16", INT16_MIN);
    store->setS32(u"T", u"s32", INT32_MIN);
    store->setS64(u"T", u"s64", INT64_MIN);
    store->setFloat(u"T", u"f", 1.5e-7f);
    store->setDouble(u"T", u"d", -1234.0625);
    store->setBool(u"T", u"b", true);
    store->setString(u"T", u"s", text);
    store->setExpandString(u"T", u"e", u"$HOME/x");
    store->setString(u"T", u"", u" text content ");
    store->setBinary(u"T", u"bin", bytes, sizeof bytes);
    store->setBinary(u"T", u"none", nullptr, 0);
    store->setReserved(u"T", u"r");
    ASSERT_TRUE(store->flush());
  }
  auto store = open();
  EXPECT_EQ(store->getU8(u"T", u"u8", 0), UINT8_MAX);
  EXPECT_EQ(store->getU16(u"T", u"u16", 0), UINT16_MAX);
  EXPECT_EQ(store->getU32(u"T", u"u32", 0), UINT32_MAX);
  EXPECT_EQ(store->getU64(u"T", u"u64", 0), UINT64_MAX);
  EXPECT_EQ(store->getS8(u"T", u"s8", 0), INT8_MIN);
  EXPECT_EQ(store->getS16(u"T", u"s16", 0), INT16_MIN);
  EXPECT_EQ(store->getS32(u"T", u"s32", 0), INT32_MIN);
  EXPECT_EQ(store->getS64(u"T", u"s64", 0), INT64_MIN);
  EXPECT_EQ(store->getFloat(u"T", u"f", 0), 1.5e-7f);
  EXPECT_EQ(store->getDouble(u"T", u"d", 0), -1234.0625);
  EXPECT_TRUE(store->getBool(u"T", u"b", false));
  EXPECT_EQ(store->getString(u"T", u"s", u"", nullptr, false), text);
  bool expandable = true;
  // The expand string reads back literally, and expandable comes back false even though it started
  // true and expansion was asked for.
  EXPECT_EQ(store->getString(u"T", u"e", u"", &expandable, true), u"$HOME/x");
  EXPECT_FALSE(expandable);
  EXPECT_EQ(store->getString(u"T", u"", u"", nullptr, false), u" text content ");
  auto read = obtainOwned<ArrayU08>();
  // When given an array, getBinary fills it and returns that same pointer.
  ASSERT_EQ(store->getBinary(u"T", u"bin", read.get()), read.get());
  EXPECT_EQ(std::vector<std::uint8_t>(read->begin(), read->end()),
            std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
  // With nullptr, getBinary returns a new array owned by the caller. An empty stored value gives a
  // zero-length array, unlike a missing value, which gives nullptr.
  auto empty = own(store->getBinary(u"T", u"none", nullptr));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getLength(), 0);
  // setReserved leaves nothing that hasValue can see.
  EXPECT_FALSE(store->hasValue(u"T", u"r"));
}

TEST_F(SettingsFile, UnreadableValuesGiveTheDefault) {
  ASSERT_TRUE(writeFile(
      "<savedata><T big=\"300\" neg=\"-1\" word=\"abc\" five=\"5\" zero=\"0\" yes=\"true\" "
      "no=\"false\" odd=\"ABC\" hex=\"0G\" frac=\"1.5\"/></savedata>"));
  bool opened = false;
  auto store = open(&opened);
  ASSERT_TRUE(opened);
  // 300 does not fit in 8 bits, so the default is used, while 16 bits takes it.
  EXPECT_EQ(store->getU8(u"T", u"big", 9), 9);
  EXPECT_EQ(store->getU16(u"T", u"big", 9), 300);
  // -1 is refused for unsigned reads but accepted for signed ones.
  EXPECT_EQ(store->getU32(u"T", u"neg", 9), 9u);
  EXPECT_EQ(store->getS32(u"T", u"neg", 9), -1);
  EXPECT_EQ(store->getS32(u"T", u"word", 9), 9);
  // A fraction is refused for integers but read as a double.
  EXPECT_EQ(store->getS32(u"T", u"frac", 9), 9);
  EXPECT_EQ(store->getDouble(u"T", u"frac", 9), 1.5);
  // Any non-zero number is true.
  EXPECT_TRUE(store->getBool(u"T", u"five", false));
  EXPECT_FALSE(store->getBool(u"T", u"zero", true));
  EXPECT_TRUE(store->getBool(u"T", u"yes", false));
  EXPECT_FALSE(store->getBool(u"T", u"no", true));
  // Unparseable text returns whichever default was passed.
  EXPECT_TRUE(store->getBool(u"T", u"word", true));
  EXPECT_FALSE(store->getBool(u"T", u"word", false));
  auto bytes = obtainOwned<ArrayU08>();
  bytes->add(42);
  // "ABC" has an odd digit count and "0G" a non-hex digit. A failed read leaves the caller's array
  // untouched and still returns it, while with nullptr it returns nullptr.
  for (std::u16string_view key : {u"odd", u"hex"}) {
    EXPECT_EQ(store->getBinary(u"T", key, bytes.get()), bytes.get());
    ASSERT_EQ(bytes->getLength(), 1);
    EXPECT_EQ(bytes->get(0), 42);
    EXPECT_EQ(store->getBinary(u"T", key, nullptr), nullptr);
  }
}

TEST_F(SettingsFile, SectionsAndKeysMatchIgnoringCaseWithEitherSeparator) {
  auto store = open();
  store->setAutoFlush(false);
  store->setS32(u"MainWindow\\View", u"Width", 300);
  // Either separator and any case reach the same section.
  EXPECT_TRUE(store->selectSection(u"mainwindow/VIEW"));
  EXPECT_EQ(store->getS32(u"MAINWINDOW\\view", u"WIDTH", 0), 300);
  // Leading, trailing and doubled separators are ignored.
  EXPECT_EQ(store->getS32(u"\\MainWindow\\\\View\\", u"width", 0), 300);
  // Replacing a value under another spelling keeps one attribute.
  store->setS32(u"mainwindow\\view", u"WIDTH", 310);
  // getDocument exposes the tree, and here it is searched with the spelling first stored.
  const Node* view = store->getDocument()->findChild(u"MainWindow")->findChild(u"View");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getAttributes().getCount(), 1);
  EXPECT_EQ(store->getS32(VIEW, u"Width", 0), 310);
  // A differently cased path did not create a second top-level element.
  EXPECT_EQ(store->getDocument()->getChildCount(), 1);
}

TEST_F(SettingsFile, DeletingTheCachedSectionOrItsParentLeavesNothingStale) {
  auto store = open();
  store->setAutoFlush(false);
  // Each round deletes the section itself, its parent, and the whole document (empty path), each
  // time after selectSection made VIEW the selected section.
  const std::u16string_view removals[] = {VIEW, u"MAINWINDOW", u""};
  for (std::u16string_view removed : removals) {
    store->setS32(VIEW, u"X", 1);
    ASSERT_TRUE(store->selectSection(VIEW));
    store->deleteSection(removed);
    EXPECT_FALSE(store->selectSection(VIEW));
    EXPECT_FALSE(store->hasValue(VIEW, u"X"));
    EXPECT_EQ(store->getS32(VIEW, u"X", 7), 7);
    // Writing to the same path recreates the section.
    store->setS32(VIEW, u"Y", 2);
    EXPECT_EQ(store->getS32(VIEW, u"Y", 0), 2);
    // Clears everything so the next round starts from an empty document.
    store->deleteSection(u"");
  }
  store->setS32(u"Keep", u"K", 1);
  // The key matches regardless of case, and the section survives empty.
  store->deleteValue(u"Keep", u"k");
  EXPECT_FALSE(store->hasValue(u"Keep", u"K"));
  EXPECT_TRUE(store->selectSection(u"Keep"));
}

TEST_F(SettingsFile, NamesThatXmlCannotHoldAreRefused) {
  auto store = open();
  store->setAutoFlush(false);
  // These are names with a space, markup characters, comment or processing-instruction starts, a
  // tab and a quote. setS32 writes nothing for them, and openSection refuses them.
  const std::u16string_view badSections[] = {u"My Section", u"a<b",       u"x=y",    u"!--",
                                             u"?pi",        u"tab\there", u"q\"uote"};
  for (std::u16string_view section : badSections) {
    store->setS32(section, u"Key", 1);
    EXPECT_FALSE(store->openSection(section));
  }
  // '/' is refused in keys, although it separates parts of a section path.
  for (std::u16string_view key : {u"two words", u"a/b", u"k>", u"=", u"!x"}) {
    store->setS32(u"Good", key, 1);
    EXPECT_FALSE(store->hasValue(u"Good", key));
  }
  store->setS32(u"Good", u"Fine", 1);
  ASSERT_TRUE(store->flush());
  auto node = obtainOwned<Node>();
  bool complete = false;
  // A complete parse shows no refused name reached the file.
  ASSERT_TRUE(node->parseUtf8(readRaw(file()), &complete));
  EXPECT_TRUE(complete);
  EXPECT_EQ(readRaw(file()), "<savedata><Good Fine=\"1\"></Good></savedata>");
}

TEST_F(SettingsFile, AutoFlushWritesEveryChangeAtOnce) {
  auto store = open();
  // Auto-flush is on for a newly opened store.
  EXPECT_TRUE(store->autoFlush());
  store->setS32(VIEW, u"X", 5);
  EXPECT_EQ(readRaw(file()), "<savedata><MainWindow><View X=\"5\"></View></MainWindow></savedata>");
  store->deleteValue(VIEW, u"X");
  EXPECT_EQ(readRaw(file()), "<savedata><MainWindow><View></View></MainWindow></savedata>");
  store->setAutoFlush(false);
  store->setS32(VIEW, u"X", 6);
  EXPECT_EQ(readRaw(file()), "<savedata><MainWindow><View></View></MainWindow></savedata>");
  store->setAutoFlush(true);
  // Though it stores nothing itself, a change made with auto-flush on writes the pending X=6.
  store->setReserved(VIEW, u"Nothing");  // flushes what was pending
  EXPECT_EQ(readRaw(file()), "<savedata><MainWindow><View X=\"6\"></View></MainWindow></savedata>");
}

TEST_F(SettingsFile, PendingChangesAreWrittenWhenTheStoreIsReleased) {
  {
    auto store = open();
    store->setAutoFlush(false);
    store->setS32(VIEW, u"X", 3);
    EXPECT_EQ(tintery_test::sizeOnDisk(file()), -1);
  }
  // Releasing the earlier store wrote X=3.
  EXPECT_EQ(open()->getS32(VIEW, u"X", 0), 3);
  // Opening another file writes what was pending for the first one.
  auto store = open();
  store->setAutoFlush(false);
  store->setS32(VIEW, u"X", 4);
  // Switching paths flushes the first file's pending change.
  store->open(temp.at16("other.xml"));
  EXPECT_EQ(open()->getS32(VIEW, u"X", 0), 4);
}

TEST_F(SettingsFile, StoringTheSameValueAgainDoesNotRewriteTheFile) {
  auto store = open();
  store->setS32(VIEW, u"X", 5);
  struct stat before;
  ASSERT_EQ(::stat(file().c_str(), &before), 0);
  // The key differs only in case and the value is unchanged.
  store->setS32(VIEW, u"x", 5);
  struct stat after;
  ASSERT_EQ(::stat(file().c_str(), &after), 0);
  // Every write replaces the file, so the same inode means no write.
  EXPECT_EQ(before.st_ino, after.st_ino);
  store->setS32(VIEW, u"x", 6);
  ASSERT_EQ(::stat(file().c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);
}

TEST_F(SettingsFile, ADamagedFileIsSetAsideAndDefaultsStart) {
  // Each entry is content that open must reject.
  const std::string damaged[] = {
      "<savedata><MainWindow><View X=\"5\"",  // cut off
      "<savedata><MainWindow>",               // unclosed elements
      "<other><View X=\"5\"/></other>",       // another root
      "\x89PNG\r\n\x1A\n",                    // not XML at all
      "",                                     // empty
  };
  // Earlier set-aside files stay in the folder, so round n expects ".damaged" for n=0, then
  // ".damaged.1", ".damaged.2" and so on.
  int round = 0;
  for (const std::string& content : damaged) {
    ASSERT_TRUE(writeFile(content));
    bool opened = true;
    auto store = open(&opened);
    // open reports failure, yet the store starts empty and writable, and its first write makes a
    // file the next open accepts.
    EXPECT_FALSE(opened);
    // The first goes to ".damaged", later ones to numbered names.
    const std::string expected =
        file() + ".damaged" + (round == 0 ? "" : "." + std::to_string(round));
    EXPECT_EQ(utf16ToUtf8(store->getSetAsidePath()), expected);
    EXPECT_EQ(readRaw(expected), content);
    EXPECT_TRUE(store->isWritable());
    EXPECT_EQ(store->getS32(VIEW, u"X", -1), -1);
    store->setS32(VIEW, u"X", 1);
    bool reopened = false;
    EXPECT_EQ(open(&reopened)->getS32(VIEW, u"X", -1), 1);
    EXPECT_TRUE(reopened);
    ++round;
  }
}

TEST_F(SettingsFile, FlushReportsAFileThatCannotBeWritten) {
  // The settings folder's place is taken by a plain file.
  ASSERT_TRUE(writeRaw(temp.at("Kelto"), "in the way"));
  auto store = open();
  store->setAutoFlush(false);
  store->setS32(VIEW, u"X", 1);
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(readRaw(temp.at("Kelto")), "in the way");
  // The value stays in memory after the failed flush.
  EXPECT_EQ(store->getS32(VIEW, u"X", 0), 1);
  ASSERT_EQ(::unlink(temp.at("Kelto").c_str()), 0);
  // The change is still pending and goes out once the folder can be made.
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(open()->getS32(VIEW, u"X", 0), 1);
}

TEST_F(SettingsFile, TheDefaultFileFollowsTheConfigurationFolder) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
  for (Saved& variable : saved) {
    if (const char* value = std::getenv(variable.name)) variable.value = value;
  }
  ::setenv("XDG_CONFIG_HOME", "/cfg/home", 1);
  ::setenv("HOME", "/home/user", 1);
  // An absolute XDG_CONFIG_HOME is used directly, with Kelto/Kelto Tintery/SaveData.xml appended.
  EXPECT_EQ(MappedData::defaultFilePath(), u"/cfg/home/Kelto/Kelto Tintery/SaveData.xml");
  // A relative configuration folder is ignored.
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  // The fallback is HOME plus .config.
  EXPECT_EQ(MappedData::defaultFilePath(), u"/home/user/.config/Kelto/Kelto Tintery/SaveData.xml");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(MappedData::defaultFilePath(), u"/home/user/.config/Kelto/Kelto Tintery/SaveData.xml");
  for (const Saved& variable : saved) {
    if (variable.value) {
      ::setenv(variable.name, variable.value->c_str(), 1);
    } else {
      ::unsetenv(variable.name);
    }
  }
}

// A writer killed at any moment of a flush leaves a settings file that
// parses completely and holds the old or the new value; the temporary files
// such writers leave behind are removed by the next store opened on the file.
TEST_F(SettingsFile, SurvivesTheWriterBeingKilledMidFlush) {
  // Large values, so that a write takes long enough to be interrupted.
  const std::u16string first(30000, u'a');
  // The values differ in length, and the second needs escaping, so a torn write cannot pass as
  // either value.
  const std::u16string second = std::u16string(29000, u'b') + u" \"<&>\"\n";
  open()->setString(u"Big", u"Text", first);

  // A fixed seed makes the kill delays repeat from run to run.
  std::mt19937 random(20240611);
  // Zero to three milliseconds.
  std::uniform_int_distribution<long> delay(0, 3'000'000);  // nanoseconds
  for (int round = 0; round < 200; ++round) {
    // The child signals through the pipe after its first value pair, so each kill lands after the
    // child has rewritten the file at least once.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // _exit ends the child without running destructors or exit handlers inherited from the test
      // process.
      MappedData* store = MappedData::create(file16());
      for (long i = 0; i < 1'000'000; ++i) {
        // Alternating the values makes every flush change the file.
        store->setString(u"Big", u"Text", i % 2 == 0 ? second : first);
        store->setS32(u"Big", u"Round", static_cast<std::int32_t>(i));
        if (i == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    const timespec pause{0, delay(random)};
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    // Reaping each child keeps the 200 rounds from leaving zombies.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "round " << round;

    // The file is loaded as a bare Node, not through a store, so nothing cleans the folder before
    // this check.
    auto path = own(PathWin::obtain(file16()));
    auto node = obtainOwned<Node>();
    bool complete = false;
    ASSERT_TRUE(node->load(*path, &complete)) << "round " << round;
    ASSERT_TRUE(complete) << "round " << round;
    const Node* big = node->findChild(u"Big");
    ASSERT_NE(big, nullptr) << "round " << round;
    const std::u16string value = big->textOf(u"Text");
    ASSERT_TRUE(value == first || value == second) << "round " << round;
  }

  bool opened = false;
  auto store = open(&opened);
  EXPECT_TRUE(opened);
  const std::u16string last = store->getString(u"Big", u"Text", u"", nullptr, false);
  EXPECT_TRUE(last == first || last == second);
  EXPECT_EQ(listFolder(temp.at("Kelto")), std::vector<std::string>{"SaveData.xml"});
}

}  // namespace
