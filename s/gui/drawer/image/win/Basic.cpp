/*
 * Paints an image control. It fills the background when that is switched on, then lays in the
 * picture, scaled as fit asks and centred under a clip. The frame is drawn last, so the picture
 * never covers it.
 */
#include "s/gui/drawer/image/win/Basic.h"

#include <algorithm>

#include "s/gui/drawer/SystemColors.h"
#include "s/image/IBufferedImage.h"

namespace s::gui::drawer::image::win {

void Basic::clear() {
  colors_[IMAGE_BACKGROUND] = SystemColors::buttonFace();
  colors_[IMAGE_FRAME] = SystemColors::FRAME;
  fillBackground_ = true;
  framed_ = false;
}

void Basic::paint(IDrawContext& dc, const DrawRect& rect, ::s::image::IBufferedImage* image,
                  std::int32_t fit) {
  if (rect.isEmpty()) return;
  if (fillBackground_) fill(dc, rect, colors_[IMAGE_BACKGROUND]);
  if (image != nullptr && image->getWidth() > 0 && image->getHeight() > 0) {
    ::s::image::IBufferedImage* shown = image;
    const std::int32_t w = image->getWidth(), h = image->getHeight();
    // Stretch scales to the rectangle exactly, whatever the aspect. Shrink scales only when the
    // picture is larger, to at most the rectangle per axis. Any other fit value draws the picture
    // at its own size.
    if (fit == FIT_STRETCH && (w != rect.width() || h != rect.height())) {
      shown = image->getScaled(rect.width(), rect.height(), false);
    } else if (fit == FIT_SHRINK && (w > rect.width() || h > rect.height())) {
      shown = image->getScaled(std::min(w, rect.width()), std::min(h, rect.height()), true);
    }
    // When getScaled gives null, no picture is drawn, but the background and frame still are.
    if (shown != nullptr) {
      // Centred and cut at the rectangle's edges.
      dc.setClip(rect.toRect());
      // A picture larger than the rectangle gets a negative offset: 50 wide in 30 starts 10 pixels
      // left, and the clip cuts 10 pixels from each side.
      dc.drawImage(*shown, rect.left + (rect.width() - shown->getWidth()) / 2,
                   rect.top + (rect.height() - shown->getHeight()) / 2);
      dc.clearClip();
    }
  }
  if (framed_) dc.drawFrame(rect.toRect(), colors_[IMAGE_FRAME]);
}

}  // namespace s::gui::drawer::image::win
