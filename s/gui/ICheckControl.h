#pragma once

#include <cstdint>

#include "s/gui/ITextControl.h"
#include "s/gui/events/IEventListener.h"

namespace s::gui {

// What check boxes and radio buttons share: the checked state, listeners
// told when it becomes checked or unchecked, and tie-ins that enable,
// disable or make editable other components with the state. Texts show an
// ampersand as itself.
class ICheckControl : public ITextControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_ICheckControl";

  virtual bool isChecked() const = 0;
  virtual void addCheckedListener(events::IEventListener* listener) = 0;
  virtual void addUncheckedListener(events::IEventListener* listener) = 0;
  virtual void removeListener(events::IEventListener* listener) = 0;

  // Tie-ins: `target` follows the state.
  virtual void enableWhenChecked(IComponent* target) = 0;
  virtual void disableWhenUnchecked(IComponent* target) = 0;
  virtual void enableWhenUnchecked(IComponent* target) = 0;
  virtual void disableWhenChecked(IComponent* target) = 0;
  // Enabled while checked, disabled while unchecked.
  virtual void enableWhenCheckedElseDisable(IComponent* target) = 0;
  // Disabled while checked, enabled while unchecked.
  virtual void disableWhenCheckedElseEnable(IComponent* target) = 0;
};

// A check box: tells its checked listeners code 1 when it becomes checked
// and its unchecked listeners code 2 when it becomes unchecked.
class ICheckBox : public ICheckControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_ICheckBox";
  static constexpr std::int32_t CHECKED = 1;
  static constexpr std::int32_t UNCHECKED = 2;

  virtual void setChecked(bool on) = 0;
  // The same without telling the listeners.
  virtual void setCheckedQuietly(bool on) = 0;
};

// A radio button: checking it unchecks the other radio buttons of its
// parent. It tells its checked or unchecked listeners code 0 whenever its
// state is set, changed or not.
class IRadioButton : public ICheckControl {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_IRadioButton";
  static constexpr std::int32_t STATE_SET = 0;

  virtual void setChecked(bool on, bool notify) = 0;
  // Editable while checked, read-only while unchecked.
  virtual void editableWhenCheckedElseReadOnly(IComponent* target) = 0;
};

}  // namespace s::gui
