#pragma once

#include <cstdint>

#include "X11Fixture.h"

// A notification area of the test's own, on a connection of its own, as a
// panel program would run it: it owns _NET_SYSTEM_TRAY_S0, announces itself
// with MANAGER on the root window, and embeds the icons that ask to dock
// into its window (XEmbed: reparented, resized to ICON_SIDE, mapped, kept in
// its save set). Ending it closes its connection, as when the program ends.
namespace s::gui::test {

class TrayHost {
 public:
  // The host's window on the 640 x 480 screen, and its background colour
  // (0xRRGGBB), which shows through transparent icon pixels.
  static constexpr native::Rect AREA{500, 420, 120, 40};
  static constexpr std::uint32_t BACKGROUND = 0x3366AA;
  // The side of the square the host gives each icon.
  static constexpr int ICON_SIDE = 24;

  TrayHost() = default;
  ~TrayHost() { end(); }
  TrayHost(const TrayHost&) = delete;
  TrayHost& operator=(const TrayHost&) = delete;

  // Opens the connection, puts up the window, takes the selection and
  // announces it. False when something failed. `withAlpha`: the window is
  // 32 bits deep and asks icons for that visual (_NET_SYSTEM_TRAY_VISUAL),
  // as compositing panels do.
  bool start(bool withAlpha = false);
  // Waits (within the tests' time limit) for a dock request, and embeds the
  // icon at (4, 8) in the window. The icon's window, 0 when none came.
  XWindow acceptDock();
  // Closes the connection: the server destroys the window and gives the
  // embedded icons back to the root.
  void end();
  bool isRunning() const { return display_ != nullptr; }

 private:
  Display* display_ = nullptr;
  XWindow window_ = 0;
};

}  // namespace s::gui::test
