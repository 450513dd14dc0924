#include "s/gui/native/x11/WindowIcon.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "s/gui/native/IconPictures.h"

namespace s::gui::native::x11 {

namespace {

// Room in the request for what is not the property's data.
constexpr long REQUEST_HEADER_UNITS = 64;

}  // namespace

std::vector<unsigned long> netWmIconItems(const std::vector<IconPicture>& pictures,
                                          std::size_t maxItems) {
  std::vector<unsigned long> items;
  for (const IconPicture& picture : pictures) {
    if (!isUsableIcon(picture)) continue;
    if (picture.argb.size() + 2 > maxItems - items.size()) continue;
    items.push_back(static_cast<unsigned long>(picture.width));
    items.push_back(static_cast<unsigned long>(picture.height));
    items.insert(items.end(), picture.argb.begin(), picture.argb.end());
  }
  return items;
}

void setWindowIcon(Display* display, Window window, Atom netWmIcon,
                   const std::vector<IconPicture>& pictures) {
  // The largest request the server takes, in 4-byte units.
  long units = XExtendedMaxRequestSize(display);
  if (units <= 0) units = XMaxRequestSize(display);
  const auto maxItems = static_cast<std::size_t>(std::max(units - REQUEST_HEADER_UNITS, 0L));
  const std::vector<unsigned long> items = netWmIconItems(pictures, maxItems);
  if (items.empty()) {
    XDeleteProperty(display, window, netWmIcon);
    return;
  }
  // Below the request size limit, so the count fits an int.
  XChangeProperty(display, window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()),
                  static_cast<int>(items.size()));
}

}  // namespace s::gui::native::x11
