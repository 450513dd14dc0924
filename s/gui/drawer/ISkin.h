#pragma once

#include <string_view>

#include "s/base/IObject.h"
#include "s/thread/IPoolable.h"

namespace s::gui::drawer {

class IBorder;
class IButton;
class ICheckBox;
class ICombo;
class ICounter;
class IGroupBox;
class IListBox;
class IListHeader;
class IMenu;
class IRadioButton;
class IScrollBar;
class ISlider;
class IStatusBar;
class ITabBox;
class IText;

// A named set of drawers, one per kind, built with one colour theme. The
// skin owns its drawers: a setter recycles the drawer it replaces, and
// clearing the skin recycles them all.
class ISkin : public base::IObject, public thread::IPoolable {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_ISkin";

  virtual std::u16string_view getName() const = 0;
  virtual void setName(std::u16string_view name) = 0;
  // The window drawer paints a skinned window's frame and background.
  virtual IBorder* getWindow() const = 0;
  virtual void setWindow(IBorder* drawer) = 0;
  virtual IButton* getButton() const = 0;
  virtual void setButton(IButton* drawer) = 0;
  virtual IText* getText() const = 0;
  virtual void setText(IText* drawer) = 0;
  virtual IScrollBar* getScrollBar() const = 0;
  virtual void setScrollBar(IScrollBar* drawer) = 0;
  virtual ICheckBox* getCheckBox() const = 0;
  virtual void setCheckBox(ICheckBox* drawer) = 0;
  virtual IRadioButton* getRadioButton() const = 0;
  virtual void setRadioButton(IRadioButton* drawer) = 0;
  virtual ISlider* getSlider() const = 0;
  virtual void setSlider(ISlider* drawer) = 0;
  virtual ICounter* getCounter() const = 0;
  virtual void setCounter(ICounter* drawer) = 0;
  virtual IListHeader* getListHeader() const = 0;
  virtual void setListHeader(IListHeader* drawer) = 0;
  virtual IListBox* getListBox() const = 0;
  virtual void setListBox(IListBox* drawer) = 0;
  virtual IStatusBar* getStatusBar() const = 0;
  virtual void setStatusBar(IStatusBar* drawer) = 0;
  virtual IMenu* getMenu() const = 0;
  virtual void setMenu(IMenu* drawer) = 0;
  virtual IGroupBox* getGroupBox() const = 0;
  virtual void setGroupBox(IGroupBox* drawer) = 0;
  virtual ICombo* getCombo() const = 0;
  virtual void setCombo(ICombo* drawer) = 0;
  virtual ITabBox* getTabBox() const = 0;
  virtual void setTabBox(ITabBox* drawer) = 0;
};

}  // namespace s::gui::drawer
