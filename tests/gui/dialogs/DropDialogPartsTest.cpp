/*
 * Tests the drop dialog's helpers against a fresh temporary folder. They cover finding the folder
 * that holds a path, deciding whether a path can be written into, building a message that names a
 * folder, sorting dropped paths into queued files plus a note on what was left out, and parsing
 * whole-number options within bounds. The filesystem tests create their files and folders under
 * that temporary folder, so they do not touch each other's state.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file/TempFolder.h"
#include "s/gui/dialogs/dragndrop/DropSorting.h"
#include "s/gui/dialogs/dragndrop/OutputFolder.h"
#include "s/image/gui/dialogs/tintery/OptionsPanel.h"
#include "s/str/Utf.h"

namespace s::gui::dialogs::dragndrop {
namespace {

namespace fs = std::filesystem;

// Goes through the path's native narrow string to UTF-16, the form every helper under test takes.
std::u16string u16(const fs::path& path) {
  return str::nativeToUtf16(path.string());
}

class DropDialogPartsTest : public ::testing::Test {
 protected:
  // The temporary stream creates or truncates the file, writes one byte and closes at the end of
  // the statement, so the file exists before the next line runs.
  void touch(const fs::path& path) { std::ofstream(path) << "x"; }

  tintery_test::TempFolder testFolder;
  // Members initialise in declaration order, so this must stay below testFolder; moved above it,
  // it would read the path of a folder not yet made.
  const fs::path folder{testFolder.path()};
};

TEST_F(DropDialogPartsTest, FolderHoldingAPath) {
  // A trailing slash is ignored, so "/home/kim/Pictures/" gives its parent and not itself; a bare
  // name or an empty path gives an empty folder.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"/home/kim/photo.jpg", u"/home/kim"},
      {u"/photo.jpg", u"/"},
      {u"/home/kim/Pictures/", u"/home/kim"},
      {u"photo.jpg", u""},
      {u"", u""},
  };
  for (const auto& [path, expected] : cases)
    EXPECT_EQ(folderHolding(path), expected) << str::utf16ToUtf8(path);
}

TEST_F(DropDialogPartsTest, WritableFoldersAndTheirMissingChildrenAreAccepted) {
  EXPECT_TRUE(canWriteInto(u16(folder)));
  // A folder that does not exist yet, in a writable one.
  EXPECT_TRUE(canWriteInto(u16(folder / "new")));
  // Nothing to write into: no parent, a file, no path.
  EXPECT_FALSE(canWriteInto(u16(folder / "missing" / "deeper")));
  touch(folder / "file");
  EXPECT_FALSE(canWriteInto(u16(folder / "file")));
  EXPECT_FALSE(canWriteInto(u""));
}

TEST_F(DropDialogPartsTest, ReadOnlyFolderIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
  const fs::path locked = folder / "locked";
  fs::create_directories(locked);
  ::chmod(locked.c_str(), 0555);
  // Mode 0555 leaves the folder readable and enterable but not writable, so both the folder and a
  // child that does not exist yet inside it are refused.
  EXPECT_FALSE(canWriteInto(u16(locked)));
  EXPECT_FALSE(canWriteInto(u16(locked / "new")));
}

TEST_F(DropDialogPartsTest, MessageNamesTheFolderOnItsOwnLineInQuotes) {
  EXPECT_EQ(
      folderMessage(u"The output folder is inaccessible or write-protected.", u"/media/kim/Fotos"),
      u"The output folder is inaccessible or write-protected.\r\n\"/media/kim/Fotos\"");
  // With an empty folder the text comes back alone, with no line break or quotes.
  EXPECT_EQ(folderMessage(u"Nope.", u""), u"Nope.");
}

TEST_F(DropDialogPartsTest, DropsAreSortedAndWhatIsLeftOutIsNoted) {
  touch(folder / "a.png");
  touch(folder / "notes.txt");
  fs::create_directories(folder / "album");
  const auto takesImages = [](std::u16string_view path) { return path.ends_with(u".png"); };
  const std::u16string a = u16(folder / "a.png");
  const std::u16string notes = u16(folder / "notes.txt");
  const std::u16string album = u16(folder / "album");

  struct Case {
    std::vector<std::u16string> paths;
    std::int32_t others;
    std::size_t queued;
    std::u16string_view noteStart;  // empty: no note
  };
  // Files are queued even when the predicate does not take them: notes.txt is queued and still
  // gets the Nothing to convert note. A lone folder gets the folders note only when nothing else
  // was dropped.
  const Case cases[] = {
      {{a}, 0, 1, u""},
      {{}, 2, 0, u"Nothing to convert"},
      {{album}, 0, 0, u"Folders are not converted"},
      {{album}, 1, 0, u"Nothing to convert"},
      {{notes}, 0, 1, u"Nothing to convert"},
      {{a, album, notes}, 1, 2, u"Left out 3 of the dropped items"},
  };
  for (const Case& c : cases) {
    const DropSorting drop = sortDrop(c.paths, c.others, takesImages);
    EXPECT_EQ(drop.files.size(), c.queued);
    const std::u16string note = dropNote(drop, nullptr);
    if (c.noteStart.empty()) {
      EXPECT_TRUE(note.empty()) << str::utf16ToUtf8(note);
    } else {
      EXPECT_TRUE(note.starts_with(c.noteStart)) << str::utf16ToUtf8(note);
    }
  }
  // Folders never reach the queue; files keep their order.
  const DropSorting mixed = sortDrop({notes, album, a}, 0, takesImages);
  EXPECT_EQ(mixed.files, (std::vector<std::u16string>{notes, a}));
}

TEST(OptionParsingTest, WholeNumbersWithinBoundsOnly) {
  using image::gui::dialogs::tintery::parseOption;
  struct Case {
    std::u16string_view text;
    bool bad;
    std::optional<std::int32_t> value;
  };
  // Blank text is not bad but has no value. Both bounds are passed as ±1000, and 1001, -1001 and a
  // number past 32 bits are bad. The value is checked only for cases that are not bad.
  const Case cases[] = {
      {u"10", false, 10},
      {u"  7 ", false, 7},
      {u"+3", false, 3},
      {u"-150", false, -150},
      {u"", false, std::nullopt},
      {u"   ", false, std::nullopt},
      {u"abc", true, {}},
      {u"12abc", true, {}},
      {u"1.5", true, {}},
      {u"-", true, {}},
      {u"1001", true, {}},
      {u"-1001", true, {}},
      {u"99999999999999999999", true, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = parseOption(c.text, -1000, 1000);
    EXPECT_EQ(parsed.bad, c.bad) << str::utf16ToUtf8(c.text);
    if (!c.bad) {
      EXPECT_EQ(parsed.value, c.value) << str::utf16ToUtf8(c.text);
    }
  }
}

}  // namespace
}  // namespace s::gui::dialogs::dragndrop
