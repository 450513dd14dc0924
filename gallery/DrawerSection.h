#pragma once

#include "gallery/Section.h"
#include "s/image/win/BufferedImage.h"
#include "s/thread/Pool.h"

namespace tintery::gallery {

// One captioned sample of every drawer kind of the skin, in three columns:
// controls, lists and bars, frames and texts.
class DrawerSection final : public Section {
 public:
  DrawerSection();
  std::u16string_view title() const override { return u"Drawers"; }
  Size paint(s::gui::IDrawContext& dc, const Style& style, s::gui::Point origin, std::int32_t width,
             Landmarks& marks) override;

 private:
  // The image drawer's picture: hues from left to right, brighter towards
  // the top.
  s::thread::Owned<s::image::win::BufferedImage> picture_;
};

}  // namespace tintery::gallery
