#pragma once

#include <functional>
#include <memory>

#include "s/gui/IDrawContext.h"

namespace s::gui {

// Makes a drawing context that is only used to measure text; the drawing
// library installs one, so that portable code can size components before
// any window is shown.
using MeasuringFactory = std::function<std::unique_ptr<IDrawContext>()>;

// Sets the factory (once, before user-interface threads start; later calls
// replace it for contexts not yet made).
void installMeasuring(MeasuringFactory factory);

// The calling thread's measuring context, made on first use; null when no
// drawing library is installed (headless tests without one).
IDrawContext* measuringContext();

}  // namespace s::gui
