#pragma once

#include <cstdint>

#include "s/gui/ISpacer.h"
#include "s/gui/win/Component.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// An empty component that takes space in a layout: a fixed size, a percent of
// the parent's client size, or plain minimum and preferred sizes. A vertical
// spacer in a row takes no width; a horizontal one in a column takes no
// height.
class Spacer final : public thread::PooledObject<Spacer, Component<ISpacer>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_Spacer";

  Spacer() { clear(); }
  ~Spacer() override { clear(); }
  Spacer(const Spacer&) = delete;
  Spacer& operator=(const Spacer&) = delete;

  void clear() override;
  void onEvent(base::IObject*, std::int32_t) override {}

  std::int32_t getMinWidth() const override;
  std::int32_t getMinHeight() const override;
  std::int32_t getMinClientWidth() const override { return getMinWidth(); }
  std::int32_t getMinClientHeight() const override { return getMinHeight(); }
  std::int32_t getPreferredWidth() const override;
  std::int32_t getPreferredHeight() const override;
  std::int32_t getPreferredClientWidth() const override { return getPreferredWidth(); }
  std::int32_t getPreferredClientHeight() const override { return getPreferredHeight(); }

  // Turning the spacer swaps its fixed sizes and its percents, so that the
  // length it had along one axis it now has along the other.
  void setHorizontal();
  void setVertical();
  bool isVertical() const { return vertical_; }
  // A percent of the parent's client size (-1: not used); clears the fixed size.
  void setWidthPercent(std::int32_t percent);
  void setHeightPercent(std::int32_t percent);
  // Fixed sizes (-1: not used).
  void setFixedWidth(std::int32_t width) { fixedWidth_ = width; }
  void setFixedHeight(std::int32_t height) { fixedHeight_ = height; }
  void setMinSize(std::int32_t width, std::int32_t height);
  void setPreferredSize(std::int32_t width, std::int32_t height);
  // Size hints: the spacer's minimum and preferred width (height) become
  // `width` (`height`), and so does its current size.
  void setWidth(std::int32_t width) override;
  void setHeight(std::int32_t height) override;

 private:
  // True when the parent's layout runs across this spacer's axis.
  bool widthIgnored() const;
  bool heightIgnored() const;

  std::int32_t minWidth_;
  std::int32_t minHeight_;
  std::int32_t preferredWidth_;
  std::int32_t preferredHeight_;
  std::int32_t widthPercent_;
  std::int32_t heightPercent_;
  std::int32_t fixedWidth_;
  std::int32_t fixedHeight_;
  bool vertical_;
};

}  // namespace s::gui::win
