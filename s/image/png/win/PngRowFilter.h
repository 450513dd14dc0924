#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace s::image::png::win {

// The five PNG row filters (PNG 9.2) for 8-bit RGBA rows, and the choice
// among them: for each row the filter whose output has the least sum of
// absolute values, the bytes read as signed (PNG 12.8's heuristic), the
// earlier filter on a tie. The loops are plain byte loops the compiler turns
// into vector code.
class PngRowFilter {
 public:
  // Rows of `width` pixels, four bytes each.
  explicit PngRowFilter(std::size_t width);

  // Writes the filter type byte and the filtered row of `row` to `out`
  // (1 + 4 * width bytes). `previous` is the row above in the same pass, or
  // null for the first row of a pass (read as zeros).
  void filterRow(const std::uint8_t* row, const std::uint8_t* previous, std::uint8_t* out);

 private:
  std::size_t bytes_;
  std::vector<std::uint8_t> zeros_;
  // One candidate row per filter that changes the bytes (Sub, Up, Average,
  // Paeth); the row itself stands for None.
  std::vector<std::uint8_t> candidates_[4];
};

}  // namespace s::image::png::win
