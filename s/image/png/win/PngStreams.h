#pragma once

// The glue between libpng and the program's streams when reading: error and
// warning routines that print nothing and return control to the codec, and
// the read callback over IInputStream.

#include <png.h>

#include <cstddef>
#include <cstdint>

namespace s::io {
class IInputStream;
}  // namespace s::io

namespace s::image::png::win {

// What the error routine learnt about the failure that ended the work; the
// codec passes it to the library as the error pointer.
struct PngFailure {
  // The picture's size was beyond the limits given to the library.
  volatile bool tooLarge = false;
};

// Jumps back to the codec's setjmp point (png_jmpbuf); never returns.
[[noreturn]] void returnToCodec(png_structp png, png_const_charp message);
// Warnings are of no use to the person converting pictures: never shown.
// One kind is remembered: a size beyond the limits (libpng warns with the
// reason, then fails with "Invalid IHDR data").
void noteWarning(png_structp png, png_const_charp message);

// What the library reads, followed chunk by chunk as the bytes pass. PNG
// allows one iCCP chunk; libpng replaces or drops the profile it holds when
// it meets another, so every iCCP chunk after the first is turned away
// (skipped unread, as an unknown chunk) before the library handles it.
struct PngSource {
  io::IInputStream* stream = nullptr;
  // Bytes left in the chunk being passed (its data and CRC); 0 between
  // chunks, when the next bytes are a chunk header.
  std::uint64_t chunkLeft = 0;
  png_byte header[8] = {};
  std::size_t headerBytes = 0;
  // iCCP chunks met, counted up to 2.
  int profiles = 0;
};

// The callback for png_set_read_fn; the io pointer is a PngSource (from
// just after the signature). A stream that ends before the bytes libpng asks
// for is a library error.
void readFromStream(png_structp png, png_bytep data, size_t length);

}  // namespace s::image::png::win
