/*
 * Runs table-driven checks of localPathsFromUriList with the host name "workstation". Each Case
 * pairs raw uri-list text with the local paths expected, in order. PrintTo and the naming lambda
 * label each case by its name in test listings. A last separate test calls the function without a
 * host name.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "s/gui/native/UriList.h"

namespace s::gui::native {
namespace {

struct Case {
  // The naming lambda turns this into the test's suffix, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  std::string list;
  std::vector<std::string> paths;
};

// Test listings name a case by its name.
void PrintTo(const Case& value, std::ostream* out) {
  *out << value.name;
}

// Host name of the machine for the cases that name it.
constexpr const char* HOST = "workstation";

class UriListCases : public ::testing::TestWithParam<Case> {};

TEST_P(UriListCases, GiveTheLocalPaths) {
  // The whole vectors are compared, so both the count and the order of the paths must match.
  EXPECT_EQ(localPathsFromUriList(GetParam().list, HOST), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    UriList, UriListCases,
    ::testing::Values(
        Case{"EmptyHost", "file:///tmp/a.png\r\n", {"/tmp/a.png"}},
        Case{"Localhost", "file://localhost/tmp/a.png\r\n", {"/tmp/a.png"}},
        Case{"LocalhostAnyCase", "FILE://LocalHost/tmp/a.png", {"/tmp/a.png"}},
        Case{"OwnHostName", "file://WorkStation/home/x.gif\n", {"/home/x.gif"}},
        Case{"NoAuthority", "file:/tmp/short.bmp\n", {"/tmp/short.bmp"}},
        Case{"Spaces", "file:///tmp/my%20pictures/a%20b.jpg\r\n", {"/tmp/my pictures/a b.jpg"}},
        // "ü" and "画" as UTF-8 bytes, in either case of hex digit.
        Case{"NonAscii",
             "file:///tmp/%C3%BCber/%e7%94%bb.png\r\n",
             {"/tmp/\xC3\xBC"
              "ber/\xE7\x94\xBB.png"}},
        Case{"UnescapedUtf8Kept", "file:///tmp/\xC3\xBC.png", {"/tmp/\xC3\xBC.png"}},
        Case{"PercentItself", "file:///tmp/100%25.png", {"/tmp/100%.png"}},
        Case{"SeveralInOrder",
             "file:///a/1.png\r\nfile:///a/2.png\r\nfile:///a/3.png\r\n",
             {"/a/1.png", "/a/2.png", "/a/3.png"}},
        Case{"LastLineWithoutEnd", "file:///a/1.png\nfile:///a/2.png", {"/a/1.png", "/a/2.png"}},
        Case{"CommentsAndBlankLines",
             "# dragged from a file manager\r\n\r\nfile:///a/1.png\r\n  \r\n",
             {"/a/1.png"}},
        Case{"OtherSchemesIgnored",
             "http://example.org/a.png\r\nsmb://server/share/b.png\r\nfile:///c.png\r\n",
             {"/c.png"}},
        Case{
            "OtherHostsIgnored", "file://fileserver/export/a.png\r\nfile:///b.png\r\n", {"/b.png"}},
        Case{"BrokenEscapesSkipped",
             "file:///tmp/a%2.png\r\nfile:///tmp/b%zz.png\r\nfile:///tmp/c%\r\nfile:///d.png",
             {"/d.png"}},
        Case{"EncodedNulSkipped", "file:///tmp/a%00b.png\nfile:///e.png", {"/e.png"}},
        Case{"NoPathSkipped", "file://localhost\nfile:\nfile://\nfile:relative.png", {}},
        Case{"TrailingNulOfSomeSources", std::string("file:///a.png\r\n\0", 16), {"/a.png"}},
        Case{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Without a host name, "workstation" counts as another machine, so only the localhost line gives a
// path.
TEST(UriList, WithoutHostNameOnlyEmptyHostAndLocalhostCount) {
  EXPECT_EQ(localPathsFromUriList("file://workstation/a.png\nfile://localhost/b.png"),
            std::vector<std::string>{"/b.png"});
}

}  // namespace
}  // namespace s::gui::native
