/*
 * Keeps one skin family's themes in two parallel lists, the skins and copies of their names, so an
 * index from findTheme serves getTheme and getThemeName alike. createSkinner fills a pooled
 * Skinner through registerTheme; selectTheme then sets the current skin and tells each listener.
 * clear, which the constructor and destructor both run, recycles every registered skin, so no
 * theme is current until selectTheme is called.
 */
#include "s/gui/drawer/Skinner.h"

#include <vector>

#include "s/gui/drawer/skin/Skins.h"
#include "s/gui/drawer/skin/Themes.h"

namespace s::gui::drawer {

void Skinner::clear() {
  // The skins are stored untyped; each was an ISkin when it was registered.
  for (void* theme : themes_)
    static_cast<ISkin*>(theme)->recycle();
  themes_.clear();
  themeNames_.clear();
  // Reset together with the themes, since it pointed at one of them.
  current_ = nullptr;
  listeners_.clear();
  familyName_.set(BASIC_FAMILY);
}

Skinner* Skinner::createSkinner(std::u16string_view family) {
  Skinner* skinner = obtain();
  // The pool may fail to give a Skinner; the caller then gets null.
  if (skinner == nullptr) return nullptr;
  skinner->familyName_.set(family);
  // Exact, case-sensitive match; any other family keeps its name but gets no themes, and no theme
  // is made current here.
  if (family == u"ThinWindow") {
    for (const skin::ThinWindowTheme& theme : skin::thinWindowThemes())
      skinner->registerTheme(skin::buildThinWindowSkin(theme));
  } else if (family == u"Thin") {
    for (const skin::ThinTheme& theme : skin::thinThemes())
      skinner->registerTheme(skin::buildThinSkin(theme));
  }
  return skinner;
}

void Skinner::registerTheme(ISkin* skin) {
  // A skin registered twice would be recycled twice.
  if (skin == nullptr || themes_.indexOf(skin) >= 0) return;
  themes_.add(skin);
  themeNames_.add(skin->getName());
}

std::int32_t Skinner::findTheme(std::u16string_view name) const {
  for (std::int32_t i = 0; i < themeNames_.getLength(); ++i)
    if (str::strbuffer::StrBuffer::compareTextsIgnoreCase(themeNames_.view(i), name) == 0) return i;
  return -1;
}

void Skinner::selectTheme(std::u16string_view name) {
  if (themes_.isEmpty()) return;
  const std::int32_t found = findTheme(name);
  // An unknown name falls back to index 0, so selecting a name no theme has always leaves the
  // first theme current.
  auto* next = static_cast<ISkin*>(themes_.get(found >= 0 ? found : 0));
  if (next == current_) return;
  current_ = next;
  // A listener may remove itself while being told: go over a copy.
  const std::vector<void*> told(listeners_.begin(), listeners_.end());
  for (void* listener : told)
    static_cast<events::IEventListener*>(listener)->onEvent(this, THEME_CHANGED);
}

std::u16string_view Skinner::getThemeName(std::int32_t index) const {
  return index >= 0 && index < themeNames_.getLength() ? themeNames_.view(index)
                                                       : std::u16string_view{};
}

ISkin* Skinner::getTheme(std::int32_t index) const {
  return index >= 0 && index < themes_.getLength() ? static_cast<ISkin*>(themes_.get(index))
                                                   : nullptr;
}

void Skinner::addListener(events::IEventListener* listener) {
  if (listener != nullptr && listeners_.indexOf(listener) < 0) listeners_.add(listener);
}

void Skinner::removeListener(events::IEventListener* listener) {
  const std::int32_t index = listeners_.indexOf(listener);
  if (index >= 0) listeners_.remove(index);
}

}  // namespace s::gui::drawer
