/*
 * Reads the language pack from the program's resources and returns each language's own name in
 * index order; the list is empty if the localizer cannot be created.
 */
#include "gallery/LanguageNames.h"

#include "s/lang/Localizer.h"

namespace tintery::gallery {

std::vector<std::u16string> languageTrueNames() {
  using s::lang::Localizer;
  std::vector<std::u16string> names;
  auto localizer = s::thread::own(
      Localizer::createLocalizer(Localizer::PACK_RESOURCE_TYPE, Localizer::PACK_RESOURCE_ID));
  if (localizer == nullptr) return names;
  for (std::int32_t i = 0; i < localizer->getLanguageCount(); ++i)
    names.emplace_back(localizer->getLanguage(i)->getTrueName());
  return names;
}

}  // namespace tintery::gallery
