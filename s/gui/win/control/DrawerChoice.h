#pragma once

#include "s/gui/drawer/BasicLook.h"
#include "s/gui/drawer/ISkin.h"

namespace s::gui::win::control {

// The drawer of each kind a skin holds, and the basic one for controls
// without a skin.
inline drawer::IButton* skinDrawer(const drawer::ISkin& skin, drawer::IButton*) {
  return skin.getButton();
}
inline drawer::IText* skinDrawer(const drawer::ISkin& skin, drawer::IText*) {
  return skin.getText();
}
inline drawer::ICheckBox* skinDrawer(const drawer::ISkin& skin, drawer::ICheckBox*) {
  return skin.getCheckBox();
}
inline drawer::IRadioButton* skinDrawer(const drawer::ISkin& skin, drawer::IRadioButton*) {
  return skin.getRadioButton();
}
inline drawer::ISlider* skinDrawer(const drawer::ISkin& skin, drawer::ISlider*) {
  return skin.getSlider();
}
inline drawer::IStatusBar* skinDrawer(const drawer::ISkin& skin, drawer::IStatusBar*) {
  return skin.getStatusBar();
}
inline drawer::IMenu* skinDrawer(const drawer::ISkin& skin, drawer::IMenu*) {
  return skin.getMenu();
}
inline drawer::IGroupBox* skinDrawer(const drawer::ISkin& skin, drawer::IGroupBox*) {
  return skin.getGroupBox();
}
inline drawer::ICombo* skinDrawer(const drawer::ISkin& skin, drawer::ICombo*) {
  return skin.getCombo();
}
inline drawer::IListBox* skinDrawer(const drawer::ISkin& skin, drawer::IListBox*) {
  return skin.getListBox();
}
inline drawer::IScrollBar* skinDrawer(const drawer::ISkin& skin, drawer::IScrollBar*) {
  return skin.getScrollBar();
}
inline drawer::ICounter* skinDrawer(const drawer::ISkin& skin, drawer::ICounter*) {
  return skin.getCounter();
}
// Skins hold no picture drawer: pictures always use the basic one.
inline drawer::IImage* skinDrawer(const drawer::ISkin&, drawer::IImage*) {
  return nullptr;
}

inline drawer::IButton* basicDrawer(drawer::IButton*) {
  return drawer::basic::obtainButton();
}
inline drawer::IText* basicDrawer(drawer::IText*) {
  return drawer::basic::obtainText();
}
inline drawer::ICheckBox* basicDrawer(drawer::ICheckBox*) {
  return drawer::basic::obtainCheckBox();
}
inline drawer::IRadioButton* basicDrawer(drawer::IRadioButton*) {
  return drawer::basic::obtainRadioButton();
}
inline drawer::ISlider* basicDrawer(drawer::ISlider*) {
  return drawer::basic::obtainSlider();
}
inline drawer::IStatusBar* basicDrawer(drawer::IStatusBar*) {
  return drawer::basic::obtainStatusBar();
}
inline drawer::IMenu* basicDrawer(drawer::IMenu*) {
  return drawer::basic::obtainMenu();
}
inline drawer::IGroupBox* basicDrawer(drawer::IGroupBox*) {
  return drawer::basic::obtainGroupBox();
}
inline drawer::ICombo* basicDrawer(drawer::ICombo*) {
  return drawer::basic::obtainCombo();
}
inline drawer::IListBox* basicDrawer(drawer::IListBox*) {
  return drawer::basic::obtainListBox();
}
inline drawer::IScrollBar* basicDrawer(drawer::IScrollBar*) {
  return drawer::basic::obtainScrollBar();
}
inline drawer::IImage* basicDrawer(drawer::IImage*) {
  return drawer::basic::obtainImage();
}

// Which drawer of kind `D` a control paints with: its own when one was set,
// else the current skin's of its window, else a basic one it obtains on
// first use and keeps.
template <class D>
class DrawerChoice {
 public:
  DrawerChoice() = default;
  DrawerChoice(const DrawerChoice&) = delete;
  DrawerChoice& operator=(const DrawerChoice&) = delete;
  ~DrawerChoice() { reset(); }

  // `owned`: the control recycles the drawer when it is replaced or cleared.
  void set(D* drawer, bool owned) {
    if (drawer == own_) {
      owned_ = owned;
      return;
    }
    releaseOwn();
    own_ = drawer;
    owned_ = owned && drawer != nullptr;
  }
  D* own() const { return own_; }

  // Never null (unless no basic drawer can be had).
  D* get(const drawer::ISkin* skin) {
    if (own_ != nullptr) return own_;
    if (skin != nullptr) {
      if (D* fromSkin = skinDrawer(*skin, static_cast<D*>(nullptr))) return fromSkin;
    }
    if (basic_ == nullptr) basic_ = basicDrawer(static_cast<D*>(nullptr));
    return basic_;
  }

  void reset() {
    releaseOwn();
    if (basic_ != nullptr) basic_->recycle();
    basic_ = nullptr;
  }

 private:
  void releaseOwn() {
    if (own_ != nullptr && owned_) own_->recycle();
    own_ = nullptr;
    owned_ = false;
  }

  D* own_ = nullptr;
  bool owned_ = false;
  D* basic_ = nullptr;
};

}  // namespace s::gui::win::control
