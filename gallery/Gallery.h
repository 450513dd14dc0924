#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gallery/Section.h"
#include "gallery/Style.h"
#include "s/gui/drawer/ISkin.h"

namespace tintery::gallery {

// The gallery's picture: titled sections in two columns (glyphs, button
// looks, one sample of every drawer kind and the layouts on the left, the
// languages' own names on the right), painted with one skin over the skin's
// window background and frame.
class Gallery {
 public:
  // `languageNames`: the names shown in the languages column.
  Gallery(s::gui::drawer::ISkin& skin, std::vector<std::u16string> languageNames);
  ~Gallery();
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  // The size of the whole picture.
  Size size() const { return size_; }
  // Paints the picture with its top-left corner at the drawing area's origin.
  void paint(s::gui::IDrawContext& dc);
  // Where parts of the picture went in the last paint.
  const Landmarks& landmarks() const { return marks_; }
  const Style& style() const { return style_; }

 private:
  // Paints every section; returns the size taken.
  Size paintSections(s::gui::IDrawContext& dc);

  Style style_;
  std::vector<std::unique_ptr<Section>> left_;
  std::vector<std::unique_ptr<Section>> right_;
  Size size_;
  Landmarks marks_;
};

}  // namespace tintery::gallery
