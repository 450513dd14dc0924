#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "s/app/InstanceMessage.h"

namespace tintery_test {

using s::app::win::Request;

inline constexpr std::chrono::seconds WAIT_LIMIT{20};

// Requests handed over by a listener's thread, waited for with a deadline.
class RequestQueue {
 public:
  void push(Request request) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(request));
    }
    changed_.notify_all();
  }
  // True once at least `count` requests have come, false at the deadline.
  bool waitFor(std::size_t count, std::chrono::seconds limit = WAIT_LIMIT) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
  }
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Request> requests_;
};

// Bytes as hex digits ("-" for none), so that any path fits in one word of a
// text line.
inline std::string toHex(std::string_view bytes) {
  if (bytes.empty()) return "-";
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += HEX[byte >> 4];
    out += HEX[byte & 0x0F];
  }
  return out;
}

inline std::string fromHex(std::string_view hex) {
  if (hex == "-") return {};
  auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
  return out;
}

// "<startup id> <path> <path>…", each in hex: how the probe program reports a
// request on its standard output.
inline std::string requestWords(const Request& request) {
  std::string line = toHex(request.startupId);
  for (const std::string& path : request.paths) {
    line += ' ';
    line += toHex(path);
  }
  return line;
}

inline Request requestFromWords(std::string_view words) {
  std::istringstream in{std::string(words)};
  std::string word;
  Request request;
  in >> word;
  request.startupId = fromHex(word);
  while (in >> word)
    request.paths.push_back(fromHex(word));
  return request;
}

}  // namespace tintery_test
