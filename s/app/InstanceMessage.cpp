/*
 * Writes and reads the one-message-per-connection wire format, and builds a Request from a
 * program's arguments. encodeRequest measures the paths and splits them over as many bodies as
 * needed, and message writes each one. decodeHeader and decodeBody check a received message
 * through BodyReader, which refuses any read past the end. Sender-side helpers make paths absolute
 * and take the working folder and startup id.
 */
#include "s/app/InstanceMessage.h"

#include <cerrno>
#include <cstdlib>

#include <unistd.h>

namespace s::app::win {

namespace {

// Bytes of the startup id's length and of the path count.
constexpr std::size_t BODY_FIXED_BYTES = 8;
// Width of every length field: the body length, the startup id length, the path count and each
// path length.
constexpr std::size_t LENGTH_BYTES = 4;

// Least significant byte first: 0x01020304 is written as 04 03 02 01.
void putU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads little-endian numbers and byte runs, never past the end.
class BodyReader {
 public:
  explicit BodyReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::uint32_t> u32() {
    // Written as a subtraction because at_ never exceeds the size, so it cannot wrap the way at_ +
    // count could.
    if (bytes_.size() - at_ < LENGTH_BYTES) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < LENGTH_BYTES; ++i)
      value |= std::uint32_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    at_ += LENGTH_BYTES;
    return value;
  }
  std::optional<std::string_view> bytes(std::uint32_t count) {
    if (bytes_.size() - at_ < count) return std::nullopt;
    const std::string_view run = bytes_.substr(at_, count);
    at_ += count;
    return run;
  }
  std::size_t remaining() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

bool hasNul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

bool isSendablePath(std::string_view path) {
  return !path.empty() && path.front() == '/' && !hasNul(path);
}

// bodyBytes must equal the body's real size, since it is written as the header's length; the 8
// header bytes are not counted.
std::string message(std::string_view startupId, const std::vector<std::string>& paths,
                    std::size_t first, std::size_t end, std::size_t bodyBytes) {
  std::string out;
  out.reserve(MESSAGE_HEADER_BYTES + bodyBytes);
  out += MESSAGE_MAGIC;
  putU32(out, static_cast<std::uint32_t>(bodyBytes));
  putU32(out, static_cast<std::uint32_t>(startupId.size()));
  out += startupId;
  putU32(out, static_cast<std::uint32_t>(end - first));
  for (std::size_t i = first; i < end; ++i) {
    putU32(out, static_cast<std::uint32_t>(paths[i].size()));
    out += paths[i];
  }
  return out;
}

}  // namespace

// "a/b" in "/home" gives "/home/a/b"; in "/" the '/' is not doubled, giving "/a/b".
std::string absolutePath(std::string_view path, std::string_view cwd) {
  if (!path.empty() && path.front() == '/') return std::string(path);
  if (cwd.empty() || cwd.front() != '/') return {};
  std::string joined(cwd);
  if (joined.back() != '/') joined += '/';
  joined += path;
  return joined;
}

Request makeRequest(const std::vector<std::string>& arguments, std::string_view cwd,
                    std::string startupId) {
  Request request;
  request.startupId = std::move(startupId);
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    std::string path = absolutePath(argument, cwd);
    if (!path.empty()) request.paths.push_back(std::move(path));
  }
  return request;
}

std::string currentFolder() {
  // Starts at 256 and doubles on ERANGE; 2^20 still doubles, so the last attempt uses 2 MiB before
  // giving up.
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      // getcwd writes a terminated string into a larger buffer, so the size is cut at the first
      // NUL.
      buffer.resize(buffer.find('\0'));
      // Linux answers "(unreachable)/…" for a folder outside the process's root.
      return !buffer.empty() && buffer.front() == '/' ? buffer : std::string();
    }
    if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::string takeStartupId() {
  const char* value = std::getenv("DESKTOP_STARTUP_ID");
  std::string id = value != nullptr ? value : "";
  ::unsetenv("DESKTOP_STARTUP_ID");
  return id;
}

std::vector<std::string> encodeRequest(const Request& request, std::size_t maxBodyBytes) {
  // Clamped so any body length fits the header's 32-bit field.
  if (maxBodyBytes > UINT32_MAX) maxBodyBytes = UINT32_MAX;
  if (hasNul(request.startupId)) return {};
  // Every message repeats this: with a 10-byte id it is 18 bytes before any path.
  const std::size_t fixed = BODY_FIXED_BYTES + request.startupId.size();
  if (fixed > maxBodyBytes) return {};
  std::vector<std::string> messages;
  std::size_t first = 0;
  std::size_t bodyBytes = fixed;
  for (std::size_t i = 0; i < request.paths.size(); ++i) {
    const std::string& path = request.paths[i];
    if (!isSendablePath(path)) return {};
    const std::size_t entry = LENGTH_BYTES + path.size();
    // A path that cannot fit even alone refuses the whole request.
    if (fixed + entry > maxBodyBytes) return {};
    // With a limit of 40, an empty id and 10-byte paths (entries of 14): 8, then 22, then 36. The
    // third would make 50, so paths 0 and 1 go out with body 36, and the next body starts again at
    // 8 + 14 = 22.
    if (bodyBytes + entry > maxBodyBytes) {
      messages.push_back(message(request.startupId, request.paths, first, i, bodyBytes));
      first = i;
      bodyBytes = fixed;
    }
    bodyBytes += entry;
  }
  // There is always at least one message; with no paths it is an 8-byte body with count 0.
  messages.push_back(
      message(request.startupId, request.paths, first, request.paths.size(), bodyBytes));
  return messages;
}

std::optional<std::uint32_t> decodeHeader(std::string_view header, std::size_t maxBodyBytes) {
  if (header.size() != MESSAGE_HEADER_BYTES || header.substr(0, 4) != MESSAGE_MAGIC)
    return std::nullopt;
  BodyReader reader(header.substr(4));
  const std::optional<std::uint32_t> length = reader.u32();
  // The lower bound guarantees room for the startup id length and the path count.
  if (!length || *length > maxBodyBytes || *length < BODY_FIXED_BYTES) return std::nullopt;
  return length;
}

std::optional<Request> decodeBody(std::string_view body) {
  BodyReader reader(body);
  Request request;
  const std::optional<std::uint32_t> idLength = reader.u32();
  if (!idLength) return std::nullopt;
  const std::optional<std::string_view> id = reader.bytes(*idLength);
  if (!id || hasNul(*id)) return std::nullopt;
  request.startupId = std::string(*id);
  const std::optional<std::uint32_t> count = reader.u32();
  // Every path takes at least five bytes; a larger count cannot be true and
  // must not size anything.
  if (!count || *count > reader.remaining() / (LENGTH_BYTES + 1)) return std::nullopt;
  request.paths.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::optional<std::uint32_t> length = reader.u32();
    if (!length) return std::nullopt;
    const std::optional<std::string_view> path = reader.bytes(*length);
    if (!path || !isSendablePath(*path)) return std::nullopt;
    request.paths.emplace_back(*path);
  }
  // Trailing bytes after the last path refuse the whole body.
  if (reader.remaining() != 0) return std::nullopt;
  return request;
}

}  // namespace s::app::win
