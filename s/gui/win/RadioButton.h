#pragma once

#include "s/gui/ICheckControl.h"
#include "s/gui/win/control/CheckControl.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// Radio buttons that share a parent form a group: the user's click checks
// one and unchecks the others.
class RadioButton final
    : public thread::PooledObject<RadioButton,
                                  control::CheckControl<IRadioButton, drawer::IRadioButton>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_RadioButton";

  RadioButton() { clear(); }
  ~RadioButton() override { clear(); }
  RadioButton(const RadioButton&) = delete;
  RadioButton& operator=(const RadioButton&) = delete;

  void setChecked(bool on, bool notify) override;
  void editableWhenCheckedElseReadOnly(IComponent* target) override;

 protected:
  void userClicked() override;
};

}  // namespace s::gui::win
