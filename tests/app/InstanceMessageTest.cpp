/*
 * Tests the message layer of the single running copy. It checks how file arguments become absolute
 * paths with a startup id, how a request is encoded into length-prefixed messages, and how headers
 * and bodies are decoded again. Encoder output is compared with the independent builders u32 and
 * body. decodeMessage reads a message the way a listener does: header first, then an exact size
 * check, then the body. The cases cover round trips of unusual bytes, splitting a request under a
 * size limit, and refusal of malformed or unsendable input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "s/app/InstanceMessage.h"

namespace {

using s::app::win::absolutePath;
using s::app::win::decodeBody;
using s::app::win::decodeHeader;
using s::app::win::encodeRequest;
using s::app::win::makeRequest;
using s::app::win::MESSAGE_HEADER_BYTES;
using s::app::win::Request;
using s::app::win::takeStartupId;

// Four bytes, low byte first: 0x00000102 becomes "\x02\x01\x00\x00".
std::string u32(std::uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A body written field by field, independently of the encoder.
std::string body(const std::string& startupId, const std::vector<std::string>& paths) {
  // The layout is: id length, id, path count, then length and bytes for each path. For example
  // body("id", {"/a"}) is 4+2+4+4+2 = 16 bytes.
  std::string out = u32(static_cast<std::uint32_t>(startupId.size())) + startupId;
  out += u32(static_cast<std::uint32_t>(paths.size()));
  for (const std::string& path : paths)
    out += u32(static_cast<std::uint32_t>(path.size())) + path;
  return out;
}

// Decodes one whole message as the listener does: header, then body.
std::optional<Request> decodeMessage(const std::string& message, std::size_t maxBody) {
  // A message too short to hold a header is refused before substr runs.
  if (message.size() < MESSAGE_HEADER_BYTES) return std::nullopt;
  const auto length = decodeHeader(message.substr(0, MESSAGE_HEADER_BYTES), maxBody);
  // The declared length must match exactly the bytes after the header, so both extra bytes and
  // missing bytes fail.
  if (!length || message.size() != MESSAGE_HEADER_BYTES + *length) return std::nullopt;
  return decodeBody(message.substr(MESSAGE_HEADER_BYTES));
}

struct PathCase {
  const char* path;
  const char* cwd;
  const char* absolute;
};

TEST(InstanceRequest, RelativePathsJoinTheSendersFolder) {
  const PathCase cases[] = {
      {"a.png", "/home/u", "/home/u/a.png"},
      {"a.png", "/home/u/", "/home/u/a.png"},
      {"a.png", "/", "/a.png"},
      {"sub/../b c.jpg", "/w", "/w/sub/../b c.jpg"},  // the system resolves the dots
      {"/abs/x.gif", "/home/u", "/abs/x.gif"},
      {"/abs/x.gif", "", "/abs/x.gif"},
      {"a.png", "", ""},  // the working folder is gone
      {"a.png", "relative", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " in " + c.cwd);
    EXPECT_EQ(absolutePath(c.path, c.cwd), c.absolute);
  }
}

TEST(InstanceRequest, ArgumentsKeepTheirOrderAndBytes) {
  const std::vector<std::string> arguments = {"b.png", "", "/x/a.png", "new\nline.bmp",
                                              std::string("\xff\xfe.gif")};
  // The empty argument and relative names are resolved against "/w". The "" entry is dropped, as
  // the expected list shows.
  const Request request = makeRequest(arguments, "/w", "launch-7");
  const std::vector<std::string> expected = {"/w/b.png", "/x/a.png", "/w/new\nline.bmp",
                                             std::string("/w/\xff\xfe.gif")};
  EXPECT_EQ(request.paths, expected);
  EXPECT_EQ(request.startupId, "launch-7");
  // A relative argument with no usable working folder yields no path at all, not an error.
  EXPECT_TRUE(makeRequest({"a.png"}, "", "").paths.empty());
}

// The launcher's id belongs to this start only: programs started later must
// not find it.
TEST(InstanceRequest, StartupIdIsTakenOutOfTheEnvironment) {
  ASSERT_EQ(::setenv("DESKTOP_STARTUP_ID", "files_TIME1234", 1), 0);
  EXPECT_EQ(takeStartupId(), "files_TIME1234");
  EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
  // The first call unset the variable, so a second call finds nothing.
  EXPECT_EQ(takeStartupId(), "");
}

TEST(InstanceMessage, RoundTripKeepsOddBytesAndEmptyLists) {
  const Request requests[] = {
      {{"/a b/c d.png", "/new\nline", std::string("/\xff\x01\x7f\t.jpg"), "/\xc3\xa9t\xc3\xa9.bmp"},
       "host;123_TIME456"},
      {{}, "only-front"},
      {{"/x"}, ""},
  };
  for (const Request& request : requests) {
    const std::vector<std::string> messages = encodeRequest(request);
    // With the default limit, each of these requests fits in one message, including one with no
    // paths.
    ASSERT_EQ(messages.size(), 1u);
    // The encoder writes the layout the format describes.
    EXPECT_EQ(messages[0].substr(MESSAGE_HEADER_BYTES), body(request.startupId, request.paths));
    const std::optional<Request> decoded = decodeMessage(messages[0], 1 << 20);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, request);
  }
}

TEST(InstanceMessage, LargeRequestsAreSplitInOrderUnderTheLimit) {
  Request request;
  request.startupId = "id-1";
  for (int i = 0; i < 50; ++i)
    request.paths.push_back("/pictures/photo-" + std::to_string(i) + ".png");
  // The limit applies to the body, so a whole message may be up to MESSAGE_HEADER_BYTES + 128
  // bytes.
  const std::size_t limit = 128;
  const std::vector<std::string> messages = encodeRequest(request, limit);
  ASSERT_GT(messages.size(), 1u);
  std::vector<std::string> joined;
  for (const std::string& message : messages) {
    EXPECT_LE(message.size(), MESSAGE_HEADER_BYTES + limit);
    const std::optional<Request> part = decodeMessage(message, limit);
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->startupId, "id-1");
    // Every part repeats the startup id and carries at least one path. Joined in order, the parts
    // give back the original list.
    EXPECT_FALSE(part->paths.empty());
    joined.insert(joined.end(), part->paths.begin(), part->paths.end());
  }
  EXPECT_EQ(joined, request.paths);
}

TEST(InstanceMessage, UnsendableRequestsGiveNoMessage) {
  const Request cases[] = {
      {{"/ok", "relative.png"}, ""},        {{"/ok", ""}, ""},
      {{std::string("/nul\0byte", 9)}, ""}, {{"/ok"}, std::string("id\0x", 4)},
      {{"/" + std::string(200, 'p')}, ""},  // one path over the limit below
  };
  for (const Request& request : cases) {
    // One bad path, a NUL in the id, or a path too long for a 128-byte body makes the whole
    // request produce nothing, not a partial send.
    EXPECT_TRUE(encodeRequest(request, 128).empty());
  }
}

TEST(InstanceMessage, HeadersOfOtherFormatsOrSizesAreRefused) {
  // The magic "KTI1" is followed by the length. 64 is accepted because it lies between the
  // smallest body and the 1024 maximum.
  EXPECT_EQ(decodeHeader("KTI1" + u32(64), 1024), std::optional<std::uint32_t>(64));
  EXPECT_FALSE(decodeHeader("KTI2" + u32(64), 1024));
  EXPECT_FALSE(decodeHeader("GET / HT", 1024));
  // One byte over maxBody is refused.
  EXPECT_FALSE(decodeHeader("KTI1" + u32(1025), 1024));
  EXPECT_FALSE(decodeHeader("KTI1" + u32(0xFFFFFFFF), 1024));
  // The smallest body is an empty id's length plus a path count of 0, which is 8 bytes, so 7
  // cannot be valid.
  EXPECT_FALSE(decodeHeader("KTI1" + u32(7), 1024));  // shorter than any body
  // A header with a 3-byte length, 7 bytes in all, is refused.
  EXPECT_FALSE(decodeHeader("KTI1" + u32(64).substr(0, 3), 1024));
}

TEST(InstanceMessage, MalformedBodiesAreRefused) {
  const std::string good = body("id", {"/a", "/b"});
  // The unaltered body decodes, so each case below fails only because of its own change.
  ASSERT_TRUE(decodeBody(good).has_value());
  const std::string cases[] = {
      good.substr(0, good.size() - 1),                  // the last path cut short
      good + "x",                                       // bytes after the last path
      u32(100) + "id" + u32(0),                         // startup id longer than the body
      u32(2) + "id" + u32(1000000) + u32(2) + "/a",     // more paths than could fit
      u32(2) + "id" + u32(1) + u32(0xFFFFFFF0) + "/a",  // path length past the end
      body("id", {"/a", "relative"}),                   // a path that is not absolute
      body("id", {"/a", ""}),                           // an empty path
      body("id", {std::string("/a\0b", 4)}),            // NUL inside a path
      body(std::string("i\0d", 3), {"/a"}),             // NUL inside the startup id
      u32(0),                                           // no path count
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(decodeBody(bytes).has_value());
  }
}

}  // namespace
