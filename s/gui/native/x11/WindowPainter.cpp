#include "s/gui/native/x11/WindowPainter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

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

void paintWindow(X11Window& window, const Rect& area, bool erase) {
  if (!window.isViewable()) return;
  const Rect bounds = window.getBounds();
  const Rect rect = clipped(area, bounds.width, bounds.height);
  if (rect.width <= 0 || rect.height <= 0) return;
  thread::Owned<win::MemDC> dc = thread::obtainOwned<win::MemDC>();
  if (!dc->create(bounds.width, bounds.height)) return;
  dc->fillRect({0, 0, bounds.width, bounds.height}, systemSettings().buttonFace);
  if (erase) {
    NativeMessage message;
    message.kind = MessageKind::EraseBackground;
    message.painter = dc.get();
    message.rect = rect;
    window.deliver(message);
  }
  NativeMessage message;
  message.kind = MessageKind::Paint;
  message.painter = dc.get();
  message.rect = rect;
  window.deliver(message);
  if (window.isDestroyed() || !window.isViewable()) return;
  const std::uint8_t* pixels = dc->getPixels();
  if (pixels == nullptr) return;
  copyPixelsToWindow(window.thread(), window.xid(), pixels, dc->getStride(), bounds.width,
                     bounds.height, rect);
}

}  // namespace s::gui::native::x11
