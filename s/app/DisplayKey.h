#pragma once

#include <string>
#include <string_view>

namespace s::app::win {

// One running copy is allowed per user and per X display. These turn a
// DISPLAY value into the name of that scope.

// The display server a DISPLAY value names, written one way: the screen
// number is dropped (":0.1" is the server of ":0"), a local connection has no
// host (":0", "unix:0" and ":00" are all ":0"), any other host is kept as it
// stands ("localhost:10", "example.org:2", DECnet "node::0"). A value without
// a display number is kept whole.
std::string normaliseDisplay(std::string_view display);

// A file-name-safe key for the display: the normalised text with ':' written
// as '_', letters, digits, '.' and '-' kept and every other byte as %XX (so no
// two displays share a key and a key never holds '/'). An unset display is
// "none"; a key that would be longer than MAX_DISPLAY_KEY_BYTES keeps its
// beginning and ends in a hash of the whole text.
std::string displayKey(std::string_view display);

inline constexpr std::size_t MAX_DISPLAY_KEY_BYTES = 96;

// FNV-1a over the bytes, as 16 lower-case hex digits; names derived from long
// texts.
std::string hashHex(std::string_view text);

}  // namespace s::app::win
