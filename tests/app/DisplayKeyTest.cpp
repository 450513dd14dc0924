#include <gtest/gtest.h>

#include <set>
#include <string>

#include "s/app/DisplayKey.h"

namespace {

using s::app::win::displayKey;
using s::app::win::MAX_DISPLAY_KEY_BYTES;
using s::app::win::normaliseDisplay;

struct DisplayCase {
  const char* display;
  const char* normalised;
  const char* key;
};

// Values that name one server share a scope; the host part stays as given.
const DisplayCase DISPLAY_CASES[] = {
    {":0", ":0", "_0"},
    {":0.0", ":0", "_0"},
    {":0.1", ":0", "_0"},  // another screen of the same server
    {"unix:0", ":0", "_0"},
    {"unix:0.0", ":0", "_0"},
    {":00", ":0", "_0"},
    {":1", ":1", "_1"},
    {":010.2", ":10", "_10"},
    {"localhost:10.0", "localhost:10", "localhost_10"},
    {"host.example.org:2", "host.example.org:2", "host.example.org_2"},
    {"node::0", "node::0", "node__0"},    // DECnet keeps its double colon
    {"a_b:1", "a_b:1", "a%5Fb_1"},        // '_' is escaped so ':' alone gives '_'
    {"../up:0", "../up:0", "..%2Fup_0"},  // never a '/' in a file name
    {"h\xff st:3", "h\xff st:3", "h%FF%20st_3"},
    {"weird", "weird", "weird"},  // no display number: kept whole
    {":x.0", ":x.0", "_x.0"},
    {"", "", "none"},
};

TEST(DisplayKey, NormalisesAndEscapesEachForm) {
  for (const DisplayCase& c : DISPLAY_CASES) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(normaliseDisplay(c.display), c.normalised);
    EXPECT_EQ(displayKey(c.display), c.key);
  }
}

TEST(DisplayKey, DifferentServersGetDifferentKeys) {
  const char* servers[] = {":0",    ":1",      "localhost:0", "localhost:1", "a_b:1",
                           "a:b_1", "a%5Fb:1", "node::0",     "node:0",      ""};
  std::set<std::string> keys;
  for (const char* server : servers)
    keys.insert(displayKey(server));
  EXPECT_EQ(keys.size(), std::size(servers));
}

TEST(DisplayKey, LongHostsGiveBoundedDistinctKeys) {
  const std::string host(300, 'h');
  const std::string first = displayKey(host + "a:0");
  const std::string second = displayKey(host + "b:0");
  EXPECT_LE(first.size(), MAX_DISPLAY_KEY_BYTES);
  EXPECT_LE(second.size(), MAX_DISPLAY_KEY_BYTES);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, displayKey(host + "a:0.1"));  // still one key per server
  EXPECT_EQ(first.find('/'), std::string::npos);
}

}  // namespace
