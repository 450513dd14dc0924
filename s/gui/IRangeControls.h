#pragma once

#include <cstdint>

#include "s/gui/ITextControl.h"
#include "s/gui/events/IEventListener.h"

namespace s::gui {

// A horizontal slider over a range of whole numbers. In limit mode a
// second marker (the limit) bounds the position from above: the position
// stays below the limit, the limit above the position. The position
// listeners hear code 0 whenever the user moved the position.
class ISlider : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_ISlider";
  static constexpr std::int32_t POSITION_CHANGED = 0;

  virtual void setRange(std::int32_t minimum, std::int32_t maximum) = 0;
  virtual std::int32_t getMinimum() const = 0;
  virtual std::int32_t getMaximum() const = 0;
  virtual std::int32_t getPosition() const = 0;
  virtual void setPosition(std::int32_t position) = 0;
  // Tick marks every `n` values; Page keys move 10 × n, arrows n.
  virtual void setTicks(std::int32_t n) = 0;
  virtual void showTicks(bool on) = 0;
  // The thumb's length across the track, in pixels.
  virtual void setThumbLength(std::int32_t length) = 0;
  virtual void setLimitMode(bool on) = 0;
  virtual std::int32_t getLimit() const = 0;
  virtual void setLimit(std::int32_t limit) = 0;
  virtual void setMarkColor(std::int32_t r, std::int32_t g, std::int32_t b) = 0;
  virtual void addPositionListener(events::IEventListener* listener) = 0;
  virtual void removePositionListener(events::IEventListener* listener) = 0;
};

// A bar that fills from the minimum up to the position.
class IProgressBar : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IProgressBar";

  virtual void setRange(std::int32_t minimum, std::int32_t maximum) = 0;
  virtual void setPosition(std::int32_t position) = 0;
  virtual std::int32_t getPosition() const = 0;
  virtual std::int32_t getMinimum() const = 0;
  virtual std::int32_t getMaximum() const = 0;
};

}  // namespace s::gui
