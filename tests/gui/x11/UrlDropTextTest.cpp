/*
 * Checks that UrlDropTarget's two text parsers pull a single URL out of drag-and-drop payloads,
 * and that the target keeps and reports only URLs they accept. A table of Case values feeds one
 * parameterised test. That test picks urlFromMozUrl or urlFromUriList by Format and compares the
 * result with the expected UTF-16 URL, where an empty expectation means the text must be refused.
 * Helpers encode one UTF-16 string in either byte order, so the same text can feed every encoding
 * case. A second test drives a target through good and bad drops, then checks its listener and its
 * state after recycling.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "s/gui/events/EventCodes.h"
#include "s/gui/win/UrlDropTarget.h"

namespace s::gui::win {
namespace {

// Chooses which parser a case goes to: MOZ_URL payloads go to urlFromMozUrl, URI_LIST ones to
// urlFromUriList.
enum class Format { MOZ_URL, URI_LIST };

struct Case {
  // Used by PrintTo and by the instantiation's name generator, so every case needs a distinct name
  // made only of letters, digits and underscores, as gtest requires.
  const char* name;
  Format format;
  // Raw payload bytes; it may hold NULs, so cases that need a trailing NUL build it with an
  // explicit length, such as 23 for UriListTrailingNul.
  std::string bytes;
  std::u16string url;  // empty: no URL may be taken
};

// Test listings name a case by its name.
void PrintTo(const Case& value, std::ostream* out) {
  *out << value.name;
}

// Splits each char16_t into its high and low byte and appends them in the chosen order. For
// example, u'h' (0x0068) gives 68 00 when little-endian and 00 68 when big-endian. No byte-order
// mark is added; cases prepend LE_MARK or BE_MARK themselves.
std::string utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t c : text) {
    const char high = static_cast<char>(c >> 8);
    const char low = static_cast<char>(c & 0xFF);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}
std::string le(std::u16string_view text) {
  return utf16(text, false);
}
std::string be(std::u16string_view text) {
  return utf16(text, true);
}

constexpr const char16_t* PAGE = u"https://example.org/gallery/sunset.png";
// The UTF-16 byte-order marks, little-endian first and big-endian below, prepended by the cases
// that test a marked payload.
const std::string LE_MARK = "\xFF\xFE";
const std::string BE_MARK = "\xFE\xFF";
// A URL of exactly the largest length taken, and one byte more.
const std::string LONGEST = "https://example.org/" + std::string(8192 - 20, 'a');
// The prefix is 20 characters, so LONGEST is 20 + 8172 = 8192 characters and TOO_LONG is 8193. The
// MOZ_URL cases widen each ASCII byte to one char16_t, so the limit is tested in characters.
const std::string TOO_LONG = LONGEST + "a";

class UrlDropTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(UrlDropTextCases, GiveTheUrl) {
  const Case& c = GetParam();
  // Either parser returns an empty string for input it refuses, which is what the refusal cases
  // expect.
  const std::u16string url = c.format == Format::MOZ_URL ? UrlDropTarget::urlFromMozUrl(c.bytes)
                                                         : UrlDropTarget::urlFromUriList(c.bytes);
  EXPECT_EQ(url, c.url);
}

// The final lambda names each generated test after Case::name, so a failure points straight at its
// row.
INSTANTIATE_TEST_SUITE_P(
    UrlDropText, UrlDropTextCases,
    ::testing::Values(
        // text/x-moz-url: UTF-16 with a title line, in every byte order.
        Case{"MozUrlLittleEndianMarkAndTitle", Format::MOZ_URL,
             LE_MARK + le(u"https://example.org/gallery/sunset.png\nSunset at sea"), PAGE},
        Case{"MozUrlLittleEndianNoMark", Format::MOZ_URL,
             le(u"https://example.org/gallery/sunset.png\nSunset at sea"), PAGE},
        Case{"MozUrlBigEndianMark", Format::MOZ_URL,
             BE_MARK + be(u"https://example.org/gallery/sunset.png\nSunset"), PAGE},
        Case{"MozUrlBigEndianNoMark", Format::MOZ_URL,
             be(u"https://example.org/gallery/sunset.png"), PAGE},
        Case{"MozUrlWithoutTitle", Format::MOZ_URL, le(PAGE), PAGE},
        Case{"MozUrlCrLfAndTrailingNul", Format::MOZ_URL,
             le(std::u16string(PAGE) + u"\r\nSunset" + u'\0'), PAGE},
        // Non-ASCII letters (an internationalised host and path) stay whole.
        Case{"MozUrlNonAscii", Format::MOZ_URL,
             le(u"https://\u4F8B\u3048.jp/\u753B\u50CF.png\n\u753B\u50CF"),
             u"https://\u4F8B\u3048.jp/\u753B\u50CF.png"},
        // Some sources write UTF-8, with or without a mark.
        Case{"MozUrlUtf8", Format::MOZ_URL, "https://example.org/a?b=1&c=%20\nTitle",
             u"https://example.org/a?b=1&c=%20"},
        Case{"MozUrlUtf8Mark", Format::MOZ_URL, "\xEF\xBB\xBFhttps://example.org/\xC3\xBC",
             u"https://example.org/\u00FC"},
        Case{"MozUrlSpacesAroundTrimmed", Format::MOZ_URL, le(u"  https://example.org/x \n"),
             u"https://example.org/x"},
        Case{"MozUrlLongest", Format::MOZ_URL, le(std::u16string(LONGEST.begin(), LONGEST.end())),
             std::u16string(LONGEST.begin(), LONGEST.end())},
        // Refused: nothing, only a title, too long, control characters.
        Case{"MozUrlEmpty", Format::MOZ_URL, "", u""},
        Case{"MozUrlOnlyMark", Format::MOZ_URL, LE_MARK, u""},
        Case{"MozUrlOnlyTitle", Format::MOZ_URL, le(u"\nSunset at sea"), u""},
        Case{"MozUrlTooLong", Format::MOZ_URL, le(std::u16string(TOO_LONG.begin(), TOO_LONG.end())),
             u""},
        Case{"MozUrlControlCharacter", Format::MOZ_URL, le(u"https://example.org/a\x1B[2J"), u""},
        Case{"MozUrlTabInside", Format::MOZ_URL, le(u"https://example.org/a\tb"), u""},
        Case{"MozUrlDeleteCharacter", Format::MOZ_URL, "https://example.org/a\x7F", u""},
        Case{"MozUrlC1Control", Format::MOZ_URL, le(u"https://example.org/\u0085"), u""},
        // text/uri-list: the first entry that is not a comment.
        Case{"UriListHttp", Format::URI_LIST,
             "# from a browser\r\nhttp://example.org/a.png\r\nhttp://example.org/b.png\r\n",
             u"http://example.org/a.png"},
        Case{"UriListFtpBlankLinesFirst", Format::URI_LIST, "\r\n  \r\nftp://example.org/pub/a.png",
             u"ftp://example.org/pub/a.png"},
        Case{"UriListTrailingNul", Format::URI_LIST, std::string("https://example.org/\r\n\0", 23),
             u"https://example.org/"},
        // A list that starts with a local file is a file drop.
        Case{"UriListFileOnly", Format::URI_LIST, "file:///tmp/a.png\r\nfile:///tmp/b.png\r\n",
             u""},
        Case{"UriListFileFirst", Format::URI_LIST,
             "# files\r\nFILE://localhost/tmp/a.png\r\nhttp://example.org/a.png\r\n", u""},
        Case{"UriListOnlyComments", Format::URI_LIST, "# nothing\r\n# here\r\n", u""},
        Case{"UriListEmpty", Format::URI_LIST, "", u""},
        Case{"UriListTooLong", Format::URI_LIST, TOO_LONG + "\r\n", u""},
        Case{"UriListControlCharacter", Format::URI_LIST, "http://example.org/\x01x\r\n", u""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The box's target: the first line of the drop's text, kept and told; text
// that gives no URL changes nothing and tells nobody.
TEST(UrlDropTarget, KeepsAndTellsOnlyUsableUrls) {
  // Records the source and code of every notification, so the test can count how many drops were
  // reported and by whom.
  struct Listener final : events::IEventListener {
    void onEvent(base::IObject* source, std::int32_t code) override {
      sources.push_back(source);
      codes.push_back(code);
    }
    std::vector<base::IObject*> sources;
    std::vector<std::int32_t> codes;
  } listener;
  auto target = thread::obtainOwned<UrlDropTarget>();
  target->setListener(&listener);
  // Only the text before the CR LF is kept; the title after it is dropped.
  EXPECT_TRUE(target->drop(u"https://example.org/a.png\r\nA title"));
  EXPECT_EQ(target->getUrl(), u"https://example.org/a.png");
  // A BEL character makes the drop fail, and the title-only text on the next line fails as well;
  // neither replaces the URL kept from the first drop.
  EXPECT_FALSE(target->drop(u"https://example.org/\u0007"));
  EXPECT_FALSE(target->drop(u"\nA title only"));
  EXPECT_EQ(target->getUrl(), u"https://example.org/a.png");
  // Exactly one notification: only the successful drop was reported, with the target itself as
  // source.
  ASSERT_EQ(listener.codes.size(), 1u);
  EXPECT_EQ(listener.sources[0], target.get());
  EXPECT_EQ(listener.codes[0], events::URL_RECEIVED);

  // Recycled, it forgets the URL and the listener.
  UrlDropTarget* raw = target.release();
  raw->recycle();
  auto fresh = thread::obtainOwned<UrlDropTarget>();
  EXPECT_TRUE(fresh->getUrl().empty());
  EXPECT_TRUE(fresh->drop(u"https://example.org/b.png"));
  // Still one: the fresh target's successful drop reached no listener, since none was set on it.
  EXPECT_EQ(listener.codes.size(), 1u);
}

}  // namespace
}  // namespace s::gui::win
