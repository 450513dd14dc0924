#include "s/gui/native/x11/WindowManagerCalls.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

#include "s/gui/native/x11/Property.h"

namespace s::gui::native::x11 {

namespace {

// _MOTIF_WM_HINTS is five 32-bit fields: flags, functions, decorations,
// input mode, status. The flags say which fields count.
constexpr long MWM_HINTS_DECORATIONS = 1L << 1;

// The most atoms read from _NET_SUPPORTED (managers list well under 200).
constexpr std::size_t MAX_SUPPORTED = 1024;

}  // namespace

void setDecorated(Display* display, Window window, const Atoms& atoms, bool decorated) {
  if (decorated) {
    XDeleteProperty(display, window, atoms.motifWmHints);
    return;
  }
  // Decorations counted, and none of them. Format 32 data goes to Xlib as
  // an array of long.
  const long hints[5] = {MWM_HINTS_DECORATIONS, 0, 0, 0, 0};
  XChangeProperty(display, window, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

void setMinimumSize(Display* display, Window window, int width, int height) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(display, window, &hints, &supplied)) hints = {};
  if (width > 0 || height > 0) {
    hints.flags |= PMinSize;
    hints.min_width = std::max(width, 0);
    hints.min_height = std::max(height, 0);
  } else {
    hints.flags &= ~PMinSize;
    hints.min_width = 0;
    hints.min_height = 0;
  }
  XSetWMNormalHints(display, window, &hints);
}

bool windowManagerSupports(Display* display, Window root, const Atoms& atoms, Atom feature) {
  std::vector<unsigned long> check;
  if (!readPropertyLongs(display, root, atoms.netSupportingWmCheck, XA_WINDOW, 1, check) ||
      check.size() != 1) {
    return false;
  }
  const auto manager = static_cast<Window>(check[0]);
  std::vector<unsigned long> self;
  if (!readPropertyLongs(display, manager, atoms.netSupportingWmCheck, XA_WINDOW, 1, self) ||
      self.size() != 1 || static_cast<Window>(self[0]) != manager) {
    return false;
  }
  std::vector<Atom> supported;
  if (!readPropertyAtoms(display, root, atoms.netSupported, MAX_SUPPORTED, supported)) return false;
  return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

}  // namespace s::gui::native::x11
