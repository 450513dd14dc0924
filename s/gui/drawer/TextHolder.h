#pragma once

#include "s/gui/drawer/DrawerBase.h"
#include "s/gui/drawer/text/win/Basic.h"

namespace s::gui::drawer {

// The base of a drawer that writes text: a ColoredDrawer owning its own text
// drawer, which is obtained with the drawer and back at its defaults whenever
// the drawer is cleared.
template <class T, class Interface, std::int32_t N>
class TextDrawerOwner : public ColoredDrawer<T, Interface, N> {
 public:
  IText* getTextDrawer() const override { return text_.get(); }

 protected:
  // Called from the drawer's clear().
  void clearText() {
    if (text_) text_->clear();
  }
  // Null only when no text drawer could be had.
  text::win::Basic* text() { return text_.get(); }

 private:
  thread::Owned<text::win::Basic> text_ = thread::obtainOwned<text::win::Basic>();
};

}  // namespace s::gui::drawer
