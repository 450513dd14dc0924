#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "X11Fixture.h"
#include "file/TempFolder.h"
#include "s/app/AppBase.h"
#include "s/app/AppWindow.h"
#include "s/gui/combobox/ComboBoxItem.h"
#include "s/gui/dialogs/dragndrop/MainViewParts.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/native/x11/X11Toolkit.h"
#include "s/gui/win/MessageBox.h"
#include "s/gui/win/control/DesktopOpen.h"
#include "s/image/gui/dialogs/tintery/Dialog.h"
#include "s/lang/LangPack.h"
#include "s/map/IMappedData.h"
#include "s/str/Utf.h"

// After everything else: Xlib's macros clash with the names above.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "DragSource.h"

namespace s::gui::test {
namespace {

namespace fs = std::filesystem;
using dialogs::dragndrop::MainView;
using image::gui::dialogs::tintery::Dialog;

std::u16string u16(const fs::path& path) {
  return str::nativeToUtf16(path.string());
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 24-bit BMP of `width` x `height` with a colour ramp, big enough that
// its variants take a while.
void writeBmp(const fs::path& path, int width, int height) {
  const int stride = (width * 3 + 3) & ~3;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(stride * height);
  std::string bytes(54 + dataSize, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char* p = &bytes[54 + static_cast<std::size_t>(y * stride + x * 3)];
      p[0] = static_cast<char>(x * 255 / width);
      p[1] = static_cast<char>(y * 255 / height);
      p[2] = static_cast<char>((x + y) & 0xFF);
    }
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// The colour-variant window as the program makes it, with a settings file of
// its own, on the virtual X server without a window manager.
class TinteryWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "pictures");
    settingsPath = folder / "SaveData.xml";
    std::ofstream(settingsPath) << "<savedata><Language>English</Language></savedata>";
    start();
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
  }
  void TearDown() override {
    stop();
    if (peer != nullptr) XCloseDisplay(peer);
  }

  void start() {
    base = std::make_unique<app::win::AppBase>(process::commandline::win::CommandLine(),
                                               u16(settingsPath));
    ASSERT_TRUE(base->isUsable());
    record = std::make_unique<app::win::AppWindow>(*base, u"MainWindow",
                                                   app::win::AppWindow::Defaults{});
    dialog = std::make_unique<Dialog>(*record);
    ASSERT_TRUE(dialog->create(native::x11::X11Toolkit::instance()));
  }
  void stop() {
    dialog.reset();
    record.reset();
    base.reset();
  }

  void onWindow(const std::function<void()>& task) {
    dialog->getWindow().getNativeWindow()->handle()->call([&](native::INativeWindow&) { task(); });
  }
  MainView::Parts& parts() { return dialog->getView().parts(); }
  std::u16string statusText() {
    std::u16string text;
    onWindow([&] { text = dialog->getView().statusText(); });
    return text;
  }
  bool waitForStatus(std::u16string_view text) {
    return waitUntil([&] { return statusText() == text; });
  }
  bool waitUntilIdle() {
    return waitUntil([&] { return !dialog->isRunning(); }, std::chrono::seconds(60));
  }
  std::vector<std::u16string> messages() {
    std::vector<std::u16string> texts;
    onWindow([&] {
      for (win::Window* box : dialog->getWindow().getMessageBoxes())
        texts.emplace_back(static_cast<win::MessageBox*>(box)->getMessageText());
    });
    return texts;
  }
  std::u16string stored(std::u16string_view section, std::u16string_view key) {
    return base->getSettings().getString(section, key, u"(none)", nullptr, false);
  }
  // Drops `uriList` on the drop box as a file manager does.
  DragSource::Finished dropOnBox(const std::string& uriList) {
    XWindow target = 0;
    int x = 0;
    int y = 0;
    onWindow([&] {
      target = static_cast<XWindow>(dialog->getWindow().getNativeWindow()->nativeId());
      x = parts().dropBox->getScreenX() + parts().dropBox->getWidth() / 2;
      y = parts().dropBox->getScreenY() + parts().dropBox->getHeight() / 2;
    });
    DragSource source(peer);
    source.enter(target, {"text/uri-list"});
    const DragSource::Answer answer = source.position(target, x, y);
    EXPECT_TRUE(answer.accepted);
    return source.drop(target, uriList, DragSource::Transfer::WHOLE);
  }
  // A key pressed and let go, as a person types it.
  void key(unsigned long keySym) {
    const KeyCode code = XKeysymToKeycode(peer, keySym);
    XTestFakeKeyEvent(peer, code, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, False, CurrentTime);
    XFlush(peer);
  }
  // Waits until the window's thread has handled what the server sent it so
  // far (a call queued behind it comes back).
  bool roundTripQuiet() {
    XSync(peer, False);
    bool done = false;
    onWindow([&] { done = true; });
    return done;
  }
  IComponent* focus() {
    IComponent* focused = nullptr;
    onWindow([&] { focused = dialog->getWindow().getFocus(); });
    return focused;
  }
  static std::string fileUri(const fs::path& path) {
    std::string uri = "file://";
    for (unsigned char c : path.string()) {
      if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
        uri += static_cast<char>(c);
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += escaped;
      }
    }
    return uri;
  }

  tintery_test::TempFolder testFolder;
  const fs::path folder{testFolder.path()};
  fs::path settingsPath;
  std::unique_ptr<app::win::AppBase> base;
  std::unique_ptr<app::win::AppWindow> record;
  std::unique_ptr<Dialog> dialog;
  Display* peer = nullptr;
};

TEST_F(TinteryWindow, FirstStartShowsTheCompactViewWithHue) {
  onWindow([&] {
    win::Window& window = dialog->getWindow();
    EXPECT_EQ(window.getWidth(), 260);
    EXPECT_EQ(window.getHeight(), 260);
    EXPECT_TRUE(dialog->getView().isCompact());
    EXPECT_EQ(parts().choices->getSelectedIndex(), 0);
    EXPECT_EQ(parts().choices->getItem(0)->getText(), u"Hue");
    EXPECT_EQ(dialog->getPanel().mode(0).count->getText(), u"10");
    EXPECT_EQ(dialog->getPanel().mode(0).percent->getText(), u"30");
    EXPECT_FALSE(parts().panel->isVisible());
    EXPECT_FALSE(dialog->getView().isProgressShown());
    EXPECT_TRUE(window.isKeptOnTop());
    EXPECT_TRUE(parts().keepOnTop->isChecked());
    EXPECT_EQ(window.getTitle().substr(0, 13), u"Kelto Tintery");
    // Languages by their own names, as their speakers write them.
    std::set<std::u16string> names;
    for (std::int32_t i = 0; i < base->getLocalizer().getLanguageCount(); ++i) {
      menuitem::MenuItem item;
      ASSERT_TRUE(parts().languageMenu->findItem(MainView::COMMAND_FIRST_LANGUAGE + i, item));
      names.insert(item.getText());
      EXPECT_EQ(item.isChecked(), i == 0);
    }
    EXPECT_TRUE(names.count(u"Deutsch"));
    EXPECT_TRUE(names.count(u"Čeština (Partial)"));
    EXPECT_TRUE(names.count(u"Português Brasileiro (Partial)"));
  });
  EXPECT_EQ(statusText(), u"Ready");
}

TEST_F(TinteryWindow, StatusEventsMoveTheProgressAndEndWithDoneThenReady) {
  win::Window& window = dialog->getWindow();
  std::thread worker([&] {
    window.sendStatus(dialogs::dragndrop::Dialog::STATUS_START, 0, 0, u"");
    onWindow([&] {
      EXPECT_TRUE(dialog->getView().isProgressShown());
      EXPECT_EQ(dialog->getView().progressRange(), 1000);
      EXPECT_EQ(dialog->getView().progressPosition(), 0);
    });
    // Halved until the range fits: 100000 and 50000 become 25000 and 12500.
    window.sendStatus(dialogs::dragndrop::Dialog::STATUS_UPDATE, 100000, 50000, u"leaf.png");
    onWindow([&] {
      EXPECT_EQ(dialog->getView().progressRange(), 25001);
      EXPECT_EQ(dialog->getView().progressPosition(), 12501);
      EXPECT_EQ(dialog->getView().statusText(), u"leaf.png");
    });
    window.sendStatus(dialogs::dragndrop::Dialog::STATUS_END, 0, 0, u"");
  });
  worker.join();
  onWindow([&] { EXPECT_FALSE(dialog->getView().isProgressShown()); });
  EXPECT_EQ(statusText(), u"Done!");
  EXPECT_TRUE(waitForStatus(u"Ready"));
}

// A worker's updates that come faster than they can be seen are not each
// shown, but the window ends up showing the latest one, and the end still
// comes after it.
TEST_F(TinteryWindow, QuickUpdatesEndShowingTheLatest) {
  std::thread worker([&] {
    dialog->sendStatus(dialogs::dragndrop::Dialog::STATUS_START, 0, 0, u"");
    for (std::int32_t k = 0; k < 300; ++k) {
      const std::u16string name =
          u"file " + std::u16string(1, static_cast<char16_t>(u'a' + k % 26));
      dialog->sendStatus(dialogs::dragndrop::Dialog::STATUS_UPDATE, 300, k, name);
    }
  });
  worker.join();
  // 300 and 299 are shown as 301 and 300 (the bar starts at one).
  EXPECT_TRUE(waitUntil([&] {
    bool latest = false;
    onWindow([&] {
      latest = dialog->getView().progressPosition() == 300 &&
               dialog->getView().statusText() == u"file n";
    });
    return latest;
  }));
  std::thread end([&] { dialog->sendStatus(dialogs::dragndrop::Dialog::STATUS_END, 0, 0, u""); });
  end.join();
  onWindow([&] { EXPECT_FALSE(dialog->getView().isProgressShown()); });
  EXPECT_TRUE(waitForStatus(u"Ready"));
}

TEST_F(TinteryWindow, DropFromAFileManagerConvertsLikeTheCommandLineTool) {
  const fs::path pictures = folder / "pictures";
  fs::copy_file(fs::path(TINTERY_EXAMPLES) / "colour-wheel.png", pictures / "wheel.png");
  fs::copy_file(fs::path(TINTERY_TEST_DATA) / "gif" / "dispose_prev.gif", pictures / "a b.gif");
  const fs::path reference = folder / "reference";
  fs::create_directories(reference);
  fs::copy_file(pictures / "wheel.png", reference / "wheel.png");
  fs::copy_file(pictures / "a b.gif", reference / "a b.gif");

  const DragSource::Finished finished =
      dropOnBox(fileUri(pictures / "wheel.png") + "\r\n" + fileUri(pictures / "a b.gif") + "\r\n");
  EXPECT_TRUE(finished.accepted);
  ASSERT_TRUE(
      waitUntil([&] { return dialog->isRunning() || fs::exists(pictures / "wheel.png (Hue)"); }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(waitForStatus(u"Ready"));

  const std::string command = std::string(TINTERY_CLI) + " -q '" +
                              (reference / "wheel.png").string() + "' '" +
                              (reference / "a b.gif").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"wheel.png (Hue)", "a b.gif (Hue)"}) {
    std::set<std::string> ours;
    std::set<std::string> theirs;
    for (const auto& entry : fs::directory_iterator(pictures / name))
      ours.insert(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(reference / name))
      theirs.insert(entry.path().filename().string());
    EXPECT_EQ(ours.size(), 10u) << name;
    EXPECT_EQ(ours, theirs) << name;
    for (const std::string& file : ours) {
      EXPECT_EQ(readFile(pictures / name / file), readFile(reference / name / file)) << file;
    }
  }
  // The options were stored when the batch was dropped.
  EXPECT_EQ(base->getSettings().getS32(u"MainWindow\\ConvertTo\\Hue", u"NumOfSamples", 0), 10);
}

TEST_F(TinteryWindow, DropWithoutLocalFilesIsExplainedAndRunsNothing) {
  const DragSource::Finished finished = dropOnBox("https://tintery.example/leaf.png\r\n");
  EXPECT_TRUE(finished.received);
  EXPECT_TRUE(waitUntil([&] { return statusText().starts_with(u"Nothing to convert"); }));
  EXPECT_FALSE(dialog->isRunning());
  EXPECT_TRUE(dialog->queuedPaths().empty());
}

TEST_F(TinteryWindow, MixedDropConvertsTheFilesAndSaysWhatWasLeftOut) {
  const fs::path pictures = folder / "pictures";
  fs::copy_file(fs::path(TINTERY_EXAMPLES) / "colour-wheel.jpg", pictures / "wheel.jpg");
  fs::create_directories(pictures / "album");
  dropOnBox(fileUri(pictures / "wheel.jpg") + "\r\n" + fileUri(pictures / "album") +
            "\r\ntrash:///old.png\r\n");
  ASSERT_TRUE(waitUntil([&] { return fs::exists(pictures / "wheel.jpg (Hue)"); }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_FALSE(fs::exists(pictures / "album (Hue)"));
  std::u16string second;
  ASSERT_TRUE(waitUntil([&] {
    onWindow([&] { second = dialog->getView().secondText(); });
    return !second.empty();
  }));
  EXPECT_TRUE(second.starts_with(u"Left out 2 of the dropped items")) << str::utf16ToUtf8(second);
}

TEST_F(TinteryWindow, CancelStopsALongRunWithoutPartialFiles) {
  const fs::path pictures = folder / "pictures";
  writeBmp(pictures / "big.bmp", 1600, 1200);
  fs::copy_file(fs::path(TINTERY_EXAMPLES) / "colour-wheel.png", pictures / "later.png");
  onWindow([&] { dialog->getPanel().mode(0).count->setText(u"400", false); });
  onWindow([&] { dialog->addFiles({u16(pictures / "big.bmp")}); });
  ASSERT_TRUE(waitUntil([&] { return statusText() == u"big.bmp"; }));
  // A drop during the run changes nothing.
  onWindow([&] { dialog->addDroppedFiles({u16(pictures / "later.png")}); });
  EXPECT_EQ(dialog->queuedPaths().size(), 1u);
  onWindow([&] { dialog->cancelRun(false); });
  EXPECT_EQ(statusText(), u"Canceling..");
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(waitForStatus(u"Ready"));
  EXPECT_FALSE(fs::exists(pictures / "later.png (Hue)"));
  // What is there is whole: every file is a finished variant under its name.
  std::size_t written = 0;
  for (const auto& entry : fs::directory_iterator(pictures)) {
    if (!entry.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(entry.path())) {
      const std::string name = file.path().filename().string();
      EXPECT_TRUE(name.starts_with("big (H ") && name.ends_with("%).bmp")) << name;
      EXPECT_EQ(fs::file_size(file.path()), fs::file_size(pictures / "big.bmp")) << name;
      ++written;
    }
  }
  EXPECT_LT(written, 400u);
}

TEST_F(TinteryWindow, InaccessibleOutputFolderIsReportedWithTheFolderInQuotes) {
  const std::u16string missing = u"/nonexistent-tintery-folder/sub/photo.png";
  onWindow([&] { dialog->addFiles({missing}); });
  ASSERT_TRUE(waitUntil([&] { return !messages().empty(); }));
  EXPECT_EQ(messages().front(),
            u"The output folder is inaccessible or write-protected.\r\n"
            u"\"/nonexistent-tintery-folder/sub\"");
  EXPECT_FALSE(dialog->isRunning());
  // The refused batch waits in the queue and goes with the next one.
  EXPECT_EQ(dialog->queuedPaths(), std::vector<std::u16string>{missing});
}

TEST_F(TinteryWindow, BadTypedCountIsRefusedWithAMessage) {
  const fs::path picture = folder / "pictures" / "wheel.png";
  fs::copy_file(fs::path(TINTERY_EXAMPLES) / "colour-wheel.png", picture);
  onWindow([&] { dialog->getPanel().mode(0).count->setText(u"ten", false); });
  onWindow([&] { dialog->addFiles({u16(picture)}); });
  ASSERT_TRUE(waitUntil([&] { return !messages().empty(); }));
  EXPECT_TRUE(messages().front().starts_with(u"Please enter the number of variants"));
  EXPECT_FALSE(dialog->isRunning());
  EXPECT_TRUE(dialog->queuedPaths().empty());
  EXPECT_FALSE(fs::exists(folder / "pictures" / "wheel.png (Hue)"));
  EXPECT_EQ(stored(u"MainWindow\\ConvertTo\\Hue", u"NumOfSamples"), u"(none)");
}

TEST_F(TinteryWindow, ChoiceViewAndLanguageAreStoredAndComeBack) {
  onWindow([&] {
    parts().choices->selectIndex(1, true);
    const auto& saturation = dialog->getPanel().mode(1);
    EXPECT_EQ(saturation.percent->getText(), u"70");
    EXPECT_TRUE(saturation.limited->isChecked());
    EXPECT_FALSE(saturation.maximum->isChecked());
    dialog->getView().toggleView();
    EXPECT_FALSE(dialog->getView().isCompact());
    EXPECT_TRUE(parts().panel->isVisible());
    EXPECT_TRUE(saturation.column->isVisible());
    EXPECT_FALSE(dialog->getPanel().mode(0).column->isVisible());
    dialog->getWindow().setSize(520, 340);
  });
  EXPECT_EQ(stored(u"MainWindow\\View", u"ConvertTo"), u"Saturation");
  EXPECT_EQ(base->getSettings().getS32(u"MainWindow\\View", u"SmallWidth", 0), 260);
  EXPECT_FALSE(base->getSettings().getBool(u"MainWindow\\View", u"CompactView", true));

  // German, from the Language menu: texts change at once and the choice
  // is stored by its English name.
  std::int32_t german = -1;
  for (std::int32_t i = 0; i < base->getLocalizer().getLanguageCount(); ++i) {
    if (base->getLocalizer().getLanguage(i)->getEngName() == u"German") german = i;
  }
  ASSERT_GE(german, 0);
  std::u16string before;
  onWindow([&] {
    before = std::u16string(parts().keepOnTop->getText());
    dialog->getView().runCommand(MainView::COMMAND_FIRST_LANGUAGE + german);
  });
  onWindow([&] {
    EXPECT_NE(parts().keepOnTop->getText(), before);
    EXPECT_EQ(parts().keepOnTop->getText(), base->getLocalizer().getText(1000000));
  });
  EXPECT_EQ(stored(u"Language", u""), u"German");

  // Typed options are kept on closing, without a run.
  onWindow([&] {
    dialog->getPanel().mode(1).count->setText(u"7", false);
    dialog->getPanel().mode(1).maximum->setChecked(true, true);
    dialog->getPanel().mode(2).percent->setText(u"nonsense", false);
  });
  onWindow([&] { dialog->getWindow().close(); });
  ASSERT_TRUE(waitUntil([&] { return dialog->getWindow().isClosed(); }));
  stop();
  start();
  onWindow([&] {
    EXPECT_EQ(dialog->getPanel().mode(1).count->getText(), u"7");
    EXPECT_TRUE(dialog->getPanel().mode(1).maximum->isChecked());
    EXPECT_FALSE(dialog->getPanel().mode(1).limited->isChecked());
    EXPECT_EQ(dialog->getPanel().mode(2).percent->getText(), u"70");
    EXPECT_FALSE(dialog->getView().isCompact());
    EXPECT_EQ(dialog->getWindow().getWidth(), 520);
    EXPECT_EQ(dialog->getWindow().getHeight(), 340);
    EXPECT_EQ(parts().choices->getSelectedIndex(), 0)
        << "the stored English label matches no German item";
    EXPECT_EQ(base->getLocalizer().getCurrentLanguage()->getEngName(), u"German");
    dialog->getView().toggleView();
    EXPECT_EQ(dialog->getWindow().getWidth(), 260);
  });
}

TEST_F(TinteryWindow, ViewMenuCommandsChangeTheWindowAndAreStored) {
  onWindow([&] {
    MainView& view = dialog->getView();
    view.runCommand(MainView::COMMAND_KEEP_ON_TOP);
    EXPECT_FALSE(dialog->getWindow().isKeptOnTop());
    EXPECT_FALSE(parts().keepOnTop->isChecked());
    EXPECT_FALSE(parts().viewMenu->isChecked(MainView::COMMAND_KEEP_ON_TOP));
    view.runCommand(MainView::COMMAND_MIDDLE_CLICK_CLOSE);
    EXPECT_EQ(dialog->getWindow().getMiddleClickAction(), u"DoNothing");
    view.runCommand(MainView::COMMAND_EASY_DRAG);
    EXPECT_FALSE(dialog->getWindow().isEasyDrag());
    view.runCommand(MainView::COMMAND_RIGHT_CLICK);
    EXPECT_FALSE(parts().viewMenu->isChecked(MainView::COMMAND_RIGHT_CLICK));
    // Without right-click switching a right click leaves the view alone.
    dialog->onEvent(&dialog->getWindow(), events::window::RIGHT_BUTTON_DOWN);
    EXPECT_TRUE(view.isCompact());
  });
  EXPECT_EQ(stored(u"MainWindow\\View", u"OnMClick"), u"DoNothing");
  EXPECT_FALSE(base->getSettings().getBool(u"MainWindow\\View", u"KeepOnTop", true));
  EXPECT_FALSE(base->getSettings().getBool(u"MainWindow\\View", u"EasyDrag", true));
  EXPECT_FALSE(base->getSettings().getBool(u"MainWindow\\View", u"RightClickTransform", true));
}

TEST_F(TinteryWindow, AboutMenuOpensTheVersionWindowAndThePages) {
  std::vector<std::u16string> opened;
  win::control::setDesktopOpener([&](std::u16string_view target) {
    opened.emplace_back(target);
    return true;
  });
  onWindow([&] {
    MainView& view = dialog->getView();
    view.runCommand(MainView::COMMAND_SOFTWARE_PAGE);
    view.runCommand(MainView::COMMAND_TELL_DEVELOPERS);
    view.runCommand(MainView::COMMAND_MORE_SOFTWARE);
    view.runCommand(MainView::COMMAND_TRANSLATE);
    view.runCommand(MainView::COMMAND_VERSION);
    ASSERT_NE(parts().about, nullptr);
    win::Window* about = parts().about->getWindow();
    EXPECT_EQ(about->getWidth(), 340);
    EXPECT_EQ(about->getHeight(), 285);
    EXPECT_TRUE(about->isVisible());
    // Closing it hides it for the next time; the main window stays.
    about->close();
  });
  win::control::setDesktopOpener({});
  EXPECT_EQ(opened,
            (std::vector<std::u16string>{u"https://tintery.example/software/tintery/",
                                         u"https://tintery.example/software/tintery/feedback/",
                                         u"https://tintery.example/software/",
                                         u"https://tintery.example/translate/"}));
  onWindow([&] {
    EXPECT_FALSE(parts().about->getWindow()->isVisible());
    EXPECT_FALSE(dialog->getWindow().isClosed());
    dialog->getView().runCommand(MainView::COMMAND_VERSION);
    EXPECT_TRUE(parts().about->getWindow()->isVisible());
  });
}

TEST_F(TinteryWindow, KeyboardWalksTheControlsAndEscapeClosesTheList) {
  XWindow top = 0;
  onWindow([&] {
    dialog->getWindow().activate();
    top = static_cast<XWindow>(dialog->getWindow().getNativeWindow()->nativeId());
  });
  // The keys go to the window once the server gives it the input focus.
  ASSERT_TRUE(waitUntil([&] {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(peer, &focused, &revert);
    return focused == top;
  }));
  // Tab goes round the controls: the check box, the choice and the button
  // are all reached.
  std::set<IComponent*> reached;
  for (int i = 0; i < 8; ++i) {
    IComponent* before = focus();
    key(XK_Tab);
    ASSERT_TRUE(waitUntil([&] { return focus() != before; })) << "Tab " << i;
    reached.insert(focus());
  }
  EXPECT_TRUE(reached.count(parts().keepOnTop.get()));
  EXPECT_TRUE(reached.count(parts().choices));
  EXPECT_TRUE(reached.count(parts().viewButton.get()));

  // Space on the focused check box ticks it off, as a click does.
  onWindow([&] { parts().keepOnTop->requestFocus(); });
  ASSERT_TRUE(waitUntil([&] { return focus() == parts().keepOnTop.get(); }));
  key(XK_space);
  EXPECT_TRUE(waitUntil([&] {
    bool onTop = true;
    onWindow([&] { onTop = dialog->getWindow().isKeptOnTop(); });
    return !onTop;
  }));

  // Enter with nothing to press starts nothing.
  key(XK_Return);
  EXPECT_TRUE(roundTripQuiet());
  EXPECT_FALSE(dialog->isRunning());

  // The choice's list drops down from the keyboard and Escape closes it.
  onWindow([&] { parts().choices->requestFocus(); });
  ASSERT_TRUE(waitUntil([&] { return focus() == parts().choices; }));
  key(XK_F4);
  ASSERT_TRUE(waitUntil([&] {
    bool open = false;
    onWindow([&] { open = parts().choices->isListOpen(); });
    return open;
  }));
  key(XK_Escape);
  EXPECT_TRUE(waitUntil([&] {
    bool open = true;
    onWindow([&] { open = parts().choices->isListOpen(); });
    return !open;
  }));
  onWindow([&] { EXPECT_EQ(parts().choices->getSelectedIndex(), 0); });
}

}  // namespace
}  // namespace s::gui::test
