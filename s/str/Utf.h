#pragma once

#include <string>
#include <string_view>

namespace s::str {

// Texts are UTF-16 in memory and UTF-8 at the system boundary (file names,
// text files). Malformed input becomes U+FFFD, never an error.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// File names are bytes on this system and need not be valid UTF-8 (an old
// archive's Latin-1 "caf\xE9.png"). Paths convert with these two, which keep
// every byte: a byte that is not part of a valid UTF-8 sequence becomes the
// lone low surrogate U+DC00 + byte, and such a surrogate turns back into that
// byte. Valid UTF-8, a real U+FFFD included, converts as utf8ToUtf16 does, so
// a name never collides with another file's. utf16ToUtf8 shows the kept bytes
// as U+FFFD, which is how messages print them.
std::u16string nativeToUtf16(std::string_view native);
std::string utf16ToNative(std::u16string_view text);

// A path for a message: valid text as it is, each byte kept from an invalid
// name as "\xNN", so that the name can still be told apart and typed.
std::string displayPath(std::u16string_view path);

// Simple one-to-one case folding to lower case for Latin, Greek and Cyrillic
// letters; other characters are returned unchanged.
char16_t foldCase(char16_t c);

}  // namespace s::str
