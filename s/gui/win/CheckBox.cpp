#include "s/gui/win/CheckBox.h"

namespace s::gui::win {

void CheckBox::setChecked(bool on) {
  if (handedToWindowThread([&] { setChecked(on); })) return;
  if (on == checked_) return;
  applyCheck(on);
}

void CheckBox::setCheckedQuietly(bool on) {
  if (handedToWindowThread([&] { setCheckedQuietly(on); })) return;
  if (on == checked_) return;
  withNotify(false, [&] { applyCheck(on); });
}

// Every change of the state, by a call or by the user, passes here: the
// listeners hear only real changes.
void CheckBox::applyCheck(bool on) {
  if (on == checked_) return;
  tellState(on, CHECKED, UNCHECKED);
}

}  // namespace s::gui::win
