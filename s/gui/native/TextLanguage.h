#pragma once

#include <string>
#include <string_view>

namespace s::gui::native {

// The language the program's texts are written in, as a BCP 47 tag ("ja",
// "zh-Hans", "" for none). The text renderer shapes every text with it, so
// that characters shared between scripts take the forms of that language
// (Japanese kanji rather than Chinese hanzi). Any thread may set or read it.
void setTextLanguage(std::string_view tag);
std::string textLanguage();

// The BCP 47 tag of a language pack's three-letter language tag ("jpn" →
// "ja"); empty for a tag it does not know.
std::string_view languageTagOfPack(std::u16string_view packTag);

}  // namespace s::gui::native
