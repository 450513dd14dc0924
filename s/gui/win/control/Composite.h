#pragma once

#include <cstdint>

#include "s/col/_array/ArrayP.h"
#include "s/gui/win/Control.h"

namespace s::gui::win::control {

// A control made of other components it owns the layout of (a status bar
// with its content and size grip, a group box with its box): they hang on
// the control's native window while it has one, and the focus chain and
// hit tests see them as its children.
template <class Interface>
class Composite : public Control<Interface> {
 public:
  std::int32_t getChildCount() const override { return parts_.getLength(); }
  IComponent* getChild(std::int32_t index) const override {
    return index >= 0 && index < parts_.getLength() ? static_cast<IComponent*>(parts_.get(index))
                                                    : nullptr;
  }
  const col::_array::ArrayP* getChildren() const override { return &parts_; }
  void invalidateLayout() override {
    layoutParts();
    IComponent* parent = this->getParent();
    if (parent != nullptr) parent->invalidateLayout();
  }

  void clear() override {
    Control<Interface>::clear();
    for (std::int32_t i = parts_.getLength() - 1; i >= 0; --i)
      static_cast<IComponent*>(parts_.get(i))->setParent(nullptr);
    parts_.clear();
  }

 protected:
  // Places the parts in the client area.
  virtual void layoutParts() = 0;

  void addPart(IComponent* part) {
    if (part == nullptr) return;
    parts_.add(part);
    if (this->native() != nullptr) part->setParent(this);
    layoutParts();
  }
  void removePart(IComponent* part) {
    for (std::int32_t i = 0; i < parts_.getLength(); ++i) {
      if (parts_.get(i) == part) {
        parts_.remove(i);
        part->setParent(nullptr);
        break;
      }
    }
  }

  void nativeCreated() override {
    Control<Interface>::nativeCreated();
    for (std::int32_t i = 0; i < parts_.getLength(); ++i)
      static_cast<IComponent*>(parts_.get(i))->setParent(this);
    layoutParts();
  }
  void destroyNative() override {
    // The parts let go of their windows before the control's goes, taking
    // theirs with it.
    for (std::int32_t i = parts_.getLength() - 1; i >= 0; --i)
      static_cast<IComponent*>(parts_.get(i))->setParent(nullptr);
    Control<Interface>::destroyNative();
  }
  void moved() override { layoutParts(); }

 private:
  col::_array::ArrayP parts_;
};

}  // namespace s::gui::win::control
