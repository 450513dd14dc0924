#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace s::app::win {

// What a second copy of the program hands to the running one: the files it was
// started with and the launcher's startup id. An empty list of paths asks the
// running copy only to come to the front.
struct Request {
  // Absolute paths as bytes (any byte but NUL; not necessarily UTF-8), in the
  // order they were given.
  std::vector<std::string> paths;
  // DESKTOP_STARTUP_ID of the second copy; empty when it had none.
  std::string startupId;

  bool operator==(const Request&) const = default;
};

// The wire format, one message per connection, integers little-endian:
//   header  4 bytes  "KTI1"
//           4 bytes  length of the body, at most the receiver's limit
//   body    4 bytes  length of the startup id, then its bytes
//           4 bytes  number of paths
//           per path: 4 bytes length (at least 1), then its bytes
// A message whose body does not end exactly after the last path, or holds a
// NUL byte or a path that is not absolute, is refused as a whole. The
// receiver answers a message it took with the single byte ACK_BYTE.
inline constexpr std::string_view MESSAGE_MAGIC = "KTI1";
inline constexpr std::size_t MESSAGE_HEADER_BYTES = 8;
inline constexpr std::size_t MAX_MESSAGE_BYTES = std::size_t{1} << 20;
inline constexpr char ACK_BYTE = 0x06;

// `path` as an absolute path: as it stands when it starts with '/', else
// joined to `cwd`. Dots are left for the system to resolve (a lexical ".."
// would be wrong after a symbolic link). Empty when `path` is relative and
// `cwd` is not absolute.
std::string absolutePath(std::string_view path, std::string_view cwd);

// The request of a program started in `cwd` with these file arguments: each
// made absolute against `cwd`, in order; empty arguments, and relative ones
// when `cwd` is unknown, are left out.
Request makeRequest(const std::vector<std::string>& arguments, std::string_view cwd,
                    std::string startupId);

// The working folder of this process; empty when it cannot be named (it was
// removed).
std::string currentFolder();

// DESKTOP_STARTUP_ID of this process, removed from the environment so that
// programs started later do not take it for theirs. Call it while the program
// has one thread.
std::string takeStartupId();

// The messages that carry `request`, each body at most `maxBodyBytes`: one
// message when it fits, else the paths split over several in order, each with
// the startup id. No messages when the request cannot be sent (a path that is
// empty, relative or holds a NUL byte, a startup id with a NUL byte, or one
// path too long for a message on its own).
std::vector<std::string> encodeRequest(const Request& request,
                                       std::size_t maxBodyBytes = MAX_MESSAGE_BYTES);

// The body length a header announces; nothing for a header of another format
// or announcing more than `maxBodyBytes`. `header` is MESSAGE_HEADER_BYTES long.
std::optional<std::uint32_t> decodeHeader(std::string_view header,
                                          std::size_t maxBodyBytes = MAX_MESSAGE_BYTES);

// The request a body carries; nothing when it breaks any rule of the format.
std::optional<Request> decodeBody(std::string_view body);

}  // namespace s::app::win
