#pragma once

#include <memory>

namespace s::gui::win {
class Box;
class StatusBar;
}  // namespace s::gui::win

namespace tintery::gallery {

// The live controls of the toolkit, as a person meets them: labels and a
// link, buttons in every look (latched, glyphs, a colour swatch),
// check boxes and radio buttons, a slider in limit mode, a progress bar, a
// group box, text fields, a choice box, a menu bar, and a status bar with a
// size grip. They paint with the
// window's skin.
class ControlsPanel {
 public:
  ControlsPanel();
  ~ControlsPanel();
  ControlsPanel(const ControlsPanel&) = delete;
  ControlsPanel& operator=(const ControlsPanel&) = delete;

  // The panel's box, for the window's layout.
  s::gui::win::Box& box();
  // The status bar, for the window's bottom.
  s::gui::win::StatusBar& statusBar();
  // Open the menu bar's View menu, or the choice box's list, as a click
  // would; each returns once it has closed. On the window's thread.
  void openMenu();
  void openCombo();

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace tintery::gallery
