/*
 * Builds the keyboard focus order by walking the tree depth first, parent before children, and
 * steps through it with wrap-around. focusedIn runs its own walk to find the component holding the
 * focus. nextFocus rebuilds the chain on every call, so it follows the tree's current visibility
 * and enablement.
 */
#include "s/gui/win/FocusChain.h"

#include <algorithm>
#include <vector>

namespace s::gui::win {

namespace {

bool takesFocus(const IComponent& component) {
  return component.isFocusable() && component.isVisible() && component.isEnabled() &&
         component.getNativeWindow() != nullptr;
}

// The focusable components in order. A hidden or disabled container hides
// or disables everything inside it.
void collect(IComponent* component, std::vector<IComponent*>& out) {
  if (component == nullptr || !component->isVisible() || !component->isEnabled()) return;
  if (takesFocus(*component)) out.push_back(component);
  for (std::int32_t i = 0; i < component->getChildCount(); ++i)
    collect(component->getChild(i), out);
}

}  // namespace

IComponent* focusedIn(IComponent* root) {
  if (root == nullptr) return nullptr;
  // Visibility is not checked here; the first focused component in pre-order wins.
  if (root->hasFocus()) return root;
  for (std::int32_t i = 0; i < root->getChildCount(); ++i) {
    if (IComponent* found = focusedIn(root->getChild(i))) return found;
  }
  return nullptr;
}

IComponent* nextFocus(IComponent* root, IComponent* current, bool backward) {
  std::vector<IComponent*> chain;
  collect(root, chain);
  if (chain.empty()) return nullptr;
  const auto at = std::find(chain.begin(), chain.end(), current);
  if (at == chain.end()) return backward ? chain.back() : chain.front();
  const auto index = static_cast<std::size_t>(at - chain.begin());
  const std::size_t size = chain.size();
  // Adding size before subtracting keeps the unsigned index from wrapping: with 4 entries and
  // index 0, backward gives (0 + 3) % 4 = 3, the last one.
  return chain[backward ? (index + size - 1) % size : (index + 1) % size];
}

}  // namespace s::gui::win
