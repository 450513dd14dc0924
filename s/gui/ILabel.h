#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/ITextControl.h"
#include "s/gui/events/IEventListener.h"

namespace s::gui {

// A line of text. A link label reacts to the pointer (hover and pressed
// looks) and opens its target with the desktop's default handler when
// clicked; any other label lets the pointer through to what lies beneath.
class ILabel : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_ILabel";
  // The click listeners' code.
  static constexpr std::int32_t CLICKED = 1;

  using ITextControl::setText;
  // From any thread; runs on the window's thread.
  virtual void setText(std::u16string_view text, bool repaint) = 0;
  // Shows `text` for `milliseconds`, then the text it replaced again.
  virtual void showTextFor(std::u16string_view text, std::int32_t milliseconds) = 0;
  // A non-empty target makes the label a link.
  virtual void setLink(bool on, std::u16string_view target) = 0;
  virtual bool isLink() const = 0;
  // TextAlign bits (IDrawContext.h); left and middle by default.
  virtual void setAlign(std::int32_t align) = 0;
  virtual void addClickListener(events::IEventListener* listener) = 0;
  virtual void removeClickListener(events::IEventListener* listener) = 0;
};

}  // namespace s::gui
