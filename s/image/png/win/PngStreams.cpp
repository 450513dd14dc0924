#include "s/image/png/win/PngStreams.h"

#include <algorithm>
#include <cstring>

#include "s/io/IInputStream.h"
#include "s/io/IOutputStream.h"

namespace s::image::png::win {

namespace {

void noteSizeLimit(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  // The library's own words for a size refused by png_set_user_limits.
  if (failure != nullptr && message != nullptr && std::strstr(message, "user limit") != nullptr) {
    failure->tooLarge = true;
  }
}

}  // namespace

void returnToCodec(png_structp png, png_const_charp message) {
  noteSizeLimit(png, message);
  png_longjmp(png, 1);
}

void noteWarning(png_structp png, png_const_charp message) {
  noteSizeLimit(png, message);
}

void readFromStream(png_structp png, png_bytep data, size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // The library never gets a partly filled buffer: a short read ends the
  // work here instead of leaving stale bytes for it to decode.
  if (source->stream->readFully(data, length) != length) png_error(png, "unexpected end of file");
  // The library reads every byte in order, so the chunk headers are found
  // as they pass; it decides how to handle a chunk after its header.
  for (std::size_t at = 0; at < length;) {
    if (source->chunkLeft > 0) {
      const std::size_t skipped =
          static_cast<std::size_t>(std::min<std::uint64_t>(source->chunkLeft, length - at));
      source->chunkLeft -= skipped;
      at += skipped;
      continue;
    }
    source->header[source->headerBytes++] = data[at++];
    if (source->headerBytes < sizeof source->header) continue;
    source->headerBytes = 0;
    source->chunkLeft = png_get_uint_32(source->header) + std::uint64_t{4};
    if (std::memcmp(source->header + 4, "iCCP", 4) == 0 && source->profiles < 2 &&
        ++source->profiles == 2) {
      static constexpr png_byte PROFILE_CHUNK[] = "iCCP";
      png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, PROFILE_CHUNK, 1);
    }
  }
}

}  // namespace s::image::png::win
