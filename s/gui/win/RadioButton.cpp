/*
 * Checks radio buttons. A user click unchecks every checked RadioButton among the parent's other
 * children, with notification, and then checks this one.
 */
#include "s/gui/win/RadioButton.h"

#include "s/base/IObject.h"

namespace s::gui::win {

void RadioButton::setChecked(bool on, bool notify) {
  // A call from another thread re-runs itself on the window's thread.
  if (handedToWindowThread([&] { setChecked(on, notify); })) return;
  withNotify(notify, [&] { tellState(on, STATE_SET, STATE_SET); });
}

// Two ties together make the target editable while checked and read-only while unchecked.
void RadioButton::editableWhenCheckedElseReadOnly(IComponent* target) {
  tie(control::TieIns::EDITABLE_WHEN_CHECKED, target);
  tie(control::TieIns::READ_ONLY_WHEN_UNCHECKED, target);
}

void RadioButton::userClicked() {
  IComponent* parent = getParent();
  if (parent != nullptr) {
    for (std::int32_t i = 0; i < parent->getChildCount(); ++i) {
      IComponent* sibling = parent->getChild(i);
      if (sibling == this || sibling == nullptr) continue;
      auto* other = dynamic_cast<RadioButton*>(sibling);
      if (other != nullptr && other->isChecked()) other->setChecked(false, true);
    }
  }
  setChecked(true, true);
}

}  // namespace s::gui::win
