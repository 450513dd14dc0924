#pragma once

#include <array>
#include <cstdint>

namespace s::image::filters::colors {

// The colour-shift rule with its tables prepared once for a set of shifts.
//
// The rule works in an integer HSV model: hue in whole degrees 0..359,
// saturation and value in whole percent, truncating toward zero at every
// step; fully transparent pixels are copied unchanged. Every output pixel of
// the program depends on this arithmetic, so it is followed exactly.
class HsvShifter {
 public:
  // Saturation and value shifts are bounded to -100..100 (beyond that the
  // colour arithmetic would leave the byte range); the hue shift is taken
  // modulo 360.
  HsvShifter(std::int32_t hueShift, std::int32_t saturationShift, std::int32_t valueShift);

  // Converts `count` pixels (blue, green, red, alpha); `in` and `out` may be
  // the same memory. Uses the processor's vector unit where it has one.
  void run(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) const;
  // The same for output that is not read again soon (a whole picture larger
  // than the cache): the vector kernels write around the cache, which spares
  // reading the output's memory in before it is written. Same results.
  void runStreaming(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) const;
  // The same without the vector unit.
  void runPortable(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) const;

  // The rule in two steps, for a picture that gets several shifts. Most of
  // its work does not depend on the shift: prepare() does that once,
  // turning opaque pixels into their terms (the largest channel, the
  // saturation percent and the hue; four bytes a pixel, `in` and `out` may
  // be the same memory), and runPrepared() gives this shifter's pixels from
  // them: the bytes run() gives, with alpha 255. Only worth it where the
  // vector unit has both steps (hasPreparedKernels); elsewhere they still
  // work, slower than run().
  static void prepare(const std::uint8_t* in, std::uint8_t* out, std::int32_t count);
  void runPrepared(const std::uint8_t* prepared, std::uint8_t* out, std::int32_t count) const;
  static void preparePortable(const std::uint8_t* in, std::uint8_t* out, std::int32_t count);
  void runPreparedPortable(const std::uint8_t* prepared, std::uint8_t* out,
                           std::int32_t count) const;
  static bool hasPreparedKernels();

  // Tables that depend on the shifts; 32-bit entries so that vector code can
  // gather them.
  struct Tables {
    // The output value byte v from a pixel's largest channel.
    std::array<std::uint32_t, 256> value{};
    // Saturation percent after the shift (0 stays 0).
    std::array<std::uint32_t, 101> saturation{};
    // For each hue before the shift: k, the offset into its 60-degree sector
    // after the shift (bits 0-7), and for red, green and blue (bits 8-15,
    // 16-23, 24-31) the bit position of the byte they take from the packed
    // (v, m, v rising, v falling). Entry 360 repeats entry 0.
    std::array<std::uint32_t, 361> hue{};
    // The same value and saturation tables in bytes, for kernels that look
    // them up with byte permutes (saturation padded to 128 entries).
    std::array<std::uint8_t, 256> valueBytes{};
    std::array<std::uint8_t, 128> saturationBytes{};
    // The hue shift in degrees, 0..359.
    std::uint32_t turn = 0;
    // Per 60-degree sector of the shifted hue (0..11: the second turn
    // repeats the first), the byte of the packed (v, m, v rising, v
    // falling) that blue, green and red take (bytes 0-2) and 0x80 in byte 3,
    // as byte-shuffle controls.
    std::array<std::uint32_t, 16> sectorPicks{};
  };

  const Tables& tables() const { return tables_; }

 private:
  Tables tables_;
};

// Vector kernel: converts the widest multiple of the kernel's width (8, 16
// or 32 pixels) not above count and returns how many it converted; 0 where the
// processor lacks a vector unit. Picks the widest unit the processor has.
std::int32_t shiftPixelsWide(const HsvShifter::Tables& tables, const std::uint8_t* in,
                             std::uint8_t* out, std::int32_t count);
// The kernels one by one, so that each can be compared with the portable
// loop: AVX2 (8 pixels a step), AVX-512 with byte permutes (16 pixels a
// step) and AVX-512 in 16-bit lanes with half-precision estimates (32 pixels
// a step); each returns 0 where the processor lacks its unit.
std::int32_t shiftPixelsAvx2(const HsvShifter::Tables& tables, const std::uint8_t* in,
                             std::uint8_t* out, std::int32_t count);
std::int32_t shiftPixelsAvx512(const HsvShifter::Tables& tables, const std::uint8_t* in,
                               std::uint8_t* out, std::int32_t count);
std::int32_t shiftPixelsAvx512Fp16(const HsvShifter::Tables& tables, const std::uint8_t* in,
                                   std::uint8_t* out, std::int32_t count);
// The two steps of HsvShifter::prepare and runPrepared in the vector unit,
// 32 pixels a step (AVX-512 with half precision); each returns how many it
// converted, 0 where the processor or the compiler lacks the unit.
bool hasPreparedKernels();
std::int32_t preparePixelsWide(const std::uint8_t* in, std::uint8_t* out, std::int32_t count);
std::int32_t shiftPreparedWide(const HsvShifter::Tables& tables, const std::uint8_t* in,
                               std::uint8_t* out, std::int32_t count);
// Like shiftPixelsWide with stores that bypass the cache, by the AVX-512
// kernels only (0 without them); `out` must be 64-byte aligned.
std::int32_t shiftPixelsStreaming(const HsvShifter::Tables& tables, const std::uint8_t* in,
                                  std::uint8_t* out, std::int32_t count);

}  // namespace s::image::filters::colors
