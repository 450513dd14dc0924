#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace s::image::filters::reduction {

// The nearest entry of a palette to a colour: the first entry at the
// smallest squared distance, exactly what a search of the whole palette
// gives, found among a few candidates.
//
// The colour cube is split into 16 x 16 x 16 cells. The candidates of a
// cell are the entries that can be nearest to some colour inside it: every
// entry whose least distance to the cell is at most the smallest, over all
// entries, of the greatest distance to the cell. Any entry nearer to a
// colour of the cell than that, or as near as its nearest, is among them,
// and they are kept in palette order, so the first one at the smallest
// distance is the palette's. A cell's candidates are worked out the first
// time a colour falls into it.
//
// The answers of recent colours are kept in a small table indexed by a hash
// of the colour: pictures headed for a palette often hold few colours, each
// on many pixels, and those are then found without a search.
//
// Not for use from two threads at once.
class PaletteSearch {
 public:
  // Takes `count` (0..256) entries 0x00RRGGBB; forgets every cell.
  void reset(const std::uint32_t* palette, std::int32_t count);

  // 0 when the palette is empty.
  std::int32_t nearest(std::int32_t red, std::int32_t green, std::int32_t blue);

 private:
  static constexpr std::int32_t CELL_BITS = 4;
  static constexpr std::int32_t CELLS = 1 << (3 * (8 - CELL_BITS));

  static constexpr std::int32_t CACHE_BITS = 12;
  // Marks an empty slot of the table of answers: no colour has a top byte.
  static constexpr std::uint32_t NO_COLOR = 0xFFFFFFFF;

  void findCandidates(std::int32_t cell);
  std::int32_t search(std::int32_t red, std::int32_t green, std::int32_t blue);

  std::int32_t count_ = 0;
  std::array<std::int32_t, 256> red_{};
  std::array<std::int32_t, 256> green_{};
  std::array<std::int32_t, 256> blue_{};
  // Per cell: where its candidates start in candidates_ (-1: not worked out
  // yet) and how many there are.
  std::array<std::int32_t, CELLS> start_{};
  std::array<std::uint16_t, CELLS> length_{};
  std::vector<std::uint8_t> candidates_;
  // Recent answers: the colour 0x00RRGGBB of each slot and its entry.
  std::array<std::uint32_t, 1 << CACHE_BITS> cachedColor_{};
  std::array<std::uint8_t, 1 << CACHE_BITS> cachedEntry_{};
};

}  // namespace s::image::filters::reduction
