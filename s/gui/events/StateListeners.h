#pragma once

#include <cstdint>

#include "s/col/_array/ArrayP.h"
#include "s/gui/IComponent.h"
#include "s/gui/events/IEventListener.h"
#include "s/thread/Pool.h"

// Listeners that tie the state of other components to one source (a check box
// enabling the controls of its group, for example): on any event from their
// own source they set the state of every target, in the order the targets
// were added. Events from other sources are ignored. Targets are not owned.
namespace s::gui::events {

template <class T>
class StateListener : public thread::PooledObject<T>, public IEventListener {
 public:
  void setSource(base::IObject* source) { source_ = source; }
  base::IObject* getSource() const { return source_; }
  void addTarget(IComponent* target) { targets_.add(target); }
  std::int32_t getTargetCount() const { return targets_.getLength(); }

  void onEvent(base::IObject* source, std::int32_t) override {
    if (source == nullptr || source != source_) return;
    for (std::int32_t i = 0; i < targets_.getLength(); ++i) {
      T::apply(static_cast<IComponent*>(targets_.get(i)));
    }
  }

  void clear() override {
    source_ = nullptr;
    targets_.clear();
  }

 private:
  base::IObject* source_ = nullptr;
  col::_array::ArrayP targets_;
};

class Enabler final : public StateListener<Enabler> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_events_Enabler";
  Enabler() { clear(); }
  static void apply(IComponent* target) { target->setEnabled(true); }
};

class Disabler final : public StateListener<Disabler> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_events_Disabler";
  Disabler() { clear(); }
  static void apply(IComponent* target) { target->setEnabled(false); }
};

class Editabler final : public StateListener<Editabler> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_events_Editabler";
  Editabler() { clear(); }
  static void apply(IComponent* target) { target->setEditable(true); }
};

class UnEditabler final : public StateListener<UnEditabler> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_events_UnEditabler";
  UnEditabler() { clear(); }
  static void apply(IComponent* target) { target->setEditable(false); }
};

}  // namespace s::gui::events
