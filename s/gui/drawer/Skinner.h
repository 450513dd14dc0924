#pragma once

#include <cstdint>
#include <string_view>

#include "s/col/_array/ArrayP.h"
#include "s/gui/drawer/ISkin.h"
#include "s/gui/events/IEventListener.h"
#include "s/str/StrArray.h"
#include "s/str/strbuffer/StrBuffer.h"
#include "s/thread/Pool.h"

namespace s::gui::drawer {

// The themes of one skin family by name, the current one, and the listeners
// told `onEvent(skinner, 0)` whenever the current theme changes. The Skinner
// owns its themes and recycles them when cleared.
class Skinner final : public thread::PooledObject<Skinner> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_drawer_Skinner";
  // The event code of a theme change.
  static constexpr std::int32_t THEME_CHANGED = 0;
  // The family of a cleared Skinner.
  static constexpr std::u16string_view BASIC_FAMILY = u"Basic";

  Skinner() { clear(); }
  ~Skinner() override { clear(); }
  Skinner(const Skinner&) = delete;
  Skinner& operator=(const Skinner&) = delete;

  // Recycles every theme, forgets the current one and the listeners, and
  // names the family "Basic".
  void clear() override;

  // A Skinner named `family` holding that family's themes: the 16 of
  // "ThinWindow", the 13 of "Thin", none for any other name. The caller owns it.
  static Skinner* createSkinner(std::u16string_view family);

  // Appends the skin (now owned by the Skinner) and a copy of its name; a
  // skin already registered is not added again.
  void registerTheme(ISkin* skin);
  // Index of the first theme whose name equals `name` regardless of case, or -1.
  std::int32_t findTheme(std::u16string_view name) const;
  // Makes the named theme current, or the first theme when none has the
  // name; tells the listeners when the current theme changed.
  void selectTheme(std::u16string_view name);

  ISkin* getCurrentTheme() const { return current_; }
  std::int32_t getThemeCount() const { return themes_.getLength(); }
  // Empty for an index out of range.
  std::u16string_view getThemeName(std::int32_t index) const;
  // Null for an index out of range.
  ISkin* getTheme(std::int32_t index) const;
  std::u16string_view getFamilyName() const { return familyName_.view(); }

  // Listeners are not owned; adding one twice adds it once.
  void addListener(events::IEventListener* listener);
  void removeListener(events::IEventListener* listener);

 private:
  str::strbuffer::StrBuffer familyName_;
  col::_array::ArrayP themes_;
  str::StrArray themeNames_;
  ISkin* current_ = nullptr;
  col::_array::ArrayP listeners_;
};

}  // namespace s::gui::drawer
