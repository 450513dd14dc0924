#pragma once

#include <iosfwd>
#include <string_view>

#include "s/gui/native/NativeWindow.h"

namespace s::gui::drawer {
class ISkin;
}

namespace tintery::gallery {

class Gallery;

// Window mode: the gallery in the toolkit's own top-level window, skinned
// with the theme (its window drawer paints the frame and background, the
// window manager's frame is off), moved by dragging it anywhere and resized
// by its frame. Its content is a live component tree: the gallery picture in
// a box, and below it a strip of the theme's colours as boxes in a flow
// layout that re-flows as the window is resized, then the live controls
// (only those with `controlsOnly`); `open` ("menu", "combo" or "message")
// opens the View menu, the choice box's list or a message box once the
// window shows. Returns once the window
// has closed (0), or says on `err` why no window could be opened (1).
int runWindow(s::gui::native::INativeToolkit& toolkit, Gallery& gallery,
              s::gui::drawer::ISkin& skin, std::u16string_view title, bool controlsOnly,
              std::string_view open, std::ostream& err);

}  // namespace tintery::gallery
