#include "s/gui/native/x11/WindowPainter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "s/gui/IDrawContext.h"
#include "s/gui/native/Scale.h"
#include "s/gui/native/draw/MemDC.h"
#include "s/gui/native/x11/UiThread.h"
#include "s/gui/native/x11/X11Window.h"

namespace s::gui::native::x11 {

namespace {

Rect clipped(const Rect& rect, std::int32_t width, std::int32_t height) {
  const std::int32_t left = std::max(rect.x, 0);
  const std::int32_t top = std::max(rect.y, 0);
  const std::int32_t right = std::min(rect.x + rect.width, width);
  const std::int32_t bottom = std::min(rect.y + rect.height, height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

// Scales an 8-bit channel into the bits of `mask`.
unsigned long channel(std::uint32_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((value * top + 127) / 255) << shift;
}

}  // namespace

// The surface's pixels (premultiplied, so over the opaque button face they
// are plain colours) to the window: straight from the surface when the
// visual is 24-bit true colour with the usual masks, pixel by pixel
// otherwise.
void copyPixelsToWindow(UiThread& thread, Window window, const std::uint8_t* pixels,
                        std::int32_t stride, std::int32_t width, std::int32_t height,
                        const Rect& rect) {
  Display* display = thread.display();
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  const bool direct = (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 &&
                      visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
  if (direct) {
    XImage* image = XCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(pixels)),
                                 static_cast<unsigned int>(width),
                                 static_cast<unsigned int>(height), 32, stride);
    if (image == nullptr) return;
    // The surface holds 32-bit words in the machine's byte order.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(display, window, thread.gc(), image, rect.x, rect.y, rect.x, rect.y,
              static_cast<unsigned int>(rect.width), static_cast<unsigned int>(rect.height));
    image->data = nullptr;  // the surface's, not ours to free
    XDestroyImage(image);
    return;
  }
  XImage* image = XCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, 0,
                               nullptr, static_cast<unsigned int>(rect.width),
                               static_cast<unsigned int>(rect.height), 32, 0);
  if (image == nullptr) return;
  image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line),
                                               static_cast<std::size_t>(rect.height)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return;
  }
  for (std::int32_t y = 0; y < rect.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        pixels + static_cast<std::ptrdiff_t>(rect.y + y) * stride);
    for (std::int32_t x = 0; x < rect.width; ++x) {
      const std::uint32_t pixel = row[rect.x + x];
      const unsigned long value = channel((pixel >> 16) & 0xFF, visual->red_mask) |
                                  channel((pixel >> 8) & 0xFF, visual->green_mask) |
                                  channel(pixel & 0xFF, visual->blue_mask);
      XPutPixel(image, x, y, value);
    }
  }
  XPutImage(display, window, thread.gc(), image, 0, 0, rect.x, rect.y,
            static_cast<unsigned int>(rect.width), static_cast<unsigned int>(rect.height));
  XDestroyImage(image);  // frees the data too
}

namespace {

// A parent a transparent window shows through, and where the window lies in it.
struct Behind {
  X11Window* window;
  std::int32_t dx;
  std::int32_t dy;
};

// The parents that show through `window`, innermost first: up to and with
// the first one that is not transparent itself.
std::vector<Behind> windowsBehind(X11Window& window) {
  std::vector<Behind> behind;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  for (X11Window* current = &window; current->isTransparent() && current->parent() != nullptr;) {
    const Rect bounds = current->getBounds();
    dx += bounds.x;
    dy += bounds.y;
    current = current->parent();
    behind.push_back({current, dx, dy});
  }
  return behind;
}

void paintMessage(X11Window& window, MessageKind kind, IDrawContext& dc, const Rect& rect) {
  NativeMessage message;
  message.kind = kind;
  message.dc = &dc;
  message.rect = rect;
  window.deliver(message);
}

// Transparent children show this window through them: what changed here
// changes there too.
void repaintTransparentChildren(X11Window& window, const Rect& rect) {
  for (X11Window* child : window.children()) {
    if (!child->isTransparent() || !child->isViewable()) continue;
    const Rect bounds = child->getBounds();
    const Rect inChild = clipped({rect.x - bounds.x, rect.y - bounds.y, rect.width, rect.height},
                                 bounds.width, bounds.height);
    if (inChild.width > 0 && inChild.height > 0) child->repaintRect(inChild, false);
  }
}

}  // namespace

void paintWindow(X11Window& window, const Rect& area, bool erase) {
  if (!window.isViewable()) return;
  const Rect bounds = window.getBounds();
  const Rect rect = clipped(area, bounds.width, bounds.height);
  if (rect.width <= 0 || rect.height <= 0) return;
  // The surface has the window's size on the screen; painters draw on it
  // in logical pixels, scaled up to the screen's.
  const Scale& scale = window.thread().scaling();
  const Rect device = scale.toDevice(bounds);
  thread::Owned<win::MemDC> dc = thread::obtainOwned<win::MemDC>();
  if (!dc->create(device.width, device.height)) return;
  dc->setScale(scale.factor());
  // One more logical pixel each way covers what rounding leaves at the edge.
  dc->fillRect({0, 0, bounds.width + 1, bounds.height + 1}, systemSettings().buttonFace);
  const std::vector<Behind> behind = windowsBehind(window);
  for (auto parent = behind.rbegin(); parent != behind.rend(); ++parent) {
    dc->save();
    dc->translate(-parent->dx, -parent->dy);
    const Rect inParent{rect.x + parent->dx, rect.y + parent->dy, rect.width, rect.height};
    dc->clipTo(inParent);
    paintMessage(*parent->window, MessageKind::Paint, *dc, inParent);
    dc->restore();
    if (window.isDestroyed()) return;
  }
  dc->save();
  dc->clipTo(rect);
  if (erase) paintMessage(window, MessageKind::EraseBackground, *dc, rect);
  paintMessage(window, MessageKind::Paint, *dc, rect);
  dc->restore();
  if (window.isDestroyed() || !window.isViewable()) return;
  repaintTransparentChildren(window, rect);
  const std::uint8_t* pixels = dc->getPixels();
  if (pixels == nullptr) return;
  const Rect deviceRect = clipped(scale.toDevice(rect), device.width, device.height);
  if (deviceRect.width <= 0 || deviceRect.height <= 0) return;
  copyPixelsToWindow(window.thread(), window.xid(), pixels, dc->getStride(), device.width,
                     device.height, deviceRect);
}

}  // namespace s::gui::native::x11
