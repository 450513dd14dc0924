/*
 * Declares the check box on CheckControl. setChecked tells the listeners and setCheckedQuietly
 * turns notifying off; both go through applyCheck, which ignores an unchanged state.
 */
#pragma once

#include "s/gui/ICheckControl.h"
#include "s/gui/win/control/CheckControl.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

class CheckBox final
    : public thread::PooledObject<CheckBox, control::CheckControl<ICheckBox, drawer::ICheckBox>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_CheckBox";

  CheckBox() { clear(); }
  ~CheckBox() override { clear(); }
  CheckBox(const CheckBox&) = delete;
  CheckBox& operator=(const CheckBox&) = delete;

  void setChecked(bool on) override;
  void setCheckedQuietly(bool on) override;

 protected:
  // A user's click goes through setChecked, so the listeners hear it.
  void userClicked() override { setChecked(!isChecked()); }

 private:
  void applyCheck(bool on);
};

}  // namespace s::gui::win
