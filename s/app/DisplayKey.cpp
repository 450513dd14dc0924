/*
 * Turns a DISPLAY value into a key that names one display server and can be used in a file name.
 * normaliseDisplay reduces the value to "host:number". It drops the screen, strips leading zeros
 * and treats "unix" as a local connection. displayKey then escapes every byte that is not kept as
 * it stands. When the key grows past MAX_DISPLAY_KEY_BYTES, it is cut and ends in hashHex of the
 * whole normalised text.
 */
#include "s/app/DisplayKey.h"

#include <cstdint>

namespace s::app::win {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isKeptInKey(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '.' || c == '-';
}

}  // namespace

std::string normaliseDisplay(std::string_view display) {
  // The last colon is used, so DECnet "node::0" splits into host "node:" and number "0".
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::string(display);
  std::string_view host = display.substr(0, colon);
  std::string_view rest = display.substr(colon + 1);
  // The display number runs up to the screen separator.
  const std::string_view number = rest.substr(0, rest.find('.'));
  if (number.empty()) return std::string(display);
  for (const char c : number) {
    if (!isDigit(c)) return std::string(display);
  }
  // "007" keeps "7"; "00" has no nonzero digit, so its first "0" is kept and it becomes "0".
  const std::size_t firstSignificant = number.find_first_not_of('0');
  const std::string_view digits = firstSignificant == std::string_view::npos
                                      ? number.substr(0, 1)
                                      : number.substr(firstSignificant);
  // "unix" names the local socket, as an empty host does.
  if (host == "unix") host = {};
  std::string normalised(host);
  normalised += ':';
  normalised += digits;
  return normalised;
}

std::string displayKey(std::string_view display) {
  const std::string normalised = normaliseDisplay(display);
  // An empty DISPLAY has no colon, so normaliseDisplay returns it empty and it maps here.
  if (normalised.empty()) return "none";
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string key;
  key.reserve(normalised.size());
  for (const char c : normalised) {
    if (isKeptInKey(c)) {
      key += c;
    } else if (c == ':') {
      // ":0" becomes "_0" and "localhost:10" becomes "localhost_10".
      key += '_';
    } else {
      // Each other byte becomes '%' and two upper-case hex digits of its unsigned value; '/'
      // becomes "%2F".
      const auto byte = static_cast<unsigned char>(c);
      key += '%';
      key += HEX[byte >> 4];
      key += HEX[byte & 0x0F];
    }
  }
  if (key.size() > MAX_DISPLAY_KEY_BYTES) {
    const std::string hash = hashHex(normalised);
    // With a 16-digit hash this keeps 96 - 16 - 1 = 79 bytes, then '-' and the hash, for exactly
    // 96.
    key.resize(MAX_DISPLAY_KEY_BYTES - hash.size() - 1);
    key += '-';
    key += hash;
  }
  return key;
}

std::string hashHex(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ULL;
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the last digit back, so the most significant nibble comes first; the 16 digits
  // cover all 64 bits, with leading zeros kept.
  for (int i = 15; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = HEX[hash & 0x0F];
    hash >>= 4;
  }
  return out;
}

}  // namespace s::app::win
