/*
 * Gives check boxes and radio buttons their shared behaviour on top of Control. checked_ holds the
 * state, and tellState stores a new state, repaints and tells that state's listeners, while
 * withNotify lets a subclass change the state without telling anyone. Tie-ins are listeners on the
 * same two lists, so enabling or disabling other components follows the state like any other
 * listener. Painting picks the drawer through DrawerChoice on every paint, and a click or a plain
 * Space reaches the subclass only through userClicked.
 */
#pragma once

#include <cstdint>

#include "s/gui/ICheckControl.h"
#include "s/gui/drawer/ICheckBox.h"
#include "s/gui/drawer/IRadioButton.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/gui/win/control/Listeners.h"
#include "s/gui/win/control/TieIns.h"

namespace s::gui::win::control {

// Check boxes and radio buttons: the state, the two listener lists and the
// tie-ins, painting with the drawer `D` (mark, check and text in one), and
// the pointer and Space key turning into `userClicked`.
template <class Interface, class D>
class CheckControl : public Control<Interface> {
 public:
  bool isChecked() const override { return checked_; }
  void addCheckedListener(events::IEventListener* l) override { addListener(checked_list_, l); }
  void addUncheckedListener(events::IEventListener* l) override { addListener(unchecked_list_, l); }
  // A listener may sit on both lists; it is taken off each.
  void removeListener(events::IEventListener* l) override {
    control::removeListener(checked_list_, l);
    control::removeListener(unchecked_list_, l);
  }
  void enableWhenChecked(IComponent* t) override { tie(TieIns::ENABLE_WHEN_CHECKED, t); }
  void disableWhenUnchecked(IComponent* t) override { tie(TieIns::DISABLE_WHEN_UNCHECKED, t); }
  void enableWhenUnchecked(IComponent* t) override { tie(TieIns::ENABLE_WHEN_UNCHECKED, t); }
  void disableWhenChecked(IComponent* t) override { tie(TieIns::DISABLE_WHEN_CHECKED, t); }
  // Ties the target twice, once on each list, so it follows the state both ways.
  void enableWhenCheckedElseDisable(IComponent* t) override {
    enableWhenChecked(t);
    disableWhenUnchecked(t);
  }
  void disableWhenCheckedElseEnable(IComponent* t) override {
    disableWhenChecked(t);
    enableWhenUnchecked(t);
  }

  void setDrawer(D* drawer, bool owned) {
    drawer_.set(drawer, owned);
    this->relayout();
  }

  // Returns to unchecked, notifying and focusable; any own or basic drawer is recycled, and the
  // tie-in listeners are recycled before the lists that held them are emptied.
  void clear() override {
    Control<Interface>::clear();
    drawer_.reset();
    tieIns_.clear();
    checked_list_.clear();
    unchecked_list_.clear();
    checked_ = false;
    notify_ = true;
    this->setFocusable(true);
  }

 protected:
  // Room for the mark and the gap before the text.
  static constexpr std::int32_t MARK_AND_GAP = 17;

  // The user clicked the control or pressed Space on it.
  virtual void userClicked() = 0;

  void tie(TieIns::Kind kind, IComponent* target) {
    // Both lists go along so that TieIns can hook each kind's listener into the one list that
    // matches it.
    tieIns_.add(kind, target, this, checked_list_, unchecked_list_);
  }

  bool isMouseTransparent() const override { return false; }
  bool tracksPointer() const override { return true; }
  void released(std::int32_t, std::int32_t, bool clicked) override {
    // `clicked` is true only when the press ended over the control.
    if (clicked) userClicked();
  }
  bool keyDown(const native::NativeMessage& message) override {
    // Only Space without modifiers on an enabled control is taken; anything else returns false and
    // is left to others.
    if (message.key != native::KEY_SPACE || message.modifiers != 0 || !this->isEnabled()) {
      return false;
    }
    userClicked();
    return true;
  }

  void paint(IDrawContext& dc, const drawer::DrawRect& client) override {
    this->paintBackground(dc);
    D* drawer = drawer_.get(this->skin());
    if (drawer == nullptr) return;
    drawer::CheckLook look;
    look.state = this->look();
    look.text = this->getText();
    look.font = &this->font();
    look.enabled = this->isEnabled();
    look.checked = checked_;
    drawer->paint(dc, client, look);
    // The focus frame hugs the text: it starts 2 pixels before MARK_AND_GAP and ends 2 after the
    // text, never past the client's right edge. Text 40 wide gives 15 to 59. Without text no frame
    // is drawn.
    if (this->hasFocus() && !look.text.empty()) {
      const std::int32_t textWidth = dc.measureText(look.text, this->font()).width;
      const std::int32_t right = std::min(client.right, MARK_AND_GAP + textWidth + 2);
      this->paintFocusFrame(dc, {MARK_AND_GAP - 2, client.top, right, client.bottom},
                            drawer->getColor(0));
    }
  }
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override {
    TextSize size = dc.measureText(this->getText(), this->font());
    // The width adds the mark, the gap and the 2 extra pixels; the height adds 4 but is at least
    // 16, so text 13 high gives 17 and text 10 high gives 16. The minimum is the same size.
    size.width += MARK_AND_GAP + 2;
    size.height = std::max(size.height + 4, 16);
    minimum = size;
    return size;
  }

  // Stores the state and tells the listeners of `code` when notifying.
  void tellState(bool checked, std::int32_t checkedCode, std::int32_t uncheckedCode) {
    checked_ = checked;
    // The repaint happens even when notifying is off; only the listeners of the new state are
    // told, with that state's code.
    this->repaint();
    if (!notify_) return;
    if (checked) {
      tell(checked_list_, this, checkedCode);
    } else {
      tell(unchecked_list_, this, uncheckedCode);
    }
  }
  // Runs `change` with the notify flag set to `notify`, and on again after.
  template <class Change>
  void withNotify(bool notify, Change&& change) {
    notify_ = notify;
    change();
    // Left on afterwards whatever it was before, so nested calls do not restore an outer off.
    notify_ = true;
  }

  // Subclasses read and set these directly; setting checked_ without tellState neither repaints
  // nor notifies.
  bool checked_ = false;
  bool notify_ = true;

 private:
  mutable DrawerChoice<D> drawer_;
  TieIns tieIns_;
  ListenerList checked_list_;
  ListenerList unchecked_list_;
};

}  // namespace s::gui::win::control
