#include "s/str/Utf.h"

#include <cstdint>

namespace s::str {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Escaped bytes of a file name: U+DC80..U+DCFF (a byte below 0x80 is always
// valid on its own).
constexpr char16_t ESCAPE_BASE = 0xDC00;

bool isEscapedByte(char16_t c) {
  return c >= ESCAPE_BASE + 0x80 && c <= ESCAPE_BASE + 0xFF;
}

// Decodes UTF-8; `escapeBytes` keeps each byte of an invalid sequence as an
// escaped byte instead of replacing the sequence with U+FFFD.
std::u16string decodeUtf8(std::string_view utf8, bool escapeBytes) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    int extra;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(escapeBytes ? static_cast<char16_t>(ESCAPE_BASE + lead) : u'\uFFFD');
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= utf8.size() || (static_cast<std::uint8_t>(utf8[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<std::uint8_t>(utf8[j]) & 0x3F);
    }
    if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      if (escapeBytes) {
        // Only the lead byte; what follows is looked at again on its own.
        out.push_back(static_cast<char16_t>(ESCAPE_BASE + lead));
        ++i;
        continue;
      }
      appendUtf16(out, REPLACEMENT);
      i = j;  // resume at the first byte that did not fit
      continue;
    }
    appendUtf16(out, cp);
    i = j;
  }
  return out;
}

// Encodes UTF-16 as UTF-8. A lone surrogate becomes U+FFFD; an escaped byte
// may instead become the byte it keeps, or the text "\xNN".
enum class LoneSurrogates { Replace, Bytes, Hex };

std::string encodeUtf8(std::u16string_view utf16, LoneSurrogates lone) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      if (lone != LoneSurrogates::Replace && isEscapedByte(utf16[i])) {
        const auto byte = static_cast<unsigned char>(utf16[i] - ESCAPE_BASE);
        if (lone == LoneSurrogates::Bytes) {
          out.push_back(static_cast<char>(byte));
        } else {
          static constexpr char HEX[] = "0123456789ABCDEF";
          out.append("\\x");
          out.push_back(HEX[byte >> 4]);
          out.push_back(HEX[byte & 0xF]);
        }
        continue;
      }
      cp = REPLACEMENT;
    }
    appendUtf8(out, cp);
  }
  return out;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
  return decodeUtf8(utf8, false);
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  return encodeUtf8(utf16, LoneSurrogates::Replace);
}

std::u16string nativeToUtf16(std::string_view native) {
  return decodeUtf8(native, true);
}

std::string utf16ToNative(std::u16string_view text) {
  return encodeUtf8(text, LoneSurrogates::Bytes);
}

std::string displayPath(std::u16string_view path) {
  return encodeUtf8(path, LoneSurrogates::Hex);
}

char16_t foldCase(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  // Latin-1: À..Þ except ×.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  // Latin Extended-A: upper case at even code points (with a few exceptions
  // that stay unchanged here).
  if (c >= 0x100 && c <= 0x137 && (c & 1) == 0) return static_cast<char16_t>(c + 1);
  if (c >= 0x139 && c <= 0x148 && (c & 1) == 1) return static_cast<char16_t>(c + 1);
  if (c >= 0x14A && c <= 0x177 && (c & 1) == 0) return static_cast<char16_t>(c + 1);
  // Greek capitals Α..Ω (no letter at 0x3A2).
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);
  // Cyrillic: Ѐ..Џ and А..Я.
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  return c;
}

}  // namespace s::str
