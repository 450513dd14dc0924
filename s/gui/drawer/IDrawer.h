#pragma once

#include <cstdint>

#include "s/base/IObject.h"
#include "s/gui/drawer/DrawRect.h"
#include "s/thread/IPoolable.h"

namespace s::gui::drawer {

class IText;

// Root of every drawer: an object that paints one kind of control into a
// drawing context with its own colours. A drawer keeps its colours in
// numbered slots (0x00BBGGRR; what each slot means is listed by each kind)
// and, when it writes text, its own text drawer holding the text colours.
class IDrawer : public base::IObject, public thread::IPoolable {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_IDrawer";

  virtual std::int32_t getColorCount() const = 0;
  // 0 for a slot the drawer does not have.
  virtual Color getColor(std::int32_t slot) const = 0;
  // Ignored for a slot the drawer does not have.
  virtual void setColor(std::int32_t slot, Color color) = 0;
  // The drawer's own text drawer, or null when it writes no text.
  virtual IText* getTextDrawer() const = 0;
};

}  // namespace s::gui::drawer
