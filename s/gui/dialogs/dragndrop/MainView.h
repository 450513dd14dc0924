#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "s/base/IObject.h"

namespace s::gui::dialogs::dragndrop {

class Dialog;

// The drop dialog's window: a menu bar (View, Language, About), the drop
// column with "Keep on Top" and the drop box, the options column with the
// "Convert to:" choice, the options panel and the button that switches
// views, and the status bar with the maker link and the progress area.
// Two views: compact (columns stacked, no options panel) and large
// (columns side by side). The window's thread only.
class MainView {
 public:
  // Menu commands.
  static constexpr std::int32_t COMMAND_TRANSLATE = 0;
  static constexpr std::int32_t COMMAND_FIRST_LANGUAGE = 2;
  static constexpr std::int32_t COMMAND_KEEP_ON_TOP = 100;
  static constexpr std::int32_t COMMAND_RIGHT_CLICK = 110;
  static constexpr std::int32_t COMMAND_EASY_DRAG = 120;
  static constexpr std::int32_t COMMAND_MIDDLE_CLICK_CLOSE = 125;
  static constexpr std::int32_t COMMAND_VERSION = 10000;
  static constexpr std::int32_t COMMAND_SOFTWARE_PAGE = 10100;
  static constexpr std::int32_t COMMAND_TELL_DEVELOPERS = 10200;
  static constexpr std::int32_t COMMAND_MORE_SOFTWARE = 10900;
  // Keys of the window's "View" section.
  static constexpr std::u16string_view KEY_COMPACT_VIEW = u"CompactView";
  static constexpr std::u16string_view KEY_SMALL_WIDTH = u"SmallWidth";
  static constexpr std::u16string_view KEY_SMALL_HEIGHT = u"SmallHeight";
  static constexpr std::u16string_view KEY_LARGE_WIDTH = u"LargeWidth";
  static constexpr std::u16string_view KEY_LARGE_HEIGHT = u"LargeHeight";
  static constexpr std::u16string_view KEY_RIGHT_CLICK = u"RightClickTransform";
  static constexpr std::u16string_view KEY_CONVERT_TO = u"ConvertTo";

  explicit MainView(Dialog& dialog);
  ~MainView();
  MainView(const MainView&) = delete;
  MainView& operator=(const MainView&) = delete;

  // Builds the window's content, applies the stored state and shows it.
  void build();
  // Takes the components out of the window before it goes.
  void tearDown();

  // Events the dialog passes on.
  void windowEvent(std::int32_t code);
  void controlEvent(base::IObject* source, std::int32_t code);
  bool isDropArea(const base::IObject* source) const;
  bool isCancelButton(const base::IObject* source) const;
  std::vector<std::u16string> droppedFiles() const;
  std::int32_t droppedOtherCount() const;

  // The status bar.
  void showProgressArea(bool running);
  void setProgress(std::int32_t range, std::int32_t position);
  void setStatusText(std::u16string_view text);
  void setSecondText(std::u16string_view text);
  // "Done!" for a moment, then "Ready".
  void showDone();
  // A note in the status text for a moment, then "Ready" again.
  void showStatusNote(std::u16string_view note);

  // Stores the size of the current view and the window frame's state.
  void storeOnClose();

  bool isCompact() const { return compact_; }
  // Switches to the other view, storing the size of the one it leaves.
  void toggleView();
  // Makes choice `index` the shown one: its options panel shows and its
  // label is stored.
  void choiceSelected();

  // Read back by tests.
  std::u16string statusText() const;
  std::u16string secondText() const;
  bool isProgressShown() const;
  std::int32_t progressRange() const;
  std::int32_t progressPosition() const;

  struct Parts;
  // The components (MainViewParts.h), for tests that look at them.
  Parts& parts() { return *parts_; }
  // Runs a menu command as the menu bar would.
  void runCommand(std::int32_t id) { command(id); }

 private:
  void buildMenus();
  void buildDropColumn();
  void buildOptionsColumn();
  void buildStatusBar();
  void applyStoredState();
  void applyView(bool compact);
  void selectStoredChoice();
  void command(std::int32_t id);
  void switchLanguage(std::int32_t index);
  void setKeepOnTop(bool on);
  void openPage(std::int32_t textId);
  void openVersionWindow();
  void storeViewSize();
  // The stored size of the current view (its defaults on a first start).
  std::pair<std::int32_t, std::int32_t> storedViewSize();

  Dialog& dialog_;
  std::unique_ptr<Parts> parts_;
  bool compact_ = true;
  bool built_ = false;
};

}  // namespace s::gui::dialogs::dragndrop
