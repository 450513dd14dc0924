/*
 * Holds a skin's name and one owned drawer for each control kind. Getters hand out the held
 * pointers, setters take ownership of the new drawer, and clear drops every drawer. SkinBase is a
 * pooled base shared by two concrete skins whose constructors and destructors both call clear, so
 * a skin starts empty and gives up its drawers when destroyed. The theme builders fill in the
 * drawers.
 */
#pragma once

#include <string>

#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/IButton.h"
#include "s/gui/drawer/ICheckBox.h"
#include "s/gui/drawer/ICombo.h"
#include "s/gui/drawer/ICounter.h"
#include "s/gui/drawer/IGroupBox.h"
#include "s/gui/drawer/IListBox.h"
#include "s/gui/drawer/IListHeader.h"
#include "s/gui/drawer/IMenu.h"
#include "s/gui/drawer/IRadioButton.h"
#include "s/gui/drawer/IScrollBar.h"
#include "s/gui/drawer/ISkin.h"
#include "s/gui/drawer/ISlider.h"
#include "s/gui/drawer/IStatusBar.h"
#include "s/gui/drawer/ITabBox.h"
#include "s/gui/drawer/IText.h"
#include "s/thread/Pool.h"

namespace s::gui::drawer::skin {

// The drawers of a skin, owned: each setter recycles the drawer it replaces,
// clearing recycles them all and forgets the name.
template <class T>
class SkinBase : public thread::PooledObject<T, ISkin> {
 public:
  // Every slot declared below must appear here, or clearing leaves that drawer held.
  void clear() override {
    name_.clear();
    window_.reset();
    button_.reset();
    text_.reset();
    scrollBar_.reset();
    checkBox_.reset();
    radioButton_.reset();
    slider_.reset();
    counter_.reset();
    listHeader_.reset();
    listBox_.reset();
    statusBar_.reset();
    menu_.reset();
    groupBox_.reset();
    combo_.reset();
    tabBox_.reset();
  }

  std::u16string_view getName() const override { return name_; }
  // The name is copied, so the caller's view need not outlive the call.
  void setName(std::u16string_view name) override { name_ = name; }
  IBorder* getWindow() const override { return window_.get(); }
  // Each setter goes through replace, so the skin owns the drawer from then on.
  void setWindow(IBorder* drawer) override { replace(window_, drawer); }
  IButton* getButton() const override { return button_.get(); }
  void setButton(IButton* drawer) override { replace(button_, drawer); }
  IText* getText() const override { return text_.get(); }
  void setText(IText* drawer) override { replace(text_, drawer); }
  IScrollBar* getScrollBar() const override { return scrollBar_.get(); }
  void setScrollBar(IScrollBar* drawer) override { replace(scrollBar_, drawer); }
  ICheckBox* getCheckBox() const override { return checkBox_.get(); }
  void setCheckBox(ICheckBox* drawer) override { replace(checkBox_, drawer); }
  IRadioButton* getRadioButton() const override { return radioButton_.get(); }
  void setRadioButton(IRadioButton* drawer) override { replace(radioButton_, drawer); }
  ISlider* getSlider() const override { return slider_.get(); }
  void setSlider(ISlider* drawer) override { replace(slider_, drawer); }
  ICounter* getCounter() const override { return counter_.get(); }
  void setCounter(ICounter* drawer) override { replace(counter_, drawer); }
  IListHeader* getListHeader() const override { return listHeader_.get(); }
  void setListHeader(IListHeader* drawer) override { replace(listHeader_, drawer); }
  IListBox* getListBox() const override { return listBox_.get(); }
  void setListBox(IListBox* drawer) override { replace(listBox_, drawer); }
  IStatusBar* getStatusBar() const override { return statusBar_.get(); }
  void setStatusBar(IStatusBar* drawer) override { replace(statusBar_, drawer); }
  IMenu* getMenu() const override { return menu_.get(); }
  void setMenu(IMenu* drawer) override { replace(menu_, drawer); }
  IGroupBox* getGroupBox() const override { return groupBox_.get(); }
  void setGroupBox(IGroupBox* drawer) override { replace(groupBox_, drawer); }
  ICombo* getCombo() const override { return combo_.get(); }
  void setCombo(ICombo* drawer) override { replace(combo_, drawer); }
  ITabBox* getTabBox() const override { return tabBox_.get(); }
  void setTabBox(ITabBox* drawer) override { replace(tabBox_, drawer); }

 private:
  template <class D>
  static void replace(thread::Owned<D>& slot, D* drawer) {
    // Setting the drawer already held leaves the slot untouched, so setting the current drawer
    // again does not recycle the drawer being kept.
    if (slot.get() != drawer) slot.reset(drawer);
  }

  std::u16string name_;
  // The getters return raw pointers into these slots, which stay meaningful only until the slot is
  // replaced or cleared.
  thread::Owned<IBorder> window_;
  thread::Owned<IButton> button_;
  thread::Owned<IText> text_;
  thread::Owned<IScrollBar> scrollBar_;
  thread::Owned<ICheckBox> checkBox_;
  thread::Owned<IRadioButton> radioButton_;
  thread::Owned<ISlider> slider_;
  thread::Owned<ICounter> counter_;
  thread::Owned<IListHeader> listHeader_;
  thread::Owned<IListBox> listBox_;
  thread::Owned<IStatusBar> statusBar_;
  thread::Owned<IMenu> menu_;
  thread::Owned<IGroupBox> groupBox_;
  thread::Owned<ICombo> combo_;
  thread::Owned<ITabBox> tabBox_;
};

// The skin of the "ThinWindow" themes: thin drawers and a skinned window frame.
class ThinWindow final : public SkinBase<ThinWindow> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_skin_ThinWindow";

  // Clearing at construction leaves the name empty and every slot without a drawer.
  ThinWindow() { clear(); }
  // Clearing in the destructor recycles every drawer the skin still holds.
  ~ThinWindow() override { clear(); }
};

// The skin of the "Thin" themes.
class Thin final : public SkinBase<Thin> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_skin_Thin";

  Thin() { clear(); }
  ~Thin() override { clear(); }
};

}  // namespace s::gui::drawer::skin
