#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "s/gui/win/Box.h"
#include "s/gui/win/GroupBox.h"
#include "s/gui/win/Label.h"
#include "s/gui/win/RadioButton.h"
#include "s/gui/win/Spacer.h"
#include "s/gui/win/TextField.h"
#include "s/thread/Pool.h"

namespace s::map {
class IMappedData;
}

namespace s::image::gui::dialogs::tintery {

// A typed option: a whole number, optionally signed, with white space
// around it; empty text gives no value and no error.
struct ParsedOption {
  std::optional<std::int32_t> value;
  bool bad = false;
};
ParsedOption parseOption(std::u16string_view text, std::int32_t minimum, std::int32_t maximum);

// The options of one channel: how many variants ("Up to [10] Variants")
// and the range (the whole range, or plus/minus a percent).
struct ModePanel {
  thread::Owned<s::gui::win::Box> column = thread::obtainOwned<s::gui::win::Box>();
  thread::Owned<s::gui::win::GroupBox> countGroup = thread::obtainOwned<s::gui::win::GroupBox>();
  thread::Owned<s::gui::win::Box> countRow = thread::obtainOwned<s::gui::win::Box>();
  thread::Owned<s::gui::win::Label> upTo = thread::obtainOwned<s::gui::win::Label>();
  thread::Owned<s::gui::win::TextField> count = thread::obtainOwned<s::gui::win::TextField>();
  thread::Owned<s::gui::win::Label> variants = thread::obtainOwned<s::gui::win::Label>();
  thread::Owned<s::gui::win::GroupBox> rangeGroup = thread::obtainOwned<s::gui::win::GroupBox>();
  thread::Owned<s::gui::win::RadioButton> maximum = thread::obtainOwned<s::gui::win::RadioButton>();
  thread::Owned<s::gui::win::Box> limitedRow = thread::obtainOwned<s::gui::win::Box>();
  thread::Owned<s::gui::win::RadioButton> limited = thread::obtainOwned<s::gui::win::RadioButton>();
  thread::Owned<s::gui::win::Spacer> gap = thread::obtainOwned<s::gui::win::Spacer>();
  thread::Owned<s::gui::win::Label> plusMinus = thread::obtainOwned<s::gui::win::Label>();
  thread::Owned<s::gui::win::TextField> percent = thread::obtainOwned<s::gui::win::TextField>();
  thread::Owned<s::gui::win::Label> percentSign = thread::obtainOwned<s::gui::win::Label>();
};

// The three channels' panels in one pile, of which the chosen one shows.
class OptionsPanel {
 public:
  static constexpr std::int32_t MODES = 3;

  OptionsPanel();
  // Builds the panels with the stored values of `settings`, found in the
  // sections `sectionOf` makes of each mode's own.
  void build(map::IMappedData& settings,
             const std::function<std::u16string(std::u16string_view)>& sectionOf);
  s::gui::win::Box& pile() { return *pile_; }
  // Panel of mode index 0 (Hue), 1, 2.
  ModePanel& mode(std::int32_t index) { return modes_[static_cast<std::size_t>(index)]; }

 private:
  thread::Owned<s::gui::win::Box> pile_ = thread::obtainOwned<s::gui::win::Box>();
  std::array<ModePanel, MODES> modes_;
};

}  // namespace s::image::gui::dialogs::tintery
