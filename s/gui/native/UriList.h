#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace s::gui::native {

// The local files named by a `text/uri-list` (one URI a line, lines starting
// with '#' are comments, CR LF or LF line ends), as the bytes of their paths,
// in list order. Only `file` URIs of this machine count: an empty host
// ("file:///tmp/a"), "localhost", `hostName` when given (compared without
// case), or the short form "file:/tmp/a". Percent escapes are decoded; a URI
// with a broken escape, a decoded NUL or a relative path is skipped, as are
// other schemes and other hosts; `otherEntries` (when given) counts them.
std::vector<std::string> localPathsFromUriList(std::string_view list,
                                               std::string_view hostName = {},
                                               std::int32_t* otherEntries = nullptr);

}  // namespace s::gui::native
