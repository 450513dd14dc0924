/*
 * Tests MarkerSegments, which gathers APP payloads one collect call at a time and settles what to
 * keep in finishCollecting. After that call, exif() and profileParts() report the result, and
 * clear() empties it again. Of the EXIF_MARKER payloads, only the first one that is an Exif block
 * is kept. ICC_MARKER payloads each carry a 14-byte ICC_PROFILE header with sequence and count
 * bytes before their body. They survive only as one complete, consistently counted RGB profile
 * within the size limit, and come back in sequence order.
 */
#include "s/image/jpg/MarkerSegments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using s::image::jpg::MarkerSegments;
using Bytes = std::vector<std::uint8_t>;

// Copies the characters as bytes; a std::string built with an explicit length keeps any embedded
// zeros.
Bytes text(const std::string& s) {
  return {s.begin(), s.end()};
}

// An ICC APP2 payload: part `sequence` of `count`, with `body` after the header.
Bytes iccPart(int sequence, int count, const Bytes& body) {
  const std::string name("ICC_PROFILE");
  // The layout is 11 name bytes, a zero terminator at 11 (left zero by the vector's
  // initialisation), the sequence at 12, the count at 13 and the body from 14.
  Bytes part(name.size() + 3 + body.size());
  std::copy(name.begin(), name.end(), part.begin());
  part[12] = static_cast<std::uint8_t>(sequence);
  part[13] = static_cast<std::uint8_t>(count);
  std::copy(body.begin(), body.end(), part.begin() + 14);
  return part;
}

// The first 20 bytes of a profile header naming colour space `space`.
Bytes header(const std::string& space) {
  // Sixteen zero bytes, then the 4-character space at offset 16, where an ICC header names its
  // data colour space.
  Bytes b(16, 0);
  const Bytes s = text(space);
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

TEST(MarkerSegments, KeepsTheFirstExifBlockOnly) {
  MarkerSegments segments;
  const Bytes xmp = text("http://ns.adobe.com/xap/1.0/");
  // The explicit length of 10 keeps the zeros inside the strings. The XMP payload given first does
  // not start with Exif, so the first Exif block must win over it.
  const Bytes first = text(std::string("Exif\0\0MM\0*", 10));
  const Bytes second = text(std::string("Exif\0\0II*\0", 10));
  segments.collect(MarkerSegments::EXIF_MARKER, xmp.data(), xmp.size());
  segments.collect(MarkerSegments::EXIF_MARKER, first.data(), first.size());
  segments.collect(MarkerSegments::EXIF_MARKER, second.data(), second.size());
  segments.finishCollecting();
  EXPECT_EQ(segments.exif(), first);
  EXPECT_TRUE(segments.profileParts().empty());
  segments.clear();
  EXPECT_TRUE(segments.empty());
}

TEST(MarkerSegments, ProfilesAreKeptOnlyWhenWholeAndRgb) {
  const Bytes rgb = header("RGB ");
  const Bytes tail = {1, 2, 3};
  struct Case {
    const char* name;
    std::vector<Bytes> parts;
    std::size_t kept;
  } cases[] = {
      {"one part", {iccPart(1, 1, rgb)}, 1},
      {"two parts in order", {iccPart(1, 2, rgb), iccPart(2, 2, tail)}, 2},
      {"two parts reversed", {iccPart(2, 2, tail), iccPart(1, 2, rgb)}, 2},
      {"second part missing", {iccPart(1, 2, rgb)}, 0},
      {"part numbered twice", {iccPart(1, 2, rgb), iccPart(1, 2, rgb)}, 0},
      // A stray part after a whole profile (such as one after the scans).
      {"whole, then a stray part", {iccPart(1, 1, rgb), iccPart(1, 1, tail)}, 1},
      {"two parts, then a repeat",
       {iccPart(1, 2, rgb), iccPart(2, 2, tail), iccPart(1, 2, tail)},
       2},
      {"counts disagree", {iccPart(1, 2, rgb), iccPart(2, 3, tail)}, 0},
      {"numbering from 0", {iccPart(0, 1, rgb)}, 0},
      {"CMYK profile", {iccPart(1, 1, header("CMYK"))}, 0},
      {"header cut short", {iccPart(1, 1, Bytes(10, 0))}, 0},
      {"no header at all", {Bytes{'I', 'C', 'C'}}, 0},
  };
  for (const Case& c : cases) {
    MarkerSegments segments;
    for (const Bytes& part : c.parts)
      segments.collect(MarkerSegments::ICC_MARKER, part.data(), part.size());
    segments.finishCollecting();
    ASSERT_EQ(segments.profileParts().size(), c.kept) << c.name;
    // Kept parts come out in sequence order; the first of a number counts.
    for (std::size_t i = 0; i < c.kept; ++i)
      EXPECT_EQ(segments.profileParts()[i][12], i + 1) << c.name;
    // In every kept case, part 1 must be the RGB-headed part given first, with its count byte
    // equal to the number of parts kept.
    if (c.kept > 0) {
      EXPECT_EQ(segments.profileParts()[0], iccPart(1, static_cast<int>(c.kept), rgb)) << c.name;
    }
  }
}

TEST(MarkerSegments, ProfilesBeyondTheLimitAreDropped) {
  // 260 parts of 65,000 bytes exceed both the 255-part numbering and 16 MiB.
  MarkerSegments segments;
  // Each part is 65,000 bytes: 14 header bytes plus this body, whose first 20 bytes carry an RGB
  // header.
  Bytes body(65000 - 14, 0);
  std::copy_n(header("RGB ").begin(), 20, body.begin());
  // Sequences 256 to 260 wrap to 0 to 4 in the byte cast. The 260 parts of 65,000 bytes total
  // 16,900,000, more than 16 MiB (16,777,216).
  for (int i = 1; i <= 260; ++i) {
    const Bytes part = iccPart(i, 4, body);
    segments.collect(MarkerSegments::ICC_MARKER, part.data(), part.size());
  }
  segments.finishCollecting();
  EXPECT_TRUE(segments.profileParts().empty());
}

}  // namespace
