/*
 * Checks PaletteSearch against a linear scan of the whole palette that takes the first entry at
 * the smallest squared RGB distance. Several palettes (one entry, greys, a tight corner cluster,
 * deliberate ties, and random ones) are loaded into one reused search object. Each is queried with
 * a grid, with each entry and its red neighbours, and with 100,000 random colours, and any index
 * that differs is counted. An empty palette must answer index 0.
 */
#include "s/image/filters/reduction/PaletteSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using s::image::filters::reduction::PaletteSearch;

// The plain rule the search must reproduce: the first entry at the smallest
// squared distance.
std::int32_t searchWholePalette(const std::vector<std::uint32_t>& palette, int r, int g, int b) {
  std::int32_t best = 0;
  // Larger than any real distance, since the largest possible is 3 × 255² = 195,075.
  std::int32_t bestDistance = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = r - static_cast<int>(palette[i] >> 16 & 0xFF);
    const int dg = g - static_cast<int>(palette[i] >> 8 & 0xFF);
    const int db = b - static_cast<int>(palette[i] & 0xFF);
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so on equal distances the earlier index is kept.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::int32_t>(i);
    }
  }
  return best;
}

std::uint32_t rgb(int r, int g, int b) {
  // Packs the channels as 0xRRGGBB, the layout every palette entry and query here uses.
  return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

struct Lcg {
  std::uint32_t state;
  // Unsigned arithmetic wraps modulo 2^32, so each seed gives the same sequence on every run.
  std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
};

std::vector<std::uint32_t> randomPalette(std::size_t count, std::uint32_t seed) {
  Lcg random{seed};
  std::vector<std::uint32_t> palette;
  for (std::size_t i = 0; i < count; ++i)
    palette.push_back(random.next() >> 8 & 0xFFFFFF);
  return palette;
}

TEST(PaletteSearch, FindsWhatASearchOfTheWholePaletteFinds) {
  std::vector<std::uint32_t> greys;
  for (int i = 0; i < 16; ++i)
    greys.push_back(rgb(i * 17, i * 17, i * 17));
  // Entries in one corner: far cells have many candidates.
  std::vector<std::uint32_t> corner;
  for (int i = 0; i < 64; ++i)
    corner.push_back(rgb(i % 4 * 5, i / 4 % 4 * 5, i / 16 * 5));
  // Ties: colours half-way between two entries, and repeated entries; the
  // earlier index must win.
  const std::vector<std::uint32_t> ties = {rgb(0, 0, 0),    rgb(2, 0, 0),    rgb(64, 64, 64),
                                           rgb(2, 0, 0),    rgb(66, 64, 64), rgb(255, 255, 255),
                                           rgb(64, 64, 64), rgb(16, 16, 16), rgb(14, 18, 16)};
  // Palette sizes are 1, 16, 64, 9, 256, 255 and 17.
  const std::vector<std::pair<std::string, std::vector<std::uint32_t>>> palettes = {
      {"one entry", {rgb(200, 10, 90)}},
      {"greys", greys},
      {"corner", corner},
      {"ties", ties},
      {"random 256", randomPalette(256, 7)},
      {"random 255", randomPalette(255, 99)},
      {"random 17", randomPalette(17, 3)},
  };
  // One object for every palette: nothing of an earlier palette may stay.
  PaletteSearch search;
  for (const auto& [name, palette] : palettes) {
    search.reset(palette.data(), static_cast<std::int32_t>(palette.size()));
    int wrong = 0;
    // A grid through every cell, on and beside the cell borders, and the
    // palette's own colours with their neighbours.
    const std::vector<int> values = {0,   1,   7,   15,  16,  17,  31,  32,  63,  64,  65, 100,
                                     127, 128, 129, 150, 191, 192, 200, 239, 240, 254, 255};
    std::vector<std::uint32_t> queries;
    for (int r : values)
      for (int g : values)
        for (int b : values)
          queries.push_back(rgb(r, g, b));
    for (std::uint32_t entry : palette) {
      for (int d : {-1, 0, 1}) {
        // Red is moved by −1, 0 and +1, clamped to 0..255, so each entry and both its red
        // neighbours are queried.
        const int r = std::clamp(static_cast<int>(entry >> 16 & 0xFF) + d, 0, 255);
        queries.push_back(rgb(r, entry >> 8 & 0xFF, entry & 0xFF));
      }
    }
    // A separate fixed seed, so the random queries are the same for every palette.
    Lcg random{12345};
    for (int i = 0; i < 100000; ++i)
      queries.push_back(random.next() >> 8 & 0xFFFFFF);
    for (std::uint32_t q : queries) {
      const int r = q >> 16 & 0xFF, g = q >> 8 & 0xFF, b = q & 0xFF;
      const std::int32_t expected = searchWholePalette(palette, r, g, b);
      const std::int32_t found = search.nearest(r, g, b);
      if (found != expected && ++wrong <= 5) {
        ADD_FAILURE() << name << ": (" << r << ", " << g << ", " << b << ") gave " << found
                      << ", the whole palette " << expected;
      }
    }
    EXPECT_EQ(wrong, 0) << name;
  }
}

TEST(PaletteSearch, AnEmptyPaletteGivesEntryZero) {
  PaletteSearch search;
  // An empty palette is passed as a null pointer with count 0.
  search.reset(nullptr, 0);
  EXPECT_EQ(search.nearest(10, 20, 30), 0);
}

}  // namespace
