#include "s/gui/native/x11/Monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <cstddef>
#include <optional>

#include "s/gui/native/x11/Property.h"

namespace s::gui::native::x11 {

namespace {

// Bounds on what is read from other programs' properties.
constexpr std::size_t MAX_CLIENTS = 4096;
constexpr std::size_t MAX_STRUT_VALUES = 12;
constexpr std::size_t MAX_DESKTOPS = 64;

// The monitors RandR 1.5 reports; none when the server lacks it.
std::vector<Monitor> randrMonitors(Display* display, Window root) {
  std::vector<Monitor> monitors;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 5)) {
    return monitors;
  }
  int count = 0;
  XRRMonitorInfo* infos = XRRGetMonitors(display, root, True, &count);
  if (infos == nullptr) return monitors;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& info = infos[i];
    if (info.width <= 0 || info.height <= 0) continue;
    const Rect bounds{info.x, info.y, info.width, info.height};
    monitors.push_back({bounds, bounds, info.primary != 0});
  }
  XRRFreeMonitors(infos);
  return monitors;
}

// What the docks and panels listed by the window manager keep; nothing
// when there is no list or no window in it has a strut.
std::optional<std::vector<ReservedArea>> readReservedAreas(Display* display, Window root,
                                                           const Atoms& atoms, const Rect& screen) {
  std::vector<unsigned long> clients;
  if (!readPropertyLongs(display, root, atoms.netClientList, XA_WINDOW, MAX_CLIENTS, clients)) {
    return std::nullopt;
  }
  bool found = false;
  std::vector<ReservedArea> reserved;
  std::vector<unsigned long> strut;
  for (const unsigned long client : clients) {
    // A window that went meanwhile only fails its read.
    const auto window = static_cast<Window>(client);
    if (!readPropertyLongs(display, window, atoms.netWmStrutPartial, XA_CARDINAL, MAX_STRUT_VALUES,
                           strut) &&
        !readPropertyLongs(display, window, atoms.netWmStrut, XA_CARDINAL, MAX_STRUT_VALUES,
                           strut)) {
      continue;
    }
    found = true;
    const std::vector<ReservedArea> areas = reservedAreas(strut, screen);
    reserved.insert(reserved.end(), areas.begin(), areas.end());
  }
  if (!found) return std::nullopt;
  return reserved;
}

// The current desktop's _NET_WORKAREA, when the window manager sets one.
std::optional<Rect> readWorkArea(Display* display, Window root, const Atoms& atoms) {
  std::vector<unsigned long> desktop;
  std::size_t current = 0;
  if (readPropertyLongs(display, root, atoms.netCurrentDesktop, XA_CARDINAL, 1, desktop) &&
      desktop.size() == 1) {
    current = desktop[0];
  }
  std::vector<unsigned long> areas;
  if (current >= MAX_DESKTOPS ||
      !readPropertyLongs(display, root, atoms.netWorkarea, XA_CARDINAL, 4 * MAX_DESKTOPS, areas) ||
      areas.size() < 4 * (current + 1)) {
    return std::nullopt;
  }
  const unsigned long* area = &areas[4 * current];
  // CARDINALs, but x and y may stand for negative numbers on a screen
  // reaching left of or above its origin.
  const Rect rect{static_cast<std::int32_t>(area[0]), static_cast<std::int32_t>(area[1]),
                  static_cast<std::int32_t>(area[2]), static_cast<std::int32_t>(area[3])};
  if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
  return rect;
}

}  // namespace

std::vector<Monitor> readMonitors(Display* display, Window root, const Atoms& atoms) {
  XWindowAttributes attributes{};
  Rect screen{0, 0, DisplayWidth(display, DefaultScreen(display)),
              DisplayHeight(display, DefaultScreen(display))};
  if (XGetWindowAttributes(display, root, &attributes)) {
    screen = {0, 0, attributes.width, attributes.height};
  }
  std::vector<Monitor> monitors = completeMonitors(randrMonitors(display, root), screen);
  if (const auto reserved = readReservedAreas(display, root, atoms, screen)) {
    for (Monitor& monitor : monitors)
      monitor.workArea = workAreaOf(monitor.bounds, *reserved);
  } else if (const auto workArea = readWorkArea(display, root, atoms)) {
    for (Monitor& monitor : monitors) {
      const Rect part = intersection(monitor.bounds, *workArea);
      if (part.width > 0 && part.height > 0) monitor.workArea = part;
    }
  }
  return monitors;
}

}  // namespace s::gui::native::x11
