/*
 * Pairs each fuzz entry function with a text name and hands the whole table out through allTargets
 * as a span over one fixed array.
 */
#include "fuzz/FuzzTargets.h"

#include <array>

namespace tintery::fuzz {

std::span<const Target> allTargets() {
  // The count 15 must match the entries: more fail to compile, fewer leave value-initialised
  // entries at the end. A static constexpr array lives for the whole program, so the returned span
  // stays valid.
  static constexpr std::array<Target, 15> TARGETS = {{
      {"detect_decode", &detectAndDecode},
      {"read_bmp", &readBmp},
      {"read_gif", &readGif},
      {"gif_lzw", &gifLzw},
      {"read_ico", &readIco},
      {"read_jpeg", &readJpeg},
      {"read_png", &readPng},
      {"roundtrip_bmp", &roundTripBmp},
      {"roundtrip_gif", &roundTripGif},
      {"roundtrip_ico", &roundTripIco},
      {"roundtrip_jpeg", &roundTripJpeg},
      {"roundtrip_png", &roundTripPng},
      {"parse_xml", &parseXml},
      {"open_settings", &openSettings},
      {"load_lang_pack", &loadLangPack},
  }};
  return TARGETS;
}

}  // namespace tintery::fuzz
