// The colour-shift rule in vector kernels, the widest the processor has
// chosen at run time: sixteen pixels a step with AVX-512 (below), else
// eight with AVX2. Same results as the portable loop, bit for bit (the test
// suite compares each kernel with it over the whole colour cube). The AVX2
// kernel:
// - the divisions by the largest channel and by delta are done in single
//   precision: numerators stay below 2^24 and quotients below 301, so the
//   rounding error (under 2e-5) never reaches the next integer, which a
//   quotient with a denominator of at most 255 misses by at least 1/255;
// - x / 100 for x <= 25500 is (x * 41944) >> 22 and x / 60 for x <= 15045 is
//   (x * 34953) >> 21: both multipliers overshoot by less than the distance
//   to the next integer over those ranges.

#include "s/image/filters/colors/HsvShifter.h"

#if defined(__x86_64__) && defined(__GNUC__)

// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined register, which its flow analysis reports as (possibly)
// uninitialised when they are inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include <immintrin.h>

// Half-precision vectors need a compiler that knows them: GCC 12 or clang 16
// and later. Without, the 32-pixel kernel is left out and the 16-pixel one
// takes its place.
#if (!defined(__clang__) && __GNUC__ >= 12) || (defined(__clang__) && __clang_major__ >= 16)
#define TINTERY_HAS_AVX512FP16 1
#else
#define TINTERY_HAS_AVX512FP16 0
#endif

namespace s::image::filters::colors {

namespace {

// How far ahead of the pixels being converted their source is fetched into
// the cache. A picture larger than the cache streams in from memory, and
// the processor's own prefetching was seen to leave the kernels waiting on
// it (about twice as slow per strip of a 12-megapixel picture).
constexpr std::size_t PREFETCH_AHEAD = 2048;

__attribute__((target("avx2"))) std::int32_t shiftAvx2(const HsvShifter::Tables& t,
                                                       const std::uint8_t* in, std::uint8_t* out,
                                                       std::int32_t count) {
  const __m256i byteMask = _mm256_set1_epi32(0xFF);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i zero = _mm256_setzero_si256();
  const auto* value = reinterpret_cast<const int*>(t.value.data());
  const auto* saturation = reinterpret_cast<const int*>(t.saturation.data());
  const auto* hue = reinterpret_cast<const int*>(t.hue.data());
  const std::int32_t wide = count & ~7;
  for (std::int32_t i = 0; i < wide; i += 8) {
    if (i % 16 == 0)
      _mm_prefetch(reinterpret_cast<const char*>(in + i * 4) + PREFETCH_AHEAD, _MM_HINT_T0);
    const __m256i pixel = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i * 4));
    const __m256i b = _mm256_and_si256(pixel, byteMask);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(pixel, 8), byteMask);
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(pixel, 16), byteMask);
    const __m256i alpha = _mm256_srli_epi32(pixel, 24);

    const __m256i max = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
    const __m256i min = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
    const __m256i delta = _mm256_sub_epi32(max, min);
    const __m256i v = _mm256_i32gather_epi32(value, max, 4);
    const __m256i rawS = _mm256_cvttps_epi32(
        _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(delta, _mm256_set1_epi32(100))),
                      _mm256_cvtepi32_ps(_mm256_max_epi32(max, one))));
    const __m256i s = _mm256_i32gather_epi32(saturation, rawS, 4);

    // Hue numerator by the largest channel (see the portable loop).
    const __m256i redMax = _mm256_cmpeq_epi32(r, max);
    const __m256i greenMax = _mm256_andnot_si256(redMax, _mm256_cmpeq_epi32(g, max));
    const __m256i below = _mm256_and_si256(redMax, _mm256_cmpgt_epi32(b, g));
    const __m256i twoDelta = _mm256_add_epi32(delta, delta);
    const __m256i numeratorRed = _mm256_abs_epi32(_mm256_sub_epi32(g, b));
    const __m256i numeratorGreen = _mm256_sub_epi32(_mm256_add_epi32(b, twoDelta), r);
    const __m256i numeratorBlue =
        _mm256_sub_epi32(_mm256_add_epi32(r, _mm256_add_epi32(twoDelta, twoDelta)), g);
    const __m256i numerator = _mm256_blendv_epi8(
        _mm256_blendv_epi8(numeratorBlue, numeratorGreen, greenMax), numeratorRed, redMax);
    const __m256i quotient = _mm256_cvttps_epi32(
        _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_mullo_epi32(numerator, _mm256_set1_epi32(60))),
                      _mm256_cvtepi32_ps(_mm256_max_epi32(delta, one))));
    const __m256i h =
        _mm256_blendv_epi8(quotient, _mm256_sub_epi32(_mm256_set1_epi32(360), quotient), below);
    const __m256i step = _mm256_i32gather_epi32(hue, h, 4);

    const __m256i m = _mm256_srli_epi32(
        _mm256_mullo_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(_mm256_set1_epi32(100), s), v),
                           _mm256_set1_epi32(41944)),
        22);
    const __m256i f = _mm256_srli_epi32(
        _mm256_mullo_epi32(
            _mm256_mullo_epi32(_mm256_and_si256(step, byteMask), _mm256_sub_epi32(v, m)),
            _mm256_set1_epi32(34953)),
        21);
    const __m256i choices =
        _mm256_or_si256(_mm256_or_si256(v, _mm256_slli_epi32(m, 8)),
                        _mm256_or_si256(_mm256_slli_epi32(_mm256_add_epi32(m, f), 16),
                                        _mm256_slli_epi32(_mm256_sub_epi32(v, f), 24)));
    const __m256i red = _mm256_and_si256(
        _mm256_srlv_epi32(choices, _mm256_and_si256(_mm256_srli_epi32(step, 8), byteMask)),
        byteMask);
    const __m256i green = _mm256_and_si256(
        _mm256_srlv_epi32(choices, _mm256_and_si256(_mm256_srli_epi32(step, 16), byteMask)),
        byteMask);
    const __m256i blue =
        _mm256_and_si256(_mm256_srlv_epi32(choices, _mm256_srli_epi32(step, 24)), byteMask);
    const __m256i colour = _mm256_or_si256(
        blue, _mm256_or_si256(_mm256_slli_epi32(green, 8), _mm256_slli_epi32(red, 16)));
    const __m256i grey = _mm256_mullo_epi32(v, _mm256_set1_epi32(0x010101));
    const __m256i shifted =
        _mm256_or_si256(_mm256_blendv_epi8(colour, grey, _mm256_cmpeq_epi32(s, zero)),
                        _mm256_slli_epi32(alpha, 24));
    const __m256i result = _mm256_blendv_epi8(shifted, pixel, _mm256_cmpeq_epi32(alpha, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), result);
  }
  return wide;
}

// Sixteen pixels a step, without gathers: the value and saturation tables
// are looked up with byte permutes, the two divisions go through a
// reciprocal and the hue's sector and offset are computed.
// - floor(c * a / d) for whole a, c (100 or 60) and 1 <= d <= 255 is taken
//   as the truncation of (c * a + 1/2) * r, r the reciprocal of d to single
//   precision (one Newton step after the 14-bit estimate): (c * a + 1/2) / d
//   lies at least 1/(2d) from any integer, against a relative error of a few
//   1e-7 with quotients below 301;
// - the 16-bit multiplies (vpmullw, vpmulhuw) act on 32-bit lanes whose
//   upper halves are zero; x / 60 for x < 720 is (x * 1093) >> 16 and for
//   x <= 15045 is (x * 17477) >> 20.
#define TINTERY_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Shuffle control bytes that clear bytes 1 to 3 of a lane.
constexpr int ABOVE = static_cast<int>(0xFFFFFF00u);

// Truncated (scale * a + 1/2) / d for 1 <= d <= 255 (the numerator is
// exact in single precision).
TINTERY_AVX512 inline __m512i divide512(__m512i a, float scale, __m512i d) {
  const __m512 df = _mm512_cvtepi32_ps(d);
  const __m512 estimate = _mm512_rcp14_ps(df);
  const __m512 r =
      _mm512_fmadd_ps(estimate, _mm512_fnmadd_ps(df, estimate, _mm512_set1_ps(1.0f)), estimate);
  const __m512 numerator =
      _mm512_fmadd_ps(_mm512_cvtepi32_ps(a), _mm512_set1_ps(scale), _mm512_set1_ps(0.5f));
  return _mm512_cvttps_epi32(_mm512_mul_ps(numerator, r));
}

TINTERY_AVX512 std::int32_t shiftAvx512(const HsvShifter::Tables& t, const std::uint8_t* in,
                                        std::uint8_t* out, std::int32_t count, bool streaming) {
  const __m512i value0 = _mm512_loadu_si512(t.valueBytes.data());
  const __m512i value1 = _mm512_loadu_si512(t.valueBytes.data() + 64);
  const __m512i value2 = _mm512_loadu_si512(t.valueBytes.data() + 128);
  const __m512i value3 = _mm512_loadu_si512(t.valueBytes.data() + 192);
  const __m512i saturation0 = _mm512_loadu_si512(t.saturationBytes.data());
  const __m512i saturation1 = _mm512_loadu_si512(t.saturationBytes.data() + 64);
  const __m512i picks = _mm512_loadu_si512(t.sectorPicks.data());
  // vpshufb picks within 128-bit lanes: pixel i's bytes start at 4 * (i % 4).
  const __m512i laneBytes = _mm512_set4_epi32(0x0C0C0C0C, 0x08080808, 0x04040404, 0);
  // One byte of each pixel into the low byte of its lane, zeros above.
  const __m512i blueOf = _mm512_set4_epi32(ABOVE | 12, ABOVE | 8, ABOVE | 4, ABOVE);
  const __m512i greenOf = _mm512_set4_epi32(ABOVE | 13, ABOVE | 9, ABOVE | 5, ABOVE | 1);
  const __m512i redOf = _mm512_set4_epi32(ABOVE | 14, ABOVE | 10, ABOVE | 6, ABOVE | 2);
  const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i turn = _mm512_set1_epi32(static_cast<int>(t.turn));
  const __m512i full = _mm512_set1_epi32(360);
  const __mmask64 lowBytes = 0x1111111111111111ull;
  const __m512i highBit = _mm512_set1_epi32(0x80);

  const std::int32_t wide = count & ~15;
  for (std::int32_t i = 0; i < wide; i += 16) {
    _mm_prefetch(reinterpret_cast<const char*>(in + i * 4) + PREFETCH_AHEAD, _MM_HINT_T0);
    const __m512i pixel = _mm512_loadu_si512(in + i * 4);
    const __m512i b = _mm512_shuffle_epi8(pixel, blueOf);
    const __m512i g = _mm512_shuffle_epi8(pixel, greenOf);
    const __m512i r = _mm512_shuffle_epi8(pixel, redOf);

    const __m512i max = _mm512_max_epu32(r, _mm512_max_epu32(g, b));
    const __m512i min = _mm512_min_epu32(r, _mm512_min_epu32(g, b));
    const __m512i delta = _mm512_sub_epi32(max, min);
    const __mmask64 upperHalf = _mm512_test_epi8_mask(max, highBit);
    const __m512i v = _mm512_mask_blend_epi8(
        upperHalf, _mm512_maskz_permutex2var_epi8(lowBytes, value0, max, value1),
        _mm512_maskz_permutex2var_epi8(lowBytes, value2, max, value3));
    const __m512i rawS = divide512(delta, 100.0f, _mm512_max_epu32(max, one));
    const __m512i s = _mm512_maskz_permutex2var_epi8(lowBytes, saturation0, rawS, saturation1);

    // Hue numerator by the largest channel (see the portable loop).
    const __mmask16 redMax = _mm512_cmpeq_epi32_mask(r, max);
    const __mmask16 greenMax = _kandn_mask16(redMax, _mm512_cmpeq_epi32_mask(g, max));
    const __mmask16 below = _kand_mask16(redMax, _mm512_cmpgt_epi32_mask(b, g));
    const __m512i twoDelta = _mm512_add_epi32(delta, delta);
    __m512i numerator =
        _mm512_sub_epi32(_mm512_add_epi32(r, _mm512_add_epi32(twoDelta, twoDelta)), g);
    numerator = _mm512_mask_sub_epi32(numerator, greenMax, _mm512_add_epi32(b, twoDelta), r);
    numerator = _mm512_mask_abs_epi32(numerator, redMax, _mm512_sub_epi32(g, b));
    const __m512i quotient = divide512(numerator, 60.0f, _mm512_max_epu32(delta, one));
    const __m512i h = _mm512_mask_sub_epi32(quotient, below, full, quotient);

    // The shifted hue's sector and the offset k into it. The shifted hue
    // is below 720 and not wrapped: sectors 6 to 11 pick as 0 to 5.
    const __m512i shifted = _mm512_add_epi32(h, turn);
    const __m512i sector = _mm512_mulhi_epu16(shifted, _mm512_set1_epi32(1093));
    const __m512i k = _mm512_sub_epi32(shifted, _mm512_mullo_epi16(sector, _mm512_set1_epi32(60)));

    const __m512i m = _mm512_srli_epi32(
        _mm512_mulhi_epu16(_mm512_mullo_epi16(_mm512_sub_epi32(_mm512_set1_epi32(100), s), v),
                           _mm512_set1_epi32(41944)),
        6);
    const __m512i f = _mm512_srli_epi32(
        _mm512_mulhi_epu16(_mm512_mullo_epi16(k, _mm512_sub_epi32(v, m)), _mm512_set1_epi32(17477)),
        4);
    // (v, m, m + f, v - f) in bytes 0..3; a grey pixel (s = 0) has m = v
    // and f = 0, so every pick gives v.
    const __m512i low = _mm512_or_si512(v, _mm512_slli_epi32(m, 8));
    const __m512i choices =
        _mm512_ternarylogic_epi32(low, _mm512_slli_epi32(_mm512_add_epi32(m, f), 16),
                                  _mm512_slli_epi32(_mm512_sub_epi32(v, f), 24), 0xFE);
    const __m512i control = _mm512_add_epi32(_mm512_permutexvar_epi32(sector, picks), laneBytes);
    const __m512i colour = _mm512_shuffle_epi8(choices, control);
    // Colour bytes from colour, alpha from the pixel; alpha 0 keeps the pixel.
    __m512i result = _mm512_ternarylogic_epi32(alphaMask, pixel, colour, 0xCA);
    result = _mm512_mask_mov_epi32(result, _mm512_testn_epi32_mask(pixel, alphaMask), pixel);
    if (streaming) {
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i * 4), result);
    } else {
      _mm512_storeu_si512(out + i * 4, result);
    }
  }
  return wide;
}

#if TINTERY_HAS_AVX512FP16

// Thirty-two pixels a step in 16-bit lanes, with the divisions estimated in
// half precision and corrected in integers:
// - every quantity of the rule fits 16 bits: the hue numerator is taken
//   below 2 * delta (the green and blue cases start their sectors at 60 and
//   180 degrees instead of adding 2 and 4 times delta), so 60 times it
//   stays below 30600;
// - floor(a / d) for a <= 30600 and 1 <= d <= 255 starts from the
//   half-precision product of a and the reciprocal of d, within 0.2 of a / d
//   (three roundings of at most 2^-11 each, quotients below 121; the final
//   rounding adds at most 1/32), so one step of the remainder makes it
//   exact (see divide16);
// - the rest as in the 16-pixel kernel, with the packed (v, m, v rising,
//   v falling) and the byte-shuffle controls put together from 16-bit
//   halves.
#define TINTERY_AVX512FP16 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512fp16")))

// Permute indices: the blue, green and red bytes of 32 pixels held in two
// registers into the low bytes of 16-bit lanes; the 16-bit halves of pixels
// 0 to 15 and 16 to 31 of two registers into 32-bit lanes; and back, the
// low and the high halves of 32 pixels' 32-bit lanes into 16-bit lanes.
struct WideIndices {
  alignas(64) std::uint8_t channel[3][64];
  alignas(64) std::uint16_t half[2][32];
  alignas(64) std::uint16_t split[2][32];
};

constexpr WideIndices makeWideIndices() {
  WideIndices indices{};
  for (int c = 0; c < 3; ++c) {
    for (int w = 0; w < 32; ++w) {
      indices.channel[c][2 * w] = static_cast<std::uint8_t>(4 * w + c);
      indices.channel[c][2 * w + 1] = 0;
    }
  }
  for (int part = 0; part < 2; ++part) {
    for (int p = 0; p < 16; ++p) {
      indices.half[part][2 * p] = static_cast<std::uint16_t>(16 * part + p);
      indices.half[part][2 * p + 1] = static_cast<std::uint16_t>(32 + 16 * part + p);
    }
    for (int w = 0; w < 32; ++w)
      indices.split[part][w] = static_cast<std::uint16_t>(2 * w + part);
  }
  return indices;
}

constexpr WideIndices WIDE_INDICES = makeWideIndices();

TINTERY_AVX512FP16 inline __m512i words(int value) {
  return _mm512_set1_epi16(static_cast<short>(value));
}

// floor(a / d) for 0 <= a <= 30600 and 1 <= d <= 255, in 16-bit lanes. The
// estimate is lowered by a quarter, which puts it below a / d but less than
// one below: its truncation is the quotient or one less, and one step of the
// remainder settles it.
TINTERY_AVX512FP16 inline __m512i divide16(__m512i a, __m512i d) {
  const __m512h estimate =
      _mm512_fmsub_ph(_mm512_cvtepu16_ph(a), _mm512_rcp_ph(_mm512_cvtepu16_ph(d)),
                      _mm512_set1_ph(static_cast<_Float16>(0.25f)));
  const __m512i q = _mm512_cvttph_epi16(estimate);
  const __m512i rest = _mm512_sub_epi16(a, _mm512_mullo_epi16(q, d));
  return _mm512_mask_add_epi16(q, _mm512_cmpge_epi16_mask(rest, d), q, words(1));
}

// The terms of 32 pixels that no shift changes, in 16-bit lanes: the
// largest channel, the saturation percent before the shift and the hue in
// degrees (0 to 360; 360 stands for 0).
struct Terms {
  __m512i max, saturation, hue;
};

TINTERY_AVX512FP16 inline Terms termsOf(__m512i first, __m512i second) {
  const __mmask64 lowBytes = 0x5555555555555555ull;
  const __m512i one = words(1);
  const __m512i b = _mm512_maskz_permutex2var_epi8(
      lowBytes, first, _mm512_load_si512(WIDE_INDICES.channel[0]), second);
  const __m512i g = _mm512_maskz_permutex2var_epi8(
      lowBytes, first, _mm512_load_si512(WIDE_INDICES.channel[1]), second);
  const __m512i r = _mm512_maskz_permutex2var_epi8(
      lowBytes, first, _mm512_load_si512(WIDE_INDICES.channel[2]), second);

  const __m512i max = _mm512_max_epu16(r, _mm512_max_epu16(g, b));
  const __m512i min = _mm512_min_epu16(r, _mm512_min_epu16(g, b));
  const __m512i delta = _mm512_sub_epi16(max, min);
  const __m512i saturation =
      divide16(_mm512_mullo_epi16(delta, words(100)), _mm512_max_epu16(max, one));

  // Hue: the numerator within its sector and the sector's start.
  const __mmask32 redMax = _mm512_cmpeq_epi16_mask(r, max);
  const __mmask32 greenMax = _kandn_mask32(redMax, _mm512_cmpeq_epi16_mask(g, max));
  const __mmask32 below = _kand_mask32(redMax, _mm512_cmpgt_epu16_mask(b, g));
  __m512i numerator = _mm512_sub_epi16(_mm512_add_epi16(r, delta), g);
  numerator = _mm512_mask_sub_epi16(numerator, greenMax, _mm512_add_epi16(b, delta), r);
  numerator = _mm512_mask_abs_epi16(numerator, redMax, _mm512_sub_epi16(g, b));
  const __m512i quotient =
      divide16(_mm512_mullo_epi16(numerator, words(60)), _mm512_max_epu16(delta, one));
  const __m512i start = _mm512_mask_blend_epi16(greenMax, words(180), words(60));
  __m512i h = _mm512_mask_add_epi16(quotient, _knot_mask32(redMax), quotient, start);
  h = _mm512_mask_sub_epi16(h, below, words(360), h);
  return {max, saturation, h};
}

// The tables of a shift as the 32-pixel kernels use them.
struct WideTables {
  __m512i value0, value1, value2, value3, saturation0, saturation1, picksLow, picksHigh, turn;
};

TINTERY_AVX512FP16 inline WideTables wideTablesOf(const HsvShifter::Tables& t) {
  WideTables w;
  w.value0 = _mm512_loadu_si512(t.valueBytes.data());
  w.value1 = _mm512_loadu_si512(t.valueBytes.data() + 64);
  w.value2 = _mm512_loadu_si512(t.valueBytes.data() + 128);
  w.value3 = _mm512_loadu_si512(t.valueBytes.data() + 192);
  w.saturation0 = _mm512_loadu_si512(t.saturationBytes.data());
  w.saturation1 = _mm512_loadu_si512(t.saturationBytes.data() + 64);
  // The shuffle controls per sector, split into their 16-bit halves.
  const __m512i picks = _mm512_loadu_si512(t.sectorPicks.data());
  w.picksLow = _mm512_zextsi256_si512(_mm512_cvtepi32_epi16(picks));
  w.picksHigh = _mm512_zextsi256_si512(_mm512_cvtepi32_epi16(_mm512_srli_epi32(picks, 16)));
  w.turn = words(static_cast<int>(t.turn));
  return w;
}

// The shifted colours of 32 pixels from their terms: blue, green and red in
// the low three bytes of each 32-bit lane, pixels 0 to 15 in colours[0] and
// 16 to 31 in colours[1]; the fourth byte is zero.
TINTERY_AVX512FP16 inline void coloursOf(const Terms& terms, const WideTables& w,
                                         __m512i colours[2]) {
  const __mmask64 lowBytes = 0x5555555555555555ull;
  const __m512i max = terms.max;
  const __mmask64 upperHalf = _mm512_test_epi8_mask(max, words(0x80));
  const __m512i v = _mm512_mask_blend_epi8(
      upperHalf, _mm512_maskz_permutex2var_epi8(lowBytes, w.value0, max, w.value1),
      _mm512_maskz_permutex2var_epi8(lowBytes, w.value2, max, w.value3));
  const __m512i s =
      _mm512_maskz_permutex2var_epi8(lowBytes, w.saturation0, terms.saturation, w.saturation1);

  // The shifted hue (below 720, not wrapped), its sector and offset k.
  const __m512i shifted = _mm512_add_epi16(terms.hue, w.turn);
  const __m512i sector = _mm512_mulhi_epu16(shifted, words(1093));
  const __m512i k = _mm512_sub_epi16(shifted, _mm512_mullo_epi16(sector, words(60)));

  const __m512i m = _mm512_srli_epi16(
      _mm512_mulhi_epu16(_mm512_mullo_epi16(_mm512_sub_epi16(words(100), s), v), words(41944)), 6);
  const __m512i f = _mm512_srli_epi16(
      _mm512_mulhi_epu16(_mm512_mullo_epi16(k, _mm512_sub_epi16(v, m)), words(17477)), 4);
  // (v, m) and (v rising, v falling) in 16-bit halves, then per pixel. A
  // grey pixel (s = 0) has m = v and f = 0, so every pick gives v.
  const __m512i low = _mm512_or_si512(v, _mm512_slli_epi16(m, 8));
  const __m512i high =
      _mm512_or_si512(_mm512_add_epi16(m, f), _mm512_slli_epi16(_mm512_sub_epi16(v, f), 8));
  const __m512i controlLow = _mm512_permutexvar_epi16(sector, w.picksLow);
  const __m512i controlHigh = _mm512_permutexvar_epi16(sector, w.picksHigh);
  // vpshufb picks within 128-bit lanes: pixel i's bytes start at 4 * (i % 4).
  const __m512i laneBytes = _mm512_set4_epi32(0x0C0C0C0C, 0x08080808, 0x04040404, 0);
  for (int part = 0; part < 2; ++part) {
    const __m512i halves = _mm512_load_si512(WIDE_INDICES.half[part]);
    const __m512i choices = _mm512_permutex2var_epi16(low, halves, high);
    const __m512i control =
        _mm512_add_epi32(_mm512_permutex2var_epi16(controlLow, halves, controlHigh), laneBytes);
    colours[part] = _mm512_shuffle_epi8(choices, control);
  }
}

TINTERY_AVX512FP16 inline void store512(std::uint8_t* at, __m512i value, bool streaming) {
  if (streaming) {
    _mm512_stream_si512(reinterpret_cast<__m512i*>(at), value);
  } else {
    _mm512_storeu_si512(at, value);
  }
}

TINTERY_AVX512FP16 std::int32_t shiftAvx512Fp16(const HsvShifter::Tables& t, const std::uint8_t* in,
                                                std::uint8_t* out, std::int32_t count,
                                                bool streaming) {
  const WideTables w = wideTablesOf(t);
  const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const std::int32_t wide = count & ~31;
  for (std::int32_t i = 0; i < wide; i += 32) {
    const std::uint8_t* at = in + i * 4;
    _mm_prefetch(reinterpret_cast<const char*>(at) + PREFETCH_AHEAD, _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(at) + PREFETCH_AHEAD + 64, _MM_HINT_T0);
    const __m512i pixels[2] = {_mm512_loadu_si512(at), _mm512_loadu_si512(at + 64)};
    __m512i colours[2];
    coloursOf(termsOf(pixels[0], pixels[1]), w, colours);
    for (int part = 0; part < 2; ++part) {
      // Colour bytes from the shift, alpha from the pixel; alpha 0 keeps
      // the pixel.
      __m512i result = _mm512_ternarylogic_epi32(alphaMask, pixels[part], colours[part], 0xCA);
      result = _mm512_mask_mov_epi32(result, _mm512_testn_epi32_mask(pixels[part], alphaMask),
                                     pixels[part]);
      store512(out + i * 4 + part * 64, result, streaming);
    }
  }
  return wide;
}

// The terms of opaque pixels, four bytes each: the largest channel in byte
// 0, the saturation percent in byte 1, the hue in bytes 2 and 3.
TINTERY_AVX512FP16 std::int32_t prepareAvx512Fp16(const std::uint8_t* in, std::uint8_t* out,
                                                  std::int32_t count) {
  const std::int32_t wide = count & ~31;
  for (std::int32_t i = 0; i < wide; i += 32) {
    const std::uint8_t* at = in + i * 4;
    _mm_prefetch(reinterpret_cast<const char*>(at) + PREFETCH_AHEAD, _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(at) + PREFETCH_AHEAD + 64, _MM_HINT_T0);
    const Terms terms = termsOf(_mm512_loadu_si512(at), _mm512_loadu_si512(at + 64));
    const __m512i low = _mm512_or_si512(terms.max, _mm512_slli_epi16(terms.saturation, 8));
    for (int part = 0; part < 2; ++part) {
      const __m512i halves = _mm512_load_si512(WIDE_INDICES.half[part]);
      _mm512_storeu_si512(out + i * 4 + part * 64,
                          _mm512_permutex2var_epi16(low, halves, terms.hue));
    }
  }
  return wide;
}

// Opaque shifted pixels from the terms prepareAvx512Fp16 wrote.
TINTERY_AVX512FP16 std::int32_t shiftPreparedAvx512Fp16(const HsvShifter::Tables& t,
                                                        const std::uint8_t* in, std::uint8_t* out,
                                                        std::int32_t count) {
  const WideTables w = wideTablesOf(t);
  const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i evenWords = _mm512_load_si512(WIDE_INDICES.split[0]);
  const __m512i oddWords = _mm512_load_si512(WIDE_INDICES.split[1]);
  const std::int32_t wide = count & ~31;
  for (std::int32_t i = 0; i < wide; i += 32) {
    const std::uint8_t* at = in + i * 4;
    _mm_prefetch(reinterpret_cast<const char*>(at) + PREFETCH_AHEAD, _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(at) + PREFETCH_AHEAD + 64, _MM_HINT_T0);
    const __m512i first = _mm512_loadu_si512(at);
    const __m512i second = _mm512_loadu_si512(at + 64);
    const __m512i low = _mm512_permutex2var_epi16(first, evenWords, second);
    Terms terms;
    terms.max = _mm512_and_si512(low, words(0xFF));
    terms.saturation = _mm512_srli_epi16(low, 8);
    terms.hue = _mm512_permutex2var_epi16(first, oddWords, second);
    __m512i colours[2];
    coloursOf(terms, w, colours);
    for (int part = 0; part < 2; ++part)
      _mm512_storeu_si512(out + i * 4 + part * 64, _mm512_or_si512(colours[part], alphaMask));
  }
  return wide;
}

#else

// Without half-precision vectors the 32-pixel kernels convert nothing.
std::int32_t shiftAvx512Fp16(const HsvShifter::Tables&, const std::uint8_t*, std::uint8_t*,
                             std::int32_t, bool) {
  return 0;
}

std::int32_t prepareAvx512Fp16(const std::uint8_t*, std::uint8_t*, std::int32_t) {
  return 0;
}

std::int32_t shiftPreparedAvx512Fp16(const HsvShifter::Tables&, const std::uint8_t*, std::uint8_t*,
                                     std::int32_t) {
  return 0;
}

#endif  // TINTERY_HAS_AVX512FP16

bool hasAvx2() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

bool hasAvx512() {
  static const bool available = __builtin_cpu_supports("avx512f") &&
                                __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vbmi");
  return available;
}

bool hasAvx512Fp16() {
#if TINTERY_HAS_AVX512FP16
  static const bool available = hasAvx512() && __builtin_cpu_supports("avx512fp16");
  return available;
#else
  return false;
#endif
}

}  // namespace

std::int32_t shiftPixelsAvx2(const HsvShifter::Tables& tables, const std::uint8_t* in,
                             std::uint8_t* out, std::int32_t count) {
  return hasAvx2() ? shiftAvx2(tables, in, out, count) : 0;
}

std::int32_t shiftPixelsAvx512(const HsvShifter::Tables& tables, const std::uint8_t* in,
                               std::uint8_t* out, std::int32_t count) {
  return hasAvx512() ? shiftAvx512(tables, in, out, count, false) : 0;
}

std::int32_t shiftPixelsAvx512Fp16(const HsvShifter::Tables& tables, const std::uint8_t* in,
                                   std::uint8_t* out, std::int32_t count) {
  return hasAvx512Fp16() ? shiftAvx512Fp16(tables, in, out, count, false) : 0;
}

bool hasPreparedKernels() {
  return hasAvx512Fp16();
}

std::int32_t preparePixelsWide(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) {
  return hasAvx512Fp16() ? prepareAvx512Fp16(in, out, count) : 0;
}

std::int32_t shiftPreparedWide(const HsvShifter::Tables& tables, const std::uint8_t* in,
                               std::uint8_t* out, std::int32_t count) {
  return hasAvx512Fp16() ? shiftPreparedAvx512Fp16(tables, in, out, count) : 0;
}

std::int32_t shiftPixelsWide(const HsvShifter::Tables& tables, const std::uint8_t* in,
                             std::uint8_t* out, std::int32_t count) {
  std::int32_t done = shiftPixelsAvx512Fp16(tables, in, out, count);
  done += shiftPixelsAvx512(tables, in + done * 4, out + done * 4, count - done);
  return done + shiftPixelsAvx2(tables, in + done * 4, out + done * 4, count - done);
}

std::int32_t shiftPixelsStreaming(const HsvShifter::Tables& tables, const std::uint8_t* in,
                                  std::uint8_t* out, std::int32_t count) {
  std::int32_t done = 0;
  if (hasAvx512Fp16()) done = shiftAvx512Fp16(tables, in, out, count, true);
  if (hasAvx512()) done += shiftAvx512(tables, in + done * 4, out + done * 4, count - done, true);
  // The streamed stores are ordered before whatever follows.
  if (done > 0) _mm_sfence();
  return done;
}

}  // namespace s::image::filters::colors

#else

namespace s::image::filters::colors {

std::int32_t shiftPixelsWide(const HsvShifter::Tables&, const std::uint8_t*, std::uint8_t*,
                             std::int32_t) {
  return 0;
}

std::int32_t shiftPixelsAvx2(const HsvShifter::Tables&, const std::uint8_t*, std::uint8_t*,
                             std::int32_t) {
  return 0;
}

std::int32_t shiftPixelsAvx512(const HsvShifter::Tables&, const std::uint8_t*, std::uint8_t*,
                               std::int32_t) {
  return 0;
}

std::int32_t shiftPixelsAvx512Fp16(const HsvShifter::Tables&, const std::uint8_t*, std::uint8_t*,
                                   std::int32_t) {
  return 0;
}

std::int32_t shiftPixelsStreaming(const HsvShifter::Tables&, const std::uint8_t*, std::uint8_t*,
                                  std::int32_t) {
  return 0;
}

bool hasPreparedKernels() {
  return false;
}

std::int32_t preparePixelsWide(const std::uint8_t*, std::uint8_t*, std::int32_t) {
  return 0;
}

std::int32_t shiftPreparedWide(const HsvShifter::Tables&, const std::uint8_t*, std::uint8_t*,
                               std::int32_t) {
  return 0;
}

}  // namespace s::image::filters::colors

#endif
