/*
 * Extracts local file paths from a text/uri-list. The list is cut at LF, each line trimmed, and
 * blank or '#' lines dropped; localPart keeps only file URIs naming this machine and returns the
 * still-escaped path, which percentDecoded turns into bytes. A line that fails either step is
 * counted as another entry rather than listed.
 */
#include "s/gui/native/UriList.h"

#include <cstddef>
#include <optional>

namespace s::gui::native {

namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes; nothing when an escape is cut short or not hex, or
// when it gives a NUL byte (no path holds one).
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Fewer than two characters after the '%', as in "a%4", rejects the whole URI.
    if (text.size() - i < 3) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') return std::nullopt;
    out.push_back(byte);
    // Skips the two hex digits just used; "%2F" gives 2 * 16 + 15 = 47, which is '/'.
    i += 2;
  }
  return out;
}

// The path of one file URI of this machine, still escaped.
std::optional<std::string_view> localPart(std::string_view uri, std::string_view hostName) {
  constexpr std::string_view scheme = "file:";
  // The scheme is compared without case, so "FILE:" counts too.
  if (uri.size() < scheme.size() || !equalNoCase(uri.substr(0, scheme.size()), scheme)) {
    return std::nullopt;
  }
  std::string_view rest = uri.substr(scheme.size());
  if (rest.substr(0, 2) != "//") {
    // "file:/path": no authority at all.
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    return rest;
  }
  rest.remove_prefix(2);
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  // The given host name is checked only when non-empty; an empty host and "localhost" count either
  // way.
  const bool local = host.empty() || equalNoCase(host, "localhost") ||
                     (!hostName.empty() && equalNoCase(host, hostName));
  if (!local) return std::nullopt;
  return rest.substr(slash);
}

}  // namespace

std::vector<std::string> localPathsFromUriList(std::string_view list, std::string_view hostName,
                                               std::int32_t* otherEntries) {
  std::vector<std::string> paths;
  // The count starts at 0 even when the list is empty.
  if (otherEntries != nullptr) *otherEntries = 0;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(start, end - start);
    // Moves past the LF; a last line without one ends at list.size(), which ends the loop.
    start = end + 1;
    // Strips the CR of CRLF ends as well as trailing spaces, tabs and NUL bytes.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t' ||
                             line.back() == '\0')) {
      line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
      line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::optional<std::string_view> part = localPart(line, hostName);
    std::optional<std::string> path;
    if (part) path = percentDecoded(*part);
    // Scheme, host and escape failures, and decoded paths that are not absolute, are all counted
    // here rather than listed.
    if (!path || path->empty() || path->front() != '/') {
      if (otherEntries != nullptr) ++*otherEntries;
      continue;
    }
    paths.push_back(std::move(*path));
  }
  return paths;
}

}  // namespace s::gui::native
