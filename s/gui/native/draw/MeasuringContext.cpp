/*
 * Hands installMeasuring a factory that returns a fresh MemDC on a one-pixel surface, or null when
 * that surface cannot be made.
 */
#include "s/gui/native/draw/MeasuringContext.h"

#include <memory>

#include "s/gui/Measuring.h"
#include "s/gui/native/draw/MemDC.h"

namespace s::gui::win {

void installMeasuringContext() {
  installMeasuring([]() -> std::unique_ptr<IDrawContext> {
    auto dc = std::make_unique<MemDC>();
    if (!dc->create(1, 1)) return nullptr;
    return dc;
  });
}

}  // namespace s::gui::win
