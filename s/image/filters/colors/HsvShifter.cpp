#include "s/image/filters/colors/HsvShifter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace s::image::filters::colors {

// Pixels are read as little-endian words: 0xAARRGGBB.
static_assert(std::endian::native == std::endian::little);

// The rule in integer arithmetic. Every real division in it either has a
// non-negative numerator, so that integer division truncates like the real
// one, or is rewritten below to have one. A real quotient of two integers with
// a denominator of at most 255 is never within rounding distance of the next
// integer unless it is that integer, so the integer and the double results
// agree exactly; the test suite checks this over the whole colour cube.

namespace {

// Which of (v, m, v rising, v falling) each channel takes in each 60-degree
// sector of the hue circle, in the order red, green, blue.
constexpr std::uint8_t SECTOR_PICK[6][3] = {{0, 2, 1}, {3, 0, 1}, {1, 0, 2},
                                            {1, 3, 0}, {2, 1, 0}, {0, 1, 3}};

// The hue in degrees of a colour that is not grey (delta > 0). The green and
// blue cases add 120 and 240 to a quotient that may be negative; adding 2 or
// 4 times delta to the numerator instead keeps it non-negative and gives the
// same floor. The red case truncates toward zero, so a quotient just below
// zero is 0, not 359: the result is 0 to 360, and entry 360 of the hue table
// repeats entry 0.
std::uint32_t hueOf(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t max,
                    std::uint32_t delta) {
  if (r == max) return g >= b ? (g - b) * 60 / delta : 360 - (b - g) * 60 / delta;
  if (g == max) return (b + 2 * delta - r) * 60 / delta;
  return (r + 4 * delta - g) * 60 / delta;
}

// Blue, green and red (bytes 0 to 2) of the shifted colour from its value
// byte v, its saturation percent s after the shift and its hue h before it
// (0 to 360).
std::uint32_t colourOf(const HsvShifter::Tables& t, std::uint32_t v, std::uint32_t s,
                       std::uint32_t h) {
  if (s == 0) return v * 0x010101;  // grey
  const std::uint32_t step = t.hue[h];
  const std::uint32_t m = (100 - s) * v / 100;
  const std::uint32_t f = (step & 0xFF) * (v - m) / 60;
  const std::uint32_t choices = v | m << 8 | (m + f) << 16 | (v - f) << 24;
  return ((choices >> (step >> 24)) & 0xFF) | ((choices >> ((step >> 16) & 0xFF)) & 0xFF) << 8 |
         ((choices >> ((step >> 8) & 0xFF)) & 0xFF) << 16;
}

}  // namespace

HsvShifter::HsvShifter(std::int32_t dh, std::int32_t ds, std::int32_t dv) {
  ds = std::clamp(ds, -100, 100);
  dv = std::clamp(dv, -100, 100);
  const std::int32_t turn = dh % 360;
  const std::uint32_t shift = static_cast<std::uint32_t>(turn < 0 ? turn + 360 : turn);
  tables_.turn = shift;
  for (std::uint32_t sector = 0; sector < 12; ++sector) {
    const std::uint8_t* pick = SECTOR_PICK[sector % 6];
    tables_.sectorPicks[sector] = pick[2] | pick[1] << 8 | pick[0] << 16 | 0x80u << 24;
  }
  for (std::uint32_t h = 0; h <= 360; ++h) {
    const std::uint32_t shifted = (h + shift) % 360;
    const std::uint8_t* pick = SECTOR_PICK[shifted / 60];
    tables_.hue[h] =
        shifted % 60 | (pick[0] * 8u) << 8 | (pick[1] * 8u) << 16 | (pick[2] * 8u) << 24;
  }
  for (int s = 1; s <= 100; ++s) {
    tables_.saturation[s] =
        static_cast<std::uint32_t>(ds < 0 ? s * (ds + 100) / 100 : s + (100 - s) * ds / 100);
    tables_.saturationBytes[s] = static_cast<std::uint8_t>(tables_.saturation[s]);
  }
  for (int max = 0; max < 256; ++max) {
    int v = max * 100 / 255;
    v = dv < 0 ? v * (dv + 100) / 100 : v + (100 - v) * dv / 100;
    tables_.value[max] = static_cast<std::uint32_t>(v * 255 / 100);
    tables_.valueBytes[max] = static_cast<std::uint8_t>(tables_.value[max]);
  }
}

void HsvShifter::run(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) const {
  const std::int32_t done = shiftPixelsWide(tables_, in, out, count);
  runPortable(in + done * 4, out + done * 4, count - done);
}

void HsvShifter::runStreaming(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) const {
  // Streamed stores need 64-byte aligned output: the pixels before the
  // first boundary go the usual way.
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(out) % 64;
  if (offset % 4 != 0) return run(in, out, count);
  const std::int32_t head =
      std::min(count, static_cast<std::int32_t>(offset == 0 ? 0 : (64 - offset) / 4));
  run(in, out, head);
  const std::int32_t done =
      head + shiftPixelsStreaming(tables_, in + head * 4, out + head * 4, count - head);
  run(in + done * 4, out + done * 4, count - done);
}

void HsvShifter::prepare(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) {
  const std::int32_t done = preparePixelsWide(in, out, count);
  preparePortable(in + done * 4, out + done * 4, count - done);
}

void HsvShifter::runPrepared(const std::uint8_t* prepared, std::uint8_t* out,
                             std::int32_t count) const {
  const std::int32_t done = shiftPreparedWide(tables_, prepared, out, count);
  runPreparedPortable(prepared + done * 4, out + done * 4, count - done);
}

bool HsvShifter::hasPreparedKernels() {
  return colors::hasPreparedKernels();
}

void HsvShifter::preparePortable(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i, in += 4, out += 4) {
    const std::uint32_t b = in[0], g = in[1], r = in[2];
    const std::uint32_t max = std::max(r, std::max(g, b));
    const std::uint32_t delta = max - std::min(r, std::min(g, b));
    const std::uint32_t saturation = max == 0 ? 0 : delta * 100 / max;
    // A grey colour's hue is never used: 0.
    const std::uint32_t h = delta == 0 ? 0 : hueOf(r, g, b, max, delta);
    const std::uint32_t terms = max | saturation << 8 | h << 16;
    std::memcpy(out, &terms, 4);
  }
}

void HsvShifter::runPreparedPortable(const std::uint8_t* prepared, std::uint8_t* out,
                                     std::int32_t count) const {
  const Tables& t = tables_;
  for (std::int32_t i = 0; i < count; ++i, prepared += 4, out += 4) {
    std::uint32_t terms;
    std::memcpy(&terms, prepared, 4);
    const std::uint32_t v = t.value[terms & 0xFF];
    const std::uint32_t s = t.saturation[std::min<std::uint32_t>((terms >> 8) & 0xFF, 100)];
    const std::uint32_t result =
        colourOf(t, v, s, std::min<std::uint32_t>(terms >> 16, 360)) | 0xFF000000u;
    std::memcpy(out, &result, 4);
  }
}

void HsvShifter::runPortable(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) const {
  const Tables& t = tables_;
  for (std::int32_t i = 0; i < count; ++i, in += 4, out += 4) {
    std::uint32_t pixel;
    std::memcpy(&pixel, in, 4);
    std::uint32_t result = pixel;  // alpha 0: unchanged
    if ((pixel >> 24) != 0) {
      const std::uint32_t b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
      const std::uint32_t max = std::max(r, std::max(g, b));
      const std::uint32_t min = std::min(r, std::min(g, b));
      const std::uint32_t delta = max - min;
      const std::uint32_t v = t.value[max];
      const std::uint32_t s = max == 0 ? 0 : t.saturation[delta * 100 / max];
      // A colour that keeps some saturation has delta > 0.
      const std::uint32_t h = s == 0 ? 0 : hueOf(r, g, b, max, delta);
      const std::uint32_t colour = colourOf(t, v, s, h);
      result = colour | (pixel & 0xFF000000u);
    }
    std::memcpy(out, &result, 4);
  }
}

}  // namespace s::image::filters::colors
