#pragma once

#include "s/gui/IDrawContext.h"
#include "s/gui/native/NativeWindow.h"

namespace s::gui {

// What a box's decorator can be asked to do: paint its decoration (a frame,
// a parting line) over the box's background, in the whole client area
// `bounds`. The skins' border drawers are decorations.
class IDecoration {
 public:
  virtual ~IDecoration() = default;
  virtual void decorate(IDrawContext& dc, const native::Rect& bounds) = 0;
};

}  // namespace s::gui
