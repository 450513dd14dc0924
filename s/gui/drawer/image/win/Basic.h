#pragma once

#include "s/gui/drawer/DrawerBase.h"
#include "s/gui/drawer/IImage.h"

namespace s::gui::drawer::image::win {

enum ImageColorSlot : std::int32_t { IMAGE_BACKGROUND = 0, IMAGE_FRAME = 1 };

// Fills the background (unless it is switched off), lays the picture into the
// rectangle as `fit` says, and frames it when the frame is on.
class Basic final : public ColoredDrawer<Basic, IImage, 2> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_image_win_Basic";

  Basic() { clear(); }
  void clear() override;
  void paint(IDrawContext& dc, const DrawRect& rect, ::s::image::IBufferedImage* image,
             std::int32_t fit) override;

  bool isBackgroundFilled() const { return fillBackground_; }
  void setBackgroundFilled(bool on) { fillBackground_ = on; }
  bool isFramed() const { return framed_; }
  void setFramed(bool on) { framed_ = on; }

 private:
  bool fillBackground_ = true;
  bool framed_ = false;
};

}  // namespace s::gui::drawer::image::win
