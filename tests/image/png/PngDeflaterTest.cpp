// The PNG writer's compressor: whatever the mix of data and however it is
// handed over, the output is one zlib stream that inflates to exactly the
// bytes given, and each kind of data gets the method that suits it.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "s/image/png/win/PngDeflater.h"

namespace {

using s::image::png::win::PngDeflater;

std::vector<std::uint8_t> noise(std::size_t count, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& b : bytes) {
    seed = seed * 1103515245 + 12345;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

// A few short patterns repeated: what drawings leave after filtering.
std::vector<std::uint8_t> drawing(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<std::uint8_t>((i / 4096) % 3 == 0 ? i % 7 : 0);
  return bytes;
}

std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& stream, std::size_t expected) {
  std::vector<std::uint8_t> out(expected + 1);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  // The stream must end exactly where the writer ended it.
  if (result != Z_STREAM_END || z.avail_in != 0) out.clear();
  inflateEnd(&z);
  return out;
}

// Hands `data` to a deflater in pieces of `piece` bytes (as the writer hands
// rows), collecting the stream and the sizes of the pieces it came in.
// `deflater` may be given to use one that served other streams before.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& data, std::size_t piece,
                                   std::vector<std::size_t>* pieces = nullptr,
                                   PngDeflater* deflaterToUse = nullptr) {
  std::vector<std::uint8_t> stream;
  PngDeflater own;
  PngDeflater& deflater = deflaterToUse != nullptr ? *deflaterToUse : own;
  EXPECT_TRUE(deflater.begin(
      [&](const std::uint8_t* bytes, std::size_t count) {
        stream.insert(stream.end(), bytes, bytes + count);
        if (pieces != nullptr) pieces->push_back(count);
        return true;
      },
      data.size()));
  for (std::size_t at = 0; at < data.size(); at += piece) {
    const std::size_t count = std::min(piece, data.size() - at);
    std::uint8_t* room = deflater.reserve(count);
    if (room == nullptr) return {};
    std::memcpy(room, data.data() + at, count);
    deflater.commit(count);
  }
  EXPECT_TRUE(deflater.finish());
  return stream;
}

std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(PngDeflater, EveryMixInflatesToExactlyWhatWasGiven) {
  const std::size_t segment = PngDeflater::SEGMENT_BYTES;
  struct Case {
    std::string name;
    std::vector<std::uint8_t> data;
    std::size_t piece;
  } cases[] = {
      {"one byte", {42}, 1},
      {"small noise", noise(5000, 1), 1001},
      {"small drawing", drawing(5000), 1001},
      {"noise over several segments", noise(3 * segment + 123, 2), 16001},
      {"drawing over several segments", drawing(3 * segment + 123), 16001},
      // The method changes at every segment, both ways.
      {"noise, drawing, noise, drawing",
       joined({noise(segment, 3), drawing(segment), noise(segment, 4), drawing(segment / 2)}),
       4097},
      // Pieces larger than a segment (the widest rows are a quarter of one).
      {"pieces larger than a segment", joined({drawing(segment + 7), noise(2 * segment, 5)}),
       segment + 5},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> stream = deflated(c.data, c.piece);
    ASSERT_FALSE(stream.empty()) << c.name;
    EXPECT_EQ(inflated(stream, c.data.size()), c.data) << c.name;
  }
}

// One deflater for stream after stream, whatever the one before ended in
// (the other method, a refused sink) and whatever the sizes expected.
TEST(PngDeflater, OneDeflaterServesStreamAfterStream) {
  const std::size_t segment = PngDeflater::SEGMENT_BYTES;
  PngDeflater deflater;
  const std::vector<std::vector<std::uint8_t>> streams = {
      joined({drawing(segment), noise(segment, 11)}), drawing(3000), noise(2 * segment + 9, 12),
      noise(700, 13), joined({noise(segment, 14), drawing(segment + 3)})};
  for (std::size_t k = 0; k < streams.size(); ++k) {
    const std::vector<std::uint8_t> stream = deflated(streams[k], 16001, nullptr, &deflater);
    EXPECT_EQ(inflated(stream, streams[k].size()), streams[k]) << k;
    // Every other time a stream is abandoned midway.
    if (k % 2 == 0) {
      ASSERT_TRUE(deflater.begin([](const std::uint8_t*, std::size_t) { return false; },
                                 streams[k].size()));
      std::uint8_t* room = deflater.reserve(1000);
      ASSERT_NE(room, nullptr);
      std::memset(room, 7, 1000);
      deflater.commit(1000);
      EXPECT_FALSE(deflater.finish());
    }
  }
}

TEST(PngDeflater, NoiseBarelyGrowsAndDrawingsShrinkFar) {
  const std::size_t size = 3 * PngDeflater::SEGMENT_BYTES;
  EXPECT_LT(deflated(noise(size, 6), 16001).size(), size * 1005 / 1000);
  EXPECT_LT(deflated(drawing(size), 16001).size(), size / 50);
  // Half and half: about the noise alone.
  const std::vector<std::uint8_t> mixed = joined({noise(size / 2, 7), drawing(size / 2)});
  EXPECT_LT(deflated(mixed, 16001).size(), size / 2 * 1010 / 1000);
}

TEST(PngDeflater, OutputComesInBoundedPiecesAsItIsMade) {
  std::vector<std::size_t> pieces;
  const std::size_t size = 4 * PngDeflater::SEGMENT_BYTES;
  const std::vector<std::uint8_t> stream = deflated(noise(size, 8), 16001, &pieces);
  ASSERT_GT(pieces.size(), 4u);
  for (std::size_t count : pieces)
    EXPECT_LE(count, PngDeflater::OUT_BYTES);
}

TEST(PngDeflater, ASinkThatRefusesStopsTheWork) {
  for (const std::size_t size : {std::size_t{1000}, 3 * PngDeflater::SEGMENT_BYTES}) {
    const std::vector<std::uint8_t> data = noise(size, 9);
    int calls = 0;
    PngDeflater deflater;
    ASSERT_TRUE(deflater.begin(
        [&](const std::uint8_t*, std::size_t) {
          ++calls;
          return false;
        },
        data.size()));
    bool failed = false;
    for (std::size_t at = 0; at < data.size() && !failed; at += 16001) {
      const std::size_t count = std::min<std::size_t>(16001, data.size() - at);
      std::uint8_t* room = deflater.reserve(count);
      failed = room == nullptr;
      if (!failed) {
        std::memcpy(room, data.data() + at, count);
        deflater.commit(count);
      }
    }
    EXPECT_FALSE(!failed && deflater.finish()) << size;
    EXPECT_EQ(calls, 1) << size;
  }
}

}  // namespace
