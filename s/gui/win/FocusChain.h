#pragma once

#include "s/gui/IComponent.h"

// The keyboard focus order of a component tree: the focusable components in
// layout order (each container's children in their order, depth first).
namespace s::gui::win {

// The component below `root` (or `root` itself) that has the focus, or null.
IComponent* focusedIn(IComponent* root);

// The focusable, visible and enabled component after `current` (before it
// with `backward`), wrapping around; the first (last) one when `current` is
// null or not in the tree; null when there is none.
IComponent* nextFocus(IComponent* root, IComponent* current, bool backward);

}  // namespace s::gui::win
