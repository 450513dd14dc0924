#pragma once

#include <cstdint>

#include "s/gui/drawer/IDrawer.h"

namespace s::image {
class IBufferedImage;
}

namespace s::gui::drawer {

// How a picture is fitted into the rectangle.
enum ImageFit : std::int32_t {
  FIT_CENTER = 0,   // at its own size, centred, cut at the edges
  FIT_SHRINK = 1,   // scaled down (never up) to fit, keeping its proportions, centred
  FIT_STRETCH = 2,  // scaled to the rectangle
};

// A picture in a rectangle over the background of slot 0, framed in slot 1
// when the frame is on.
class IImage : public IDrawer {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IImage";

  // `image` may be null (only the background is painted). The picture is
  // cut at the rectangle with the context's clip, which is lifted afterwards.
  virtual void paint(IDrawContext& dc, const DrawRect& rect, ::s::image::IBufferedImage* image,
                     std::int32_t fit) = 0;
};

}  // namespace s::gui::drawer
