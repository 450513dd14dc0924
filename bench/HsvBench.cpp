// Colour shift of a 12-megapixel picture: the program's filter beside the
// plain step-by-step rule, in megapixels per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "s/image/filters/colors/Hsv.h"
#include "s/image/win/BufferedImage.h"
#include "support/PlainHsv.h"

namespace {

using s::image::win::BufferedImage;

constexpr int WIDTH = 4000;
constexpr int HEIGHT = 3000;

// Smooth gradients with a little noise, like a photograph: neighbouring
// pixels are close but rarely identical.
BufferedImage* photoLike() {
  static BufferedImage* image = [] {
    BufferedImage* made = BufferedImage::create(WIDTH, HEIGHT);
    std::mt19937 random(7);
    for (int y = 0; y < HEIGHT; ++y) {
      std::uint8_t* p = made->getRow(y);
      for (int x = 0; x < WIDTH; ++x, p += 4) {
        // Each channel has noise of its own, as a camera sensor gives.
        const auto noise = [&random] { return static_cast<int>(random() % 9) - 4; };
        p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / WIDTH + noise(), 0, 255));
        p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / HEIGHT + noise(), 0, 255));
        p[2] = static_cast<std::uint8_t>(
            std::clamp((x + y) * 255 / (WIDTH + HEIGHT) + noise(), 0, 255));
        p[3] = 255;
      }
    }
    return made;
  }();
  return image;
}

// Every pixel an unrelated colour: nothing repeats, the worst case for the
// filter's memory of recent results.
BufferedImage* randomColours() {
  static BufferedImage* image = [] {
    BufferedImage* made = BufferedImage::create(WIDTH, HEIGHT);
    std::mt19937 random(11);
    for (int y = 0; y < HEIGHT; ++y) {
      auto* p = reinterpret_cast<std::uint32_t*>(made->getRow(y));
      for (int x = 0; x < WIDTH; ++x)
        p[x] = random() | 0xFF000000u;
    }
    return made;
  }();
  return image;
}

BufferedImage* picture(const benchmark::State& state) {
  return state.range(0) == 0 ? photoLike() : randomColours();
}

void reportRate(benchmark::State& state) {
  state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(WIDTH) * HEIGHT / 1e6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

void FilterHsv(benchmark::State& state) {
  BufferedImage* source = picture(state);
  BufferedImage* target = BufferedImage::create(WIDTH, HEIGHT);
  auto* filter = s::image::filters::colors::Hsv::obtain();
  filter->hueShift = 147;
  filter->saturationShift = -20;
  filter->valueShift = 15;
  for (auto _ : state) {
    filter->apply(source, target);
    benchmark::DoNotOptimize(target->getPixels());
  }
  reportRate(state);
  filter->recycle();
  target->recycle();
}

// The way a JPEG variant is written: each strip of 16 rows shifted into a
// small buffer that stays in the cache, for the encoder to read at once
// (the encoder itself is left out). Argument 1: 0 for a hue shift alone
// (a hue variant), 1 for all three shifts. Argument 2: 1 to shift from the
// picture's prepared terms (HsvShifter::prepare, done once per file and
// left out here), as a file of one opaque picture is shifted where the
// vector unit has both steps.
void StripsForTheEncoder(benchmark::State& state) {
  using s::image::filters::colors::HsvShifter;
  const bool prepared = state.range(2) != 0;
  if (prepared && !HsvShifter::hasPreparedKernels()) {
    state.SkipWithError("no vector unit for the prepared terms");
    return;
  }
  BufferedImage* source = picture(state);
  // The rows shifted: the picture's own, or its prepared terms.
  std::vector<std::uint8_t> terms(prepared ? std::size_t{4} * WIDTH * HEIGHT : 0);
  std::vector<const std::uint8_t*> rows(HEIGHT);
  for (int y = 0; y < HEIGHT; ++y) {
    rows[y] = source->getRow(y);
    if (!prepared) continue;
    std::uint8_t* row = terms.data() + std::size_t{4} * WIDTH * y;
    HsvShifter::prepare(rows[y], row, WIDTH);
    rows[y] = row;
  }
  const auto shiftRow = prepared ? &HsvShifter::runPrepared : &HsvShifter::run;
  constexpr int STRIP = 16;
  std::vector<std::uint8_t> strip(static_cast<std::size_t>(WIDTH) * 4 * STRIP);
  const bool hueOnly = state.range(1) == 0;
  const HsvShifter shifter(147, hueOnly ? 0 : -20, hueOnly ? 0 : 15);
  for (auto _ : state) {
    for (int y = 0; y < HEIGHT; y += STRIP) {
      for (int r = 0; r < STRIP && y + r < HEIGHT; ++r)
        (shifter.*shiftRow)(rows[y + r], strip.data() + r * WIDTH * 4, WIDTH);
      benchmark::DoNotOptimize(strip.data());
      benchmark::ClobberMemory();
    }
  }
  reportRate(state);
}

// The filter's portable loop alone, as on processors without a vector unit.
void PortableLoop(benchmark::State& state) {
  BufferedImage* source = picture(state);
  BufferedImage* target = BufferedImage::create(WIDTH, HEIGHT);
  const s::image::filters::colors::HsvShifter shifter(147, -20, 15);
  for (auto _ : state) {
    for (int y = 0; y < HEIGHT; ++y)
      shifter.runPortable(source->getRow(y), target->getRow(y), WIDTH);
    benchmark::DoNotOptimize(target->getPixels());
  }
  reportRate(state);
  target->recycle();
}

void PlainRule(benchmark::State& state) {
  BufferedImage* source = picture(state);
  BufferedImage* target = BufferedImage::create(WIDTH, HEIGHT);
  for (auto _ : state) {
    for (int y = 0; y < HEIGHT; ++y) {
      const std::uint8_t* in = source->getRow(y);
      std::uint8_t* out = target->getRow(y);
      for (int x = 0; x < WIDTH * 4; x += 4) {
        std::memcpy(out + x, in + x, 4);
        tintery::test::plainHsvPixel(out + x, 147, -20, 15);
      }
    }
    benchmark::DoNotOptimize(target->getPixels());
  }
  reportRate(state);
  target->recycle();
}

// Argument 0: the photograph-like picture; 1: random colours.
BENCHMARK(FilterHsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StripsForTheEncoder)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(PortableLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PlainRule)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
