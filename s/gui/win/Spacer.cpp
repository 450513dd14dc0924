/*
 * Computes the spacer's minimum and preferred sizes from, in that order of priority, a fixed size,
 * a percent of the parent's client size, or the plain minimum and preferred hints. The ignore
 * checks take precedence over all three, and they read the parent each time, so a spacer moved to
 * another box changes its answer. Switching the spacer's orientation swaps only the fixed sizes
 * and the percents.
 */
#include "s/gui/win/Spacer.h"

#include <utility>

#include "s/gui/win/Box.h"

namespace s::gui::win {

using std::int32_t;

void Spacer::clear() {
  Component::clear();
  minWidth_ = minHeight_ = 0;
  preferredWidth_ = preferredHeight_ = 0;
  // The value -1 means "not used": the getters test for >= 0, so a fixed size or a percent of 0 is
  // a real value that collapses the spacer.
  widthPercent_ = heightPercent_ = -1;
  fixedWidth_ = fixedHeight_ = -1;
  vertical_ = false;
}

bool Spacer::widthIgnored() const {
  const IComponent* parent = getParent();
  // The cast is reached only after isA has confirmed that the parent is a Box; under any other
  // parent the width always counts.
  return vertical_ && base::isA(parent, Box::CLASS_TAG) &&
         static_cast<const Box*>(parent)->getLayoutKind() == IBox::ROW;
}

bool Spacer::heightIgnored() const {
  const IComponent* parent = getParent();
  return !vertical_ && base::isA(parent, Box::CLASS_TAG) &&
         static_cast<const Box*>(parent)->getLayoutKind() == IBox::COLUMN;
}

int32_t Spacer::getMinWidth() const {
  if (widthIgnored()) return 0;
  return fixedWidth_ >= 0 ? fixedWidth_ : minWidth_;
}

int32_t Spacer::getMinHeight() const {
  if (heightIgnored()) return 0;
  return fixedHeight_ >= 0 ? fixedHeight_ : minHeight_;
}

int32_t Spacer::getPreferredWidth() const {
  if (widthIgnored()) return 0;
  if (fixedWidth_ >= 0) return fixedWidth_;
  // The result truncates: a parent client width of 300 at 25 gives 75, and 33 percent of 100 gives
  // 33. setWidthPercent clears the fixed width and the fixed width is checked first, so whichever
  // was set last wins.
  if (widthPercent_ >= 0) return parentClientWidth() * widthPercent_ / 100;
  // The preferred size never falls below the minimum: a minimum of 10 with a preferred 5 gives 10.
  return max(minWidth_, preferredWidth_);
}

int32_t Spacer::getPreferredHeight() const {
  if (heightIgnored()) return 0;
  if (fixedHeight_ >= 0) return fixedHeight_;
  if (heightPercent_ >= 0) return parentClientHeight() * heightPercent_ / 100;
  return max(minHeight_, preferredHeight_);
}

void Spacer::setHorizontal() {
  if (!vertical_) return;
  // A horizontal spacer with a fixed width of 20 becomes a vertical one with a fixed height of 20;
  // the minimum and preferred hints stay on their own axes.
  std::swap(fixedWidth_, fixedHeight_);
  std::swap(widthPercent_, heightPercent_);
  vertical_ = false;
}

void Spacer::setVertical() {
  if (vertical_) return;
  std::swap(fixedWidth_, fixedHeight_);
  std::swap(widthPercent_, heightPercent_);
  vertical_ = true;
}

void Spacer::setWidthPercent(int32_t percent) {
  widthPercent_ = percent;
  fixedWidth_ = -1;
}

void Spacer::setHeightPercent(int32_t percent) {
  heightPercent_ = percent;
  fixedHeight_ = -1;
}

void Spacer::setMinSize(int32_t width, int32_t height) {
  minWidth_ = width;
  minHeight_ = height;
}

void Spacer::setPreferredSize(int32_t width, int32_t height) {
  preferredWidth_ = width;
  preferredHeight_ = height;
}

void Spacer::setWidth(int32_t width) {
  minWidth_ = preferredWidth_ = width;
  Component::setWidth(width);
}

void Spacer::setHeight(int32_t height) {
  minHeight_ = preferredHeight_ = height;
  Component::setHeight(height);
}

}  // namespace s::gui::win
