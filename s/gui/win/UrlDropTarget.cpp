#include "s/gui/win/UrlDropTarget.h"

#include "s/gui/events/EventCodes.h"
#include "s/str/Utf.h"

namespace s::gui::win {

namespace {

bool isControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool isEdgeSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\0';
}

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && isEdgeSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isEdgeSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

// UTF-16 in either byte order; an odd last byte is dropped.
std::u16string fromUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
  }
  return text;
}

// The text of a text/x-moz-url drop. Browsers write it as UTF-16; the mark
// tells the byte order when there is one. Without it, the URL's first
// character is a letter of its scheme, below U+0100, so one of the first two
// bytes is zero: the second in little-endian order, the first in big-endian
// order. Anything else is read as UTF-8, as some sources write it.
std::u16string mozUrlText(std::string_view bytes) {
  if (bytes.size() >= 2) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (first == 0xFF && second == 0xFE) return fromUtf16(bytes.substr(2), false);
    if (first == 0xFE && second == 0xFF) return fromUtf16(bytes.substr(2), true);
    if (first != 0 && second == 0) return fromUtf16(bytes, false);
    if (first == 0 && second != 0) return fromUtf16(bytes, true);
  }
  constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
  if (bytes.substr(0, UTF8_MARK.size()) == UTF8_MARK) bytes.remove_prefix(UTF8_MARK.size());
  return str::utf8ToUtf16(bytes);
}

bool isFileUri(std::u16string_view entry) {
  constexpr std::u16string_view SCHEME = u"file:";
  if (entry.size() < SCHEME.size()) return false;
  for (std::size_t i = 0; i < SCHEME.size(); ++i) {
    char16_t c = entry[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != SCHEME[i]) return false;
  }
  return true;
}

}  // namespace

void UrlDropTarget::clear() {
  listener_ = nullptr;
  url_.clear();
}

std::u16string UrlDropTarget::urlFromText(std::u16string_view text) {
  const std::size_t end = text.find(u'\n');
  const std::u16string_view url = trimmed(text.substr(0, end));
  if (url.empty()) return {};
  for (const char16_t c : url) {
    if (isControl(c)) return {};
  }
  if (str::utf16ToUtf8(url).size() > MAX_URL_BYTES) return {};
  return std::u16string(url);
}

std::u16string UrlDropTarget::urlFromMozUrl(std::string_view bytes) {
  return urlFromText(mozUrlText(bytes));
}

std::u16string UrlDropTarget::urlFromUriList(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::u16string line = str::utf8ToUtf16(bytes.substr(start, end - start));
    start = end + 1;
    const std::u16string_view entry = trimmed(line);
    if (entry.empty() || entry.front() == u'#') continue;
    // A list that starts with a local file is a file drop, not a link.
    if (isFileUri(entry)) return {};
    return urlFromText(entry);
  }
  return {};
}

bool UrlDropTarget::drop(std::u16string_view text) {
  std::u16string url = urlFromText(text);
  if (url.empty()) return false;
  url_ = std::move(url);
  if (listener_ != nullptr) listener_->onEvent(this, events::URL_RECEIVED);
  return true;
}

}  // namespace s::gui::win
