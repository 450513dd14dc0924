#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "X11Fixture.h"
#include "s/gui/events/EventCodes.h"

#include "DragSource.h"

namespace s::gui::test {
namespace {

using Transfer = DragSource::Transfer;

// UTF-16 in little-endian order, as browsers write text/x-moz-url.
std::string utf16le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

constexpr std::u16string_view LINK = u"https://example.org/pictures/sunset.png";
// What a browser offers for a link: the URL and its title, and the URL as a
// list; more than three types, so they travel in XdndTypeList.
const std::vector<std::string> BROWSER_TYPES = {"text/x-moz-url", "_NETSCAPE_URL", "text/uri-list",
                                                "text/plain"};
const std::vector<std::string> BROWSER_ACTIONS = {"XdndActionCopy", "XdndActionMove",
                                                  "XdndActionLink"};
const DragSource::Offer BROWSER_OFFER = {
    {"text/x-moz-url", utf16le(std::u16string(LINK) + u"\nA sunset over the sea")},
    {"text/uri-list", "https://example.org/pictures/other.png\r\n"},
    {"text/plain", "https://example.org/pictures/sunset.png"}};

// A file manager's list of two local files.
const std::string FILE_LIST =
    "file:///tmp/tintery%20drop/a.png\r\n"
    "file:///tmp/tintery%20drop/b.gif\r\n";
const std::vector<std::u16string> FILE_PATHS = {u"/tmp/tintery drop/a.png",
                                                u"/tmp/tintery drop/b.gif"};

// Four boxes of 100 x 80 in the window at (40, 30): one taking URLs at
// (20, 20), one taking files and URLs at (180, 20), one taking files at
// (20, 120) and one taking neither at (180, 120). Every box tells `urls`
// and `drops`.
class XdndLinkTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    links = addBox({20, 20, 100, 80});
    both = addBox({180, 20, 100, 80});
    files = addBox({20, 120, 100, 80});
    none = addBox({180, 120, 100, 80});
    onUi([&] {
      links->setAcceptUrls(true);
      both->setAcceptFiles(true);
      both->setAcceptUrls(true);
      files->setAcceptFiles(true);
      for (win::Box* box : {links, both, files, none}) {
        box->addUrlListener(&urls);
        box->addDropListener(&drops);
      }
    });
    ASSERT_TRUE(waitUntil([&] { return isViewable(xid(none->getNativeWindow())); }));
  }

  // What the listeners heard and the box holds, read on the window's thread.
  struct Heard {
    std::vector<Recorder::Event> urls;
    std::vector<Recorder::Event> drops;
    std::u16string url;
    std::vector<std::u16string> files;
  };
  Heard heard(const win::Box* box) {
    Heard result;
    onUi([&] {
      result.urls = urls.events;
      result.drops = drops.events;
      result.url = std::u16string(box->getDroppedUrl());
      const str::StrArray* list = box->getDroppedFiles();
      for (std::int32_t i = 0; i < list->getLength(); ++i)
        result.files.emplace_back(list->view(i));
    });
    return result;
  }

  static constexpr int LEFT_X = 40 + 20 + 50;
  static constexpr int RIGHT_X = 40 + 180 + 50;
  static constexpr int UPPER_Y = 30 + 20 + 40;
  static constexpr int LOWER_Y = 30 + 120 + 40;

  win::Box* links = nullptr;
  win::Box* both = nullptr;
  win::Box* files = nullptr;
  win::Box* none = nullptr;
  Recorder urls;
  Recorder drops;
};

class XdndLinkTransfers : public XdndLinkTest, public ::testing::WithParamInterface<Transfer> {};

// A browser's link onto a box taking URLs: the status offers the link action
// the source allows, the URL comes from text/x-moz-url (its title left
// out), and the source hears the drop was taken as a link.
TEST_P(XdndLinkTransfers, BrowserLinkReachesTheUrlListeners) {
  DragSource source(peer);
  source.enter(xid(top), BROWSER_TYPES, BROWSER_ACTIONS);
  const DragSource::Answer status = source.position(xid(top), LEFT_X, UPPER_Y);
  ASSERT_TRUE(status.received);
  EXPECT_TRUE(status.accepted);
  EXPECT_EQ(status.action, source.atom("XdndActionLink"));

  const DragSource::Finished finished = source.drop(xid(top), BROWSER_OFFER, GetParam());
  ASSERT_TRUE(finished.received);
  EXPECT_TRUE(finished.accepted);
  EXPECT_EQ(finished.action, source.atom("XdndActionLink"));
  EXPECT_EQ(finished.requestedTypes, std::vector<std::string>{"text/x-moz-url"});

  const Heard result = heard(links);
  ASSERT_EQ(result.urls.size(), 1u);
  EXPECT_EQ(result.urls[0].source, links);
  EXPECT_EQ(result.urls[0].code, events::URL_DROPPED);
  EXPECT_EQ(result.url, LINK);
  EXPECT_TRUE(result.drops.empty());
}

INSTANTIATE_TEST_SUITE_P(Xdnd, XdndLinkTransfers,
                         ::testing::Values(Transfer::WHOLE, Transfer::INCREMENTAL),
                         [](const ::testing::TestParamInfo<Transfer>& info) {
                           return std::string(info.param == Transfer::WHOLE ? "Whole"
                                                                            : "Incremental");
                         });

// The same link onto boxes that take no URLs: refused outright where
// nothing is taken; where files are taken the list is looked at, holds no
// local file, and the drop ends refused. Nobody hears of a URL.
TEST_F(XdndLinkTest, LinkOntoBoxesWithoutUrlsIsRefused) {
  DragSource source(peer);
  source.enter(xid(top), BROWSER_TYPES, BROWSER_ACTIONS);
  const DragSource::Answer status = source.position(xid(top), RIGHT_X, LOWER_Y);
  ASSERT_TRUE(status.received);
  EXPECT_FALSE(status.accepted);
  DragSource::Finished finished = source.drop(xid(top), BROWSER_OFFER, Transfer::WHOLE);
  ASSERT_TRUE(finished.received);
  EXPECT_FALSE(finished.accepted);
  EXPECT_FALSE(finished.dataRequested);

  source.enter(xid(top), BROWSER_TYPES, BROWSER_ACTIONS);
  EXPECT_TRUE(source.position(xid(top), LEFT_X, LOWER_Y).accepted);
  finished = source.drop(xid(top), BROWSER_OFFER, Transfer::WHOLE);
  ASSERT_TRUE(finished.received);
  EXPECT_FALSE(finished.accepted);
  EXPECT_EQ(finished.requestedTypes, std::vector<std::string>{"text/uri-list"});

  // The files-only box hears of the drop (no file, one other entry), so
  // that it can say why nothing happens; the source hears it was refused.
  const Heard result = heard(files);
  EXPECT_TRUE(result.urls.empty());
  EXPECT_EQ(result.drops.size(), 1u);
  EXPECT_TRUE(result.files.empty());
  onUi([&] { EXPECT_EQ(files->getDroppedOtherCount(), 1); });
}

// A list of web addresses (no file among them) is a link: the first entry
// that is no comment. The source asks for the link action itself here.
TEST_F(XdndLinkTest, UriListOfWebAddressesIsALink) {
  DragSource source(peer);
  source.enter(xid(top), {"text/uri-list"});
  const DragSource::Answer status = source.position(xid(top), LEFT_X, UPPER_Y, "XdndActionLink");
  EXPECT_TRUE(status.accepted);
  EXPECT_EQ(status.action, source.atom("XdndActionLink"));
  const DragSource::Finished finished = source.drop(
      xid(top), "# two mirrors\r\nftp://example.org/pub/a.png\r\nhttp://example.net/a.png\r\n",
      Transfer::WHOLE);
  EXPECT_TRUE(finished.accepted);
  EXPECT_EQ(heard(links).url, u"ftp://example.org/pub/a.png");

  // Without the link action allowed, the link is taken as a copy.
  source.enter(xid(top), {"text/uri-list"});
  EXPECT_EQ(source.position(xid(top), LEFT_X, UPPER_Y).action, source.atom("XdndActionCopy"));
  const DragSource::Finished copied =
      source.drop(xid(top), "http://example.net/b.png\r\n", Transfer::WHOLE);
  EXPECT_TRUE(copied.accepted);
  EXPECT_EQ(copied.action, source.atom("XdndActionCopy"));
  const Heard result = heard(links);
  EXPECT_EQ(result.url, u"http://example.net/b.png");
  EXPECT_EQ(result.urls.size(), 2u);
}

// A box taking files and URLs: local files go as files, also when the
// source offers a link besides them, and only the file list is asked for.
TEST_F(XdndLinkTest, FilesOntoBoxTakingBothGoAsFiles) {
  DragSource source(peer);
  source.enter(xid(top), {"text/x-moz-url", "text/uri-list"});
  EXPECT_TRUE(source.position(xid(top), RIGHT_X, UPPER_Y).accepted);
  const DragSource::Finished finished = source.drop(
      xid(top), {{"text/uri-list", FILE_LIST}, {"text/x-moz-url", utf16le(LINK)}}, Transfer::WHOLE);
  EXPECT_TRUE(finished.accepted);
  EXPECT_EQ(finished.action, source.atom("XdndActionCopy"));
  EXPECT_EQ(finished.requestedTypes, std::vector<std::string>{"text/uri-list"});
  const Heard result = heard(both);
  EXPECT_EQ(result.files, FILE_PATHS);
  ASSERT_EQ(result.drops.size(), 1u);
  EXPECT_EQ(result.drops[0].code, events::FILES_DROPPED);
  EXPECT_TRUE(result.urls.empty());

  // A plain file manager's drag onto it gives files too.
  source.enter(xid(top), {"text/uri-list"});
  const DragSource::Answer status = source.position(xid(top), RIGHT_X, UPPER_Y);
  EXPECT_EQ(status.action, source.atom("XdndActionCopy"));
  EXPECT_TRUE(source.drop(xid(top), FILE_LIST, Transfer::WHOLE).accepted);
  EXPECT_EQ(heard(both).drops.size(), 2u);
}

// Link data that may not be taken: a text/x-moz-url with a control
// character gives way to the text/uri-list; when that fails too, the drop
// ends refused and nothing is told.
TEST_F(XdndLinkTest, UnusableLinkDataFallsBackThenRefuses) {
  DragSource source(peer);
  source.enter(xid(top), BROWSER_TYPES, BROWSER_ACTIONS);
  ASSERT_TRUE(source.position(xid(top), LEFT_X, UPPER_Y).accepted);
  DragSource::Finished finished =
      source.drop(xid(top),
                  {{"text/x-moz-url", utf16le(u"https://example.org/a\x07.png")},
                   {"text/uri-list", "https://example.org/b.png\r\n"}},
                  Transfer::WHOLE);
  EXPECT_TRUE(finished.accepted);
  EXPECT_EQ(finished.requestedTypes, (std::vector<std::string>{"text/x-moz-url", "text/uri-list"}));
  EXPECT_EQ(heard(links).url, u"https://example.org/b.png");

  source.enter(xid(top), BROWSER_TYPES, BROWSER_ACTIONS);
  ASSERT_TRUE(source.position(xid(top), LEFT_X, UPPER_Y).accepted);
  finished =
      source.drop(xid(top), {{"text/x-moz-url", ""}, {"text/uri-list", "file:///tmp/a.png\r\n"}},
                  Transfer::WHOLE);
  ASSERT_TRUE(finished.received);
  EXPECT_FALSE(finished.accepted);
  const Heard result = heard(links);
  EXPECT_EQ(result.urls.size(), 1u);
  EXPECT_EQ(result.url, u"https://example.org/b.png");
}

}  // namespace
}  // namespace s::gui::test
