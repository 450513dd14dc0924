/*
 * Keeps a picture pointer with an ownership flag and a fit mode. It hands both to the chosen image
 * drawer when painting, and it reports the picture's own size as the preferred size.
 */
#include "s/gui/win/Image.h"

#include "s/image/IBufferedImage.h"

namespace s::gui::win {

void Image::clear() {
  Control::clear();
  drawer_.reset();
  releaseImage();
  fit_ = drawer::FIT_SHRINK;
}

void Image::releaseImage() {
  if (image_ != nullptr && owned_) image_->recycle();
  image_ = nullptr;
  owned_ = false;
}

void Image::setImage(image::IBufferedImage* image, bool owned) {
  if (handedToWindowThread([&] { setImage(image, owned); })) return;
  // Passing the same pointer again keeps it. Releasing first would recycle the very picture just
  // passed in.
  if (image != image_) releaseImage();
  image_ = image;
  // A null picture is never marked owned, so releaseImage has nothing to recycle afterwards.
  owned_ = owned && image != nullptr;
  relayout();
}

void Image::setFit(std::int32_t fit) {
  fit_ = fit;
  repaint();
}

void Image::setDrawer(drawer::IImage* drawer, bool owned) {
  drawer_.set(drawer, owned);
  repaint();
}

void Image::paint(IDrawContext& dc, const drawer::DrawRect& client) {
  paintBackground(dc);
  if (drawer::IImage* drawer = drawer_.get(skin())) drawer->paint(dc, client, image_, fit_);
}

TextSize Image::measure(IDrawContext&, TextSize& minimum) const {
  minimum = {0, 0};
  if (image_ == nullptr) return {};
  return {image_->getWidth(), image_->getHeight()};
}

}  // namespace s::gui::win
