#include "s/image/png/win/PngDeflater.h"

#include <algorithm>
#include <utility>

namespace s::image::png::win {

namespace {

// The search's settings: zlib's default level and memory with the strategy
// made for filtered rows, as PNG writers have long used.
constexpr int SEARCH_LEVEL = 6;
constexpr int WINDOW_BITS = 15;
constexpr int MEMORY_LEVEL = 8;
// The sample of each segment the two methods are tried on, from its middle,
// and the quick level the search is tried with. The quick search finds fewer
// repeats than the real one, so a segment that suits it gains at least as
// much from the real one.
constexpr std::size_t SAMPLE_BYTES = std::size_t{64} << 10;
constexpr int QUICK_LEVEL = 1;

bool init(z_stream& stream, int level, int strategy) {
  return deflateInit2(&stream, level, Z_DEFLATED, WINDOW_BITS, MEMORY_LEVEL, strategy) == Z_OK;
}

}  // namespace

PngDeflater::PngDeflater() {
  if (!init(stream_, SEARCH_LEVEL, Z_FILTERED)) return;
  if (!init(huffmanTrial_, QUICK_LEVEL, Z_HUFFMAN_ONLY)) {
    deflateEnd(&stream_);
    return;
  }
  ready_ = true;
}

PngDeflater::~PngDeflater() {
  if (!ready_) return;
  if (searchTrialReady_) deflateEnd(&searchTrial_);
  deflateEnd(&huffmanTrial_);
  deflateEnd(&stream_);
}

bool PngDeflater::begin(Sink sink, std::size_t expected) {
  if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
  // A fresh stream takes new parameters without compressing anything.
  if (strategy_ != Z_FILTERED) {
    if (deflateParams(&stream_, SEARCH_LEVEL, Z_FILTERED) != Z_OK) return false;
    strategy_ = Z_FILTERED;
  }
  sink_ = std::move(sink);
  used_ = 0;
  outUsed_ = 0;
  started_ = false;
  const std::size_t segment = std::clamp<std::size_t>(expected, 1, SEGMENT_BYTES);
  if (segment_.size() < segment) segment_.resize(segment);
  const std::size_t out = std::clamp<std::size_t>(
      deflateBound(&stream_, static_cast<uLong>(std::min(expected, OUT_BYTES))), 64, OUT_BYTES);
  if (out_.size() < out) out_.resize(out);
  return true;
}

std::uint8_t* PngDeflater::reserve(std::size_t count) {
  if (!ready_) return nullptr;
  if (segment_.size() - used_ < count) {
    if (used_ > 0 && !flushSegment()) return nullptr;
    if (segment_.size() < count) segment_.resize(count);
  }
  return segment_.data() + used_;
}

bool PngDeflater::finish() {
  if (!ready_) return false;
  if (!started_) return finishSingleSegment();
  if (used_ > 0 && !flushSegment()) return false;
  return run(Z_FINISH) && drain();
}

std::size_t PngDeflater::trialSize(z_stream& trial, const std::uint8_t* bytes, std::size_t count) {
  const std::size_t bound = deflateBound(&trial, static_cast<uLong>(count));
  if (trialOut_.size() < bound) trialOut_.resize(bound);
  deflateReset(&trial);
  trial.next_in = const_cast<Bytef*>(bytes);
  trial.avail_in = static_cast<uInt>(count);
  trial.next_out = trialOut_.data();
  trial.avail_out = static_cast<uInt>(trialOut_.size());
  return deflate(&trial, Z_FINISH) == Z_STREAM_END ? trial.total_out : 0;
}

bool PngDeflater::suitsHuffmanOnly(const std::uint8_t* bytes, std::size_t count) {
  if (!searchTrialReady_) {
    searchTrialReady_ = init(searchTrial_, QUICK_LEVEL, Z_DEFAULT_STRATEGY);
    // Without the quick search to compare with, the real one is used.
    if (!searchTrialReady_) return false;
  }
  const std::size_t sample = std::min(count, SAMPLE_BYTES);
  const std::uint8_t* middle = bytes + (count - sample) / 2;
  return trialSize(huffmanTrial_, middle, sample) <= trialSize(searchTrial_, middle, sample);
}

bool PngDeflater::finishSingleSegment() {
  // The real search is stream_ itself, still fresh; Huffman coding goes
  // through its trial stream, whose level does not matter to it.
  const std::size_t huffman = trialSize(huffmanTrial_, segment_.data(), used_);
  std::vector<std::uint8_t> huffmanBytes(trialOut_.begin(),
                                         trialOut_.begin() + static_cast<long>(huffman));
  const std::size_t search = trialSize(stream_, segment_.data(), used_);
  if (search == 0 && huffman == 0) return false;
  const bool useHuffman = search == 0 || (huffman != 0 && huffman < search);
  const std::uint8_t* bytes = useHuffman ? huffmanBytes.data() : trialOut_.data();
  const std::size_t count = useHuffman ? huffman : search;
  for (std::size_t at = 0; at < count; at += OUT_BYTES) {
    if (!sink_(bytes + at, std::min(OUT_BYTES, count - at))) return false;
  }
  return true;
}

bool PngDeflater::flushSegment() {
  started_ = true;
  const int wanted = suitsHuffmanOnly(segment_.data(), used_) ? Z_HUFFMAN_ONLY : Z_FILTERED;
  if (wanted != strategy_) {
    // What was given under the old strategy is compressed with it first, so
    // that the change takes effect at once (zlib's deflateParams, which
    // itself deflates into the output buffer).
    int result = Z_BUF_ERROR;
    int tries = 0;
    do {
      if (!run(Z_BLOCK)) return false;
      if (outUsed_ == out_.size() && !drain()) return false;
      stream_.next_out = out_.data() + outUsed_;
      stream_.avail_out = static_cast<uInt>(out_.size() - outUsed_);
      result = deflateParams(&stream_, SEARCH_LEVEL, wanted);
      outUsed_ = out_.size() - stream_.avail_out;
    } while (result == Z_BUF_ERROR && ++tries < 8);
    if (result != Z_OK) return false;
    strategy_ = wanted;
  }
  stream_.next_in = segment_.data();
  stream_.avail_in = static_cast<uInt>(used_);
  const bool done = run(Z_NO_FLUSH);
  used_ = 0;
  return done;
}

// Deflates what is given with `flush` into the output buffer, handing it on
// whenever it fills, until zlib has taken all input (and, finishing, ended
// the stream).
bool PngDeflater::run(int flush) {
  while (true) {
    if (outUsed_ == out_.size() && !drain()) return false;
    stream_.next_out = out_.data() + outUsed_;
    stream_.avail_out = static_cast<uInt>(out_.size() - outUsed_);
    const int result = deflate(&stream_, flush);
    if (result == Z_STREAM_ERROR) return false;
    const bool full = stream_.avail_out == 0;
    outUsed_ = out_.size() - stream_.avail_out;
    if (flush == Z_FINISH) {
      if (result == Z_STREAM_END) return true;
    } else if (stream_.avail_in == 0 && !full) {
      return true;
    }
    if (result == Z_BUF_ERROR && !full) return false;
  }
}

bool PngDeflater::drain() {
  const std::size_t count = std::exchange(outUsed_, 0);
  return count == 0 || sink_(out_.data(), count);
}

}  // namespace s::image::png::win
