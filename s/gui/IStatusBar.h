#pragma once

#include <cstdint>

#include "s/gui/ITextControl.h"

namespace s::gui {

class IBox;

// The bar docked at the bottom of a window (IWindow::setStatusBar): one
// content component over its whole area and, when asked, a size grip in
// the bottom-right corner. The pointer goes through the bar to the window
// except on the grip.
class IStatusBar : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IStatusBar";
  static constexpr std::int32_t GRIP_SIZE = 12;

  // The content (not owned) fills the bar; `relayout` lays the window out.
  virtual void setContent(IComponent* content, bool relayout) = 0;
  virtual IComponent* getContent() const = 0;
  virtual void setResizer(bool on) = 0;
  virtual bool hasResizer() const = 0;
  // The bar's height (-1: the content's preferred height).
  virtual void setFixedHeight(std::int32_t height) = 0;
};

// A frame with a title around a box of its own (pile layout by default).
class IGroupBox : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IGroupBox";

  virtual IBox* getBox() const = 0;
  // The title: the control's text (setText, setTextId).
  virtual void setTitle(std::u16string_view title) = 0;
  virtual void setTitleId(std::int32_t textId) = 0;
};

}  // namespace s::gui
