/*
 * Checks the language pack built into the program's resources. It must be found only by its own
 * type and id, and the XML model must parse it whole, with a lang root holding languages and
 * entries. A Localizer built from it must then list 34 languages in menu order and give every
 * language a text for every entry. Each test fetches the bytes again through packBytes and builds
 * its own Localizer, so no state passes between tests. The last test uses the overload that looks
 * the resource up itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "s/lang/Localizer.h"
#include "s/res/Resources.h"
#include "s/str/Utf.h"
#include "s/xml/Node.h"

namespace {

using s::lang::LangPack;
using s::lang::Localizer;
using s::str::utf16ToUtf8;
using s::thread::obtainOwned;
using s::thread::own;

// Reinterprets the found bytes as characters because the parsers and createLocalizer take a
// string_view; when the resource is absent the view is empty, which the first test rules out.
std::string_view packBytes() {
  const auto bytes =
      s::res::findResource(Localizer::PACK_RESOURCE_TYPE, Localizer::PACK_RESOURCE_ID);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Lookups with other type and id pairs must come back empty, so the pack is reached only through
// its own pair.
TEST(EmbeddedPack, IsFoundByTypeAndIdOnly) {
  EXPECT_FALSE(packBytes().empty());
  EXPECT_TRUE(s::res::findResource("IDR_XML", 131).empty());
  EXPECT_TRUE(s::res::findResource("IDR_JPG", 130).empty());
  EXPECT_TRUE(s::res::findResource("", 0).empty());
}

TEST(EmbeddedPack, ParsesCompletelyWithOurXmlModel) {
  auto root = obtainOwned<s::xml::Node>();
  bool complete = false;
  // A true return is not enough on its own: the out-flag must also report that parsing completed.
  ASSERT_TRUE(root->parseUtf8(packBytes(), &complete));
  EXPECT_TRUE(complete);
  EXPECT_TRUE(root->nameEquals(u"lang", true));
  EXPECT_NE(root->findChild(u"languages"), nullptr);
  EXPECT_NE(root->findChild(u"entries"), nullptr);
}

TEST(EmbeddedPack, HoldsTheThirtyFourLanguagesInMenuOrder) {
  // The expected table follows the pack's language order, and index i pairs the tag with the
  // English name that getLanguage(i) must report.
  auto localizer = own(Localizer::createLocalizer(packBytes(), u"ENGLISH", 6));
  const char* expected[][2] = {
      {"eng", "English"},
      {"bel", "Belarusian"},
      {"zhs", "Chinese_Simplified"},
      {"deu", "German"},
      {"ell", "Greek"},
      {"fra", "French"},
      {"ita", "Italian"},
      {"jpn", "Japanese"},
      {"kor", "Korean"},
      {"hun", "Hungarian"},
      {"rus", "Russian"},
      {"tur", "Turkish"},
      {"ara", "Arabic"},
      {"ind", "Indonesian"},
      {"bul", "Bulgarian"},
      {"zht", "Chinese_Traditional"},
      {"cze", "Czech"},
      {"cpn", "Serbian_Cyrillic"},
      {"dan", "Danish"},
      {"est", "Estonian"},
      {"spa", "Spanish"},
      {"hrv", "Croatian"},
      {"nld", "Dutch"},
      {"per", "Persian"},
      {"pol", "Polish"},
      {"bra", "Portuguese_Brazilian"},
      {"rom", "Romanian"},
      {"srp", "Serbian_Latin"},
      {"slk", "Slovak"},
      {"fin", "Finnish"},
      {"swe", "Swedish"},
      {"ukr", "Ukrainian"},
      {"vec", "Venetian"},
      {"vie", "Vietnamese"},
  };
  // The count is asserted before the loop so that getLanguage(i) is never asked for an index past
  // the end.
  ASSERT_EQ(localizer->getLanguageCount(), 34);
  for (int i = 0; i < 34; ++i) {
    const LangPack* language = localizer->getLanguage(i);
    EXPECT_EQ(utf16ToUtf8(language->getTagName()), expected[i][0]);
    EXPECT_EQ(utf16ToUtf8(language->getEngName()), expected[i][1]);
    // Partly translated languages say so in their shown name; the first
    // twelve are complete.
    EXPECT_EQ(language->getTrueName().ends_with(u" (Partial)"), i >= 12) << expected[i][1];
  }
  // Shown names are written as their speakers write them.
  auto shown = [&](std::u16string_view engName) {
    // A linear search by English name; an unknown name yields an empty string, so a wrong name
    // fails the comparison instead of dereferencing null.
    for (int i = 0; i < localizer->getLanguageCount(); ++i) {
      if (localizer->getLanguage(i)->getEngName() == engName) {
        return std::u16string(localizer->getLanguage(i)->getTrueName());
      }
    }
    return std::u16string();
  };
  EXPECT_EQ(shown(u"Czech"), u"\u010Ce\u0161tina (Partial)");
  EXPECT_EQ(shown(u"Portuguese_Brazilian"), u"Portugu\u00EAs Brasileiro (Partial)");
}

// Every language holds a text for every entry of the pack (its own or the
// entry's first translation), non-empty wherever English has one.
TEST(EmbeddedPack, EveryLanguageHasATextForEveryEntry) {
  auto localizer = own(Localizer::createLocalizer(packBytes(), u"ENGLISH", 6));
  ASSERT_GT(localizer->getLanguageCount(), 0);
  const LangPack* english = localizer->getLanguage(0);
  // A set catches repeated ids: if English held an id twice, the set would be smaller than
  // getNumericCount.
  std::set<std::int32_t> ids;
  for (std::int32_t i = 0; i < english->getNumericCount(); ++i)
    ids.insert(english->getNumericId(i));
  EXPECT_EQ(static_cast<std::int32_t>(ids.size()), english->getNumericCount()) << "duplicate ids";
  // The embedded pack uses only numeric ids, so English holds no string-id entries at all.
  EXPECT_EQ(english->getStringCount(), 0);
  for (std::int32_t l = 0; l < localizer->getLanguageCount(); ++l) {
    const LangPack* language = localizer->getLanguage(l);
    // Equal counts mean each language holds as many numeric entries as English does.
    EXPECT_EQ(language->getNumericCount(), english->getNumericCount());
    for (std::int32_t id : ids) {
      const auto* text = language->findText(id);
      // The ASSERT stops this test at the first missing id, and the message names the id and the
      // language.
      ASSERT_NE(text, nullptr) << id << " in " << utf16ToUtf8(language->getEngName());
      // English is the reference: an entry that is empty in English may stay empty elsewhere, so
      // only non-empty English texts require a non-empty text in the other language.
      if (!english->findText(id)->isEmpty()) {
        EXPECT_FALSE(text->isEmpty()) << id << " in " << utf16ToUtf8(language->getEngName());
      }
    }
  }
}

// The texts are checked through getText on the current language, which is English because the
// system name passed to createLocalizer is ENGLISH.
TEST(EmbeddedPack, EnglishTextsAfterDecoding) {
  auto localizer = own(Localizer::createLocalizer(packBytes(), u"ENGLISH", 6));
  struct Case {
    std::int32_t id;
    std::u16string_view text;
  } cases[] = {
      {105000, u"Support Kelto via Donation"},
      {107000, u"More Software from Kelto (online)"},
      {300000, u"Kelto Tintery"},
      {400010, u"Version:"},
      {400020, u"Last Updated:"},
      {400030, u"OS:"},
      {400080, u"URL:"},
      {400100, u"Version Information"},
      {400110, u"Is this freeware useful?"},
      {400120, u"Close"},
      {500000, u"Kelto Tintery"},
      {500010, u"1.25"},
      {500020, u"2013/08/14"},
      {500030, u"Windows XP/2003/Vista"},
      {500089, u"Is this freeware useful?"},
      {500090, u"Please support us via donation."},
      {609000, u"View"},
      {609100, u"Keep on Top"},
      {609200, u"Right-Click Transform"},
      {609300, u"Easy Drag"},
      {609350, u"Close By Mouse-Wheel Click"},
      {609400, u"Show/Hide"},
      {609420, u"\"Keep on Top\" Check Box"},
      {609430, u"Advanced/Minimized Button"},
      {609440, u"Status Bar"},
      {609450, u"Ready"},
      {609460, u"Done!"},
      {700000, u"Language"},
      {700001, u"Translate? (online)"},
      {701000, u"About"},
      {701100, u"Version Information"},
      {701200, u"Software Page (online)"},
      {701300, u"Tell Developers (online)"},
      {1000000, u"Keep on Top"},
      {1001000, u"Drop Box"},
      {1002000, u"Please drop image file(s) here!"},
      {1003000, u"(.jpg, .gif, .png, .bmp, .ico)"},
      {1004000, u"Convert to: "},
      {1005000, u"Advanced Options >>"},
      {1006000, u"<< Minimize"},
      {1101000, u"Hue"},
      {1102000, u"Saturation"},
      {1103000, u"Brightness"},
      {1104000, u"All (HSV)"},
      {1105000, u"How many images to create?"},
      {1106000, u"Up to "},
      {1107000, u" Variants"},
      {1108000, u"Range"},
      {1109000, u"Maximum Range"},
      {1110000, u"Limited Range"},
      {2010000000, u"About"},
      {2010001000, u"Close"},
  };
  // Asserting the current language first ties every case below to English rather than to whichever
  // language was chosen.
  ASSERT_EQ(utf16ToUtf8(localizer->getCurrentLanguage()->getEngName()), "English");
  for (const Case& c : cases)
    EXPECT_EQ(localizer->getText(c.id), c.text) << c.id;
  // The output-folder message has no text of its own in the pack.
  EXPECT_EQ(localizer->getText(608299), u"");
  EXPECT_FALSE(localizer->hasText(608299));
  // The link entries all exist.
  for (std::int32_t id : {100000, 101000, 106000, 108000, 108500, 500002, 500003, 500004, 500006,
                          500100, 500101, 500102}) {
    // These entries are checked only for presence through findText, not for their wording.
    EXPECT_NE(localizer->getCurrentLanguage()->findText(id), nullptr) << id;
  }
}

TEST(EmbeddedPack, LoadsThroughTheResourceLookup) {
  // The two-argument overload finds the pack by type and id itself; it must produce the same 34
  // languages and choose a current language without being given a system name.
  auto localizer =
      own(Localizer::createLocalizer(Localizer::PACK_RESOURCE_TYPE, Localizer::PACK_RESOURCE_ID));
  ASSERT_NE(localizer, nullptr);
  EXPECT_EQ(localizer->getLanguageCount(), 34);
  EXPECT_NE(localizer->getCurrentLanguage(), nullptr);
}

}  // namespace
