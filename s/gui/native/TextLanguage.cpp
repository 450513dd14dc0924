/*
 * Stores the program's text language tag behind a mutex and maps language-pack codes to BCP 47
 * tags through a fixed table. The tag and its lock are function-local statics, so they are built
 * on first use from whichever thread comes first, and reads return a copy. The pack lookup scans
 * the table in order, comparing ASCII letters without case.
 */
#include "s/gui/native/TextLanguage.h"

#include <mutex>

namespace s::gui::native {

namespace {

std::mutex& languageLock() {
  static std::mutex lock;
  return lock;
}

std::string& language() {
  static std::string tag;
  return tag;
}

struct PackLanguage {
  std::u16string_view pack;
  std::string_view tag;
};

// The language pack's tags and what the rest of the world calls them.
constexpr PackLanguage PACK_LANGUAGES[] = {
    {u"ara", "ar"},      {u"bel", "be"},         {u"bra", "pt-BR"}, {u"bul", "bg"},
    {u"cpn", "sr-Cyrl"}, {u"cze", "cs"},         {u"dan", "da"},    {u"deu", "de"},
    {u"ell", "el"},      {u"eng", "en"},         {u"est", "et"},    {u"fin", "fi"},
    {u"fra", "fr"},      {u"hrv", "hr"},         {u"hun", "hu"},    {u"ind", "id"},
    {u"ita", "it"},      {u"jpn", "ja"},         {u"kor", "ko"},    {u"nld", "nl"},
    {u"per", "fa"},      {u"pol", "pl"},         {u"rom", "ro"},    {u"rus", "ru"},
    {u"slk", "sk"},      {u"spa", "es"},         {u"srp", "sr-Latn"}, {u"swe", "sv"},
    {u"tur", "tr"},      {u"ukr", "uk"},         {u"vec", "vec"},   {u"vie", "vi"},
    {u"zhs", "zh-Hans"}, {u"zht", "zh-Hant"},
};

bool sameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only ASCII A to Z, so "JPN" matches "jpn"; every other character must match exactly.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void setTextLanguage(std::string_view tag) {
  std::lock_guard<std::mutex> hold(languageLock());
  language().assign(tag);
}

std::string textLanguage() {
  std::lock_guard<std::mutex> hold(languageLock());
  return language();
}

std::string_view languageTagOfPack(std::u16string_view packTag) {
  for (const PackLanguage& entry : PACK_LANGUAGES) {
    if (sameIgnoringCase(entry.pack, packTag)) return entry.tag;
  }
  // An unknown pack tag, or an empty one, gives an empty tag.
  return {};
}

}  // namespace s::gui::native
