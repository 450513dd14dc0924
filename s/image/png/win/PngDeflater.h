#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace s::image::png::win {

// Compresses a PNG's filtered rows into one zlib stream, segment by segment,
// with the method that suits each segment:
//
//   - photographs and other noisy pictures leave filtered bytes with few
//     repeats worth a back-reference; Huffman coding alone makes them as
//     small as zlib's usual search for repeats does, or smaller, at several
//     times its speed;
//   - drawings, screenshots and flat areas repeat a lot, and the search for
//     repeats (level 6, the strategy made for filtered data) makes them far
//     smaller.
//
// A picture whose rows fit in one segment is compressed both ways and the
// smaller stream kept. A larger one is judged segment by segment: a sample
// of each is tried both ways with quick settings, and the segment is
// compressed the way that came out smaller. The compressed bytes go to
// `sink` in pieces of up to OUT_BYTES as they are made.
//
// One deflater serves one picture after another (begin ... finish): zlib's
// state is made once, which for small pictures costs more than compressing
// them.
class PngDeflater {
 public:
  // Takes compressed bytes; false stops the compression.
  using Sink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;
  // Filtered bytes gathered before a segment's method is chosen.
  static constexpr std::size_t SEGMENT_BYTES = std::size_t{1} << 20;
  static constexpr std::size_t OUT_BYTES = std::size_t{256} << 10;

  PngDeflater();
  ~PngDeflater();
  PngDeflater(const PngDeflater&) = delete;
  PngDeflater& operator=(const PngDeflater&) = delete;

  // Starts a new stream into `sink`, of about `expected` bytes of filtered
  // rows (the buffers are sized by it). False when zlib could not be set up
  // (memory).
  bool begin(Sink sink, std::size_t expected);
  // Room for up to `count` more bytes at the end of the segment being
  // gathered; the caller writes them and calls commit(count). Compresses the
  // segment first when it would not fit. Null on failure.
  std::uint8_t* reserve(std::size_t count);
  void commit(std::size_t count) { used_ += count; }
  // Compresses what is left and ends the stream.
  bool finish();

 private:
  // Whether Huffman coding alone suits the bytes better than the search.
  bool suitsHuffmanOnly(const std::uint8_t* bytes, std::size_t count);
  // Compresses the gathered segment.
  bool flushSegment();
  // Compresses the only segment both ways and hands on the smaller stream.
  bool finishSingleSegment();
  bool run(int flush);
  // Hands on the compressed bytes gathered so far.
  bool drain();
  // Size of `count` bytes compressed with `trial` (reset first) into
  // trialOut_, or 0 when they did not fit.
  std::size_t trialSize(z_stream& trial, const std::uint8_t* bytes, std::size_t count);

  Sink sink_;
  bool ready_ = false;
  bool searchTrialReady_ = false;
  z_stream stream_{};
  z_stream searchTrial_{};
  z_stream huffmanTrial_{};
  int strategy_ = Z_FILTERED;
  std::vector<std::uint8_t> segment_;
  std::size_t used_ = 0;
  // Whether a segment has gone into stream_.
  bool started_ = false;
  std::vector<std::uint8_t> out_;
  std::size_t outUsed_ = 0;
  std::vector<std::uint8_t> trialOut_;
};

}  // namespace s::image::png::win
