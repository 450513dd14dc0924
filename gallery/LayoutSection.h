#pragma once

#include <vector>

#include "gallery/LayoutDemo.h"
#include "gallery/Section.h"

namespace tintery::gallery {

// A framed box for each layout kind with its spacers in colours, where the
// toolkit placed them.
class LayoutSection final : public Section {
 public:
  std::u16string_view title() const override { return u"Layouts"; }
  Size paint(s::gui::IDrawContext& dc, const Style& style, s::gui::Point origin, std::int32_t width,
             Landmarks& marks) override;

 private:
  std::vector<LaidOutBox> boxes_;
  std::int32_t boxWidth_ = 0;
};

}  // namespace tintery::gallery
