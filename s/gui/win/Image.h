/*
 * Declares the image control, a pooled control whose picture, ownership flag and fit mode are set
 * through IImageView and read back when painting and measuring. The constructor and destructor
 * both call clear. A new or reused object therefore starts with no picture, the default drawer
 * choice and FIT_SHRINK.
 */
#pragma once

#include <cstdint>

#include "s/gui/IImageView.h"
#include "s/gui/drawer/IImage.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// Shows a picture, fitted as asked, painted by the picture drawer.
class Image final : public thread::PooledObject<Image, Control<IImageView>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_Image";

  Image() { clear(); }
  ~Image() override { clear(); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  void clear() override;
  void setImage(image::IBufferedImage* image, bool owned) override;
  image::IBufferedImage* getImage() const override { return image_; }
  void setFit(std::int32_t fit) override;
  void setDrawer(drawer::IImage* drawer, bool owned);

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;

 private:
  void releaseImage();

  mutable control::DrawerChoice<drawer::IImage> drawer_;
  image::IBufferedImage* image_ = nullptr;
  // True only when image_ is non-null and was handed over as owned; only then does releaseImage
  // recycle it.
  bool owned_ = false;
  std::int32_t fit_ = drawer::FIT_SHRINK;
};

}  // namespace s::gui::win
