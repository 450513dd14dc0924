#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "s/gui/native/NativeWindow.h"
#include "s/gui/native/x11/Atoms.h"
#include "s/gui/native/x11/WorkArea.h"

namespace s::gui::native::x11 {

// The screen's monitors as RandR (1.5, XRRGetMonitors) reports them, or the
// whole screen as one when RandR is missing or reports none. Work areas:
// each monitor less the struts (_NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT)
// of the windows in the root's _NET_CLIENT_LIST; when no window has one,
// the monitor's part of the current desktop's _NET_WORKAREA; without either,
// the whole monitor.
std::vector<Monitor> readMonitors(Display* display, Window root, const Atoms& atoms);

}  // namespace s::gui::native::x11
