#pragma once

#include <cstdint>

#include "s/gui/ITextControl.h"

namespace s::image {
class IBufferedImage;
}

namespace s::gui {

// A picture in the layout, fitted into its area (drawer::ImageFit).
class IImageView : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IImageView";

  // `owned`: the control recycles the picture when it is replaced or cleared.
  virtual void setImage(image::IBufferedImage* image, bool owned) = 0;
  virtual image::IBufferedImage* getImage() const = 0;
  virtual void setFit(std::int32_t fit) = 0;
};

}  // namespace s::gui
