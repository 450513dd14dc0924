// The least an animated-GIF colour-variant run can cost with our algorithms:
// the file decoded once into full frames, then N copies written by plain
// loops over plain arrays: the octree quantiser, the nearest-entry search of
// its palette and the LZW coder of the GIF writer, each restated without
// codec objects, pooled pictures or per-frame copies. Every copy has the
// bytes encode_floor writes for the same file (cmp them), so bench/compare
// can set tintery-cli's time against a floor that does the same work.
//
//   library_floor_gif FILE N OUTDIR   decode FILE once, write N copies into
//                                     OUTDIR/copy-K.gif (made when missing;
//                                     existing files are never replaced)
//
// Only animations of opaque frames are taken (what encode_floor --make
// writes): the writer's handling of transparency is left out. One line on
// standard output gives the decode time and the time of the N copies.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "s/file/win/PathWin.h"
#include "s/image/FormatDetection.h"
#include "s/image/IEncodedImage.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/str/Utf.h"
#include "s/thread/Pool.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---------------------------------------------------------------------------
// The decoded animation: full frames, blue, green, red, alpha, top row first.

struct Animation {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t loopCount = 1;
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::int32_t> delays;  // milliseconds
  std::vector<std::int32_t> disposals;
};

// ---------------------------------------------------------------------------
// Octree quantiser: the same tree, the same reductions and the same palette
// as the library's, in one array of nodes, with the leaf of recent colours
// remembered until the next reduction.

constexpr std::int32_t LEAF_LEVEL = 8;
constexpr std::int32_t MAX_NODES = 4096;  // at most 257 leaves of 9 levels each

struct Node {
  std::uint64_t count, red, green, blue;
  std::int32_t child[8];
  std::int32_t next;  // the level's reducible list, or the free list
  bool leaf;
};

// The leaf of recent colours, valid while no reduction has happened since.
constexpr std::int32_t LEAF_CACHE_BITS = 11;
struct CachedLeaf {
  std::uint32_t colour, generation;
  std::int32_t leaf;
};

struct Octree {
  Node nodes[MAX_NODES];
  CachedLeaf cache[1 << LEAF_CACHE_BITS];
  std::uint32_t generation = 0;
  std::int32_t used = 0;
  std::int32_t spare = -1;
  std::int32_t reducible[8];
  std::uint32_t leaves = 0;
  std::uint32_t palette[256];
  std::int32_t colours = 0;
};

std::uint32_t SPREAD[256];

void makeSpread() {
  for (std::uint32_t v = 0; v < 256; ++v) {
    SPREAD[v] = 0;
    for (std::uint32_t k = 0; k < 8; ++k)
      SPREAD[v] |= (v >> k & 1u) << (3 * k);
  }
}

std::int32_t newNode(Octree& t) {
  std::int32_t n;
  if (t.spare >= 0) {
    n = t.spare;
    t.spare = t.nodes[n].next;
  } else {
    n = t.used++;
  }
  Node& node = t.nodes[n];
  node.count = node.red = node.green = node.blue = 0;
  for (std::int32_t& c : node.child)
    c = -1;
  node.next = -1;
  node.leaf = false;
  return n;
}

// The leaf the colour is counted in.
std::int32_t insert(Octree& t, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  const std::uint32_t path = SPREAD[r] << 2 | SPREAD[g] << 1 | SPREAD[b];
  std::int32_t n = 0;  // the root is always node 0
  for (std::int32_t level = 0;; ++level) {
    Node& node = t.nodes[n];
    if (node.leaf) {
      node.count++;
      node.red += r;
      node.green += g;
      node.blue += b;
      return n;
    }
    const std::uint32_t i = path >> (21 - 3 * level) & 7;
    std::int32_t c = node.child[i];
    if (c < 0) {
      c = newNode(t);
      t.nodes[n].child[i] = c;
      if (level + 1 == LEAF_LEVEL) {
        t.nodes[c].leaf = true;
        t.leaves++;
      } else {
        t.nodes[c].next = t.reducible[level + 1];
        t.reducible[level + 1] = c;
      }
    }
    n = c;
  }
}

bool reduce(Octree& t) {
  std::int32_t level = LEAF_LEVEL - 1;
  while (level > 0 && t.reducible[level] < 0)
    --level;
  const std::int32_t n = t.reducible[level];
  if (n < 0) return false;
  Node& node = t.nodes[n];
  t.reducible[level] = node.next;
  node.next = -1;
  std::uint32_t merged = 0;
  for (std::int32_t& c : node.child) {
    if (c < 0) continue;
    Node& child = t.nodes[c];
    node.count += child.count;
    node.red += child.red;
    node.green += child.green;
    node.blue += child.blue;
    child.next = t.spare;
    t.spare = c;
    c = -1;
    ++merged;
  }
  node.leaf = true;
  t.leaves = t.leaves + 1 - merged;
  t.generation++;
  return true;
}

void collect(Octree& t, std::int32_t n) {
  const Node& node = t.nodes[n];
  if (node.leaf) {
    const std::uint64_t c = node.count;
    t.palette[t.colours++] =
        static_cast<std::uint32_t>(node.red / c << 16 | node.green / c << 8 | node.blue / c);
    return;
  }
  for (std::int32_t c : node.child) {
    if (c >= 0) collect(t, c);
  }
}

// The palette of at most `limit` (16..256) colours of the pixels whose alpha
// is not 0.
void quantise(Octree& t, const std::uint8_t* pixels, std::int64_t count, std::uint32_t limit) {
  t.used = 0;
  t.spare = -1;
  t.leaves = 0;
  for (std::int32_t& r : t.reducible)
    r = -1;
  if (++t.generation == 1) {
    for (CachedLeaf& c : t.cache)
      c = {0xFFFFFFFF, 0, -1};
  }
  newNode(t);  // the root, never on a reducible list
  std::uint32_t lastColour = 0;
  std::int32_t lastLeaf = -1;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint8_t* p = pixels + i * 4;
    if (p[3] == 0) continue;
    const std::uint32_t colour = std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    // Counts the pixel into the leaf it falls in.
    const auto addTo = [&](std::int32_t leafIndex) {
      Node& leaf = t.nodes[leafIndex];
      leaf.count++;
      leaf.red += p[2];
      leaf.green += p[1];
      leaf.blue += p[0];
    };
    if (lastLeaf >= 0 && colour == lastColour) {
      addTo(lastLeaf);
      continue;
    }
    CachedLeaf& cached = t.cache[(colour * 0x9E3779B1u) >> (32 - LEAF_CACHE_BITS)];
    lastColour = colour;
    if (cached.colour == colour && cached.generation == t.generation) {
      lastLeaf = cached.leaf;
      addTo(lastLeaf);
      continue;
    }
    lastLeaf = insert(t, p[2], p[1], p[0]);
    while (t.leaves > limit && reduce(t))
      lastLeaf = -1;
    if (lastLeaf >= 0) cached = {colour, t.generation, lastLeaf};
  }
  t.colours = 0;
  collect(t, 0);
  for (std::int32_t i = t.colours; i < 256; ++i)
    t.palette[i] = 0;
}

// ---------------------------------------------------------------------------
// Nearest palette entry (the first at the smallest squared distance), found
// among the candidates of the colour's 16 x 16 x 16 cell; the answers of
// recent colours are kept in a table indexed by a hash of the colour.

struct Search {
  std::int32_t count = 0;
  std::int32_t red[256], green[256], blue[256];
  std::int32_t start[4096];
  std::uint16_t length[4096];
  std::uint8_t candidates[4096 * 256];
  std::int32_t used = 0;
  // The answers of recent colours.
  std::uint32_t cachedColour[4096];
  std::uint8_t cachedEntry[4096];
};

void resetSearch(Search& s, const std::uint32_t* palette, std::int32_t count) {
  s.count = count;
  for (std::int32_t i = 0; i < count; ++i) {
    s.red[i] = static_cast<std::int32_t>(palette[i] >> 16 & 0xFF);
    s.green[i] = static_cast<std::int32_t>(palette[i] >> 8 & 0xFF);
    s.blue[i] = static_cast<std::int32_t>(palette[i] & 0xFF);
  }
  for (std::int32_t& c : s.start)
    c = -1;
  s.used = 0;
  for (std::uint32_t& c : s.cachedColour)
    c = 0xFFFFFFFF;
}

void findCandidates(Search& s, std::int32_t cell) {
  const std::int32_t lowR = (cell >> 8 & 15) * 16;
  const std::int32_t lowG = (cell >> 4 & 15) * 16;
  const std::int32_t lowB = (cell & 15) * 16;
  std::int32_t least[256];
  std::int32_t bound = 3 * 255 * 255;
  for (std::int32_t i = 0; i < s.count; ++i) {
    const std::int32_t v[3] = {s.red[i], s.green[i], s.blue[i]};
    const std::int32_t low[3] = {lowR, lowG, lowB};
    std::int32_t l = 0, g = 0;
    for (std::int32_t k = 0; k < 3; ++k) {
      const std::int32_t below = low[k] - v[k];
      const std::int32_t above = v[k] - (low[k] + 15);
      const std::int32_t gap = below > 0 ? below : above > 0 ? above : 0;
      const std::int32_t far = std::max(v[k] - low[k], low[k] + 15 - v[k]);
      l += gap * gap;
      g += far * far;
    }
    least[i] = l;
    bound = std::min(bound, g);
  }
  s.start[cell] = s.used;
  for (std::int32_t i = 0; i < s.count; ++i) {
    if (least[i] <= bound) s.candidates[s.used++] = static_cast<std::uint8_t>(i);
  }
  s.length[cell] = static_cast<std::uint16_t>(s.used - s.start[cell]);
}

std::int32_t nearest(Search& s, std::int32_t r, std::int32_t g, std::int32_t b) {
  if (s.count == 0) return 0;
  const std::int32_t cell = (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
  if (s.start[cell] < 0) findCandidates(s, cell);
  const std::uint8_t* c = s.candidates + s.start[cell];
  const std::uint8_t* end = c + s.length[cell];
  std::int32_t best = *c;
  std::int32_t bestDistance = 3 * 255 * 255 + 1;
  for (; c != end; ++c) {
    const std::int32_t i = *c;
    const std::int32_t dr = r - s.red[i], dg = g - s.green[i], db = b - s.blue[i];
    const std::int32_t d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Indices of the pixels: opaque ones their nearest entry, the rest
// `transparent`.
void mapPixels(Search& s, const std::uint8_t* pixels, std::int64_t count, std::uint8_t* out,
               std::int32_t transparent) {
  std::uint32_t lastColour = 0;
  std::int32_t lastIndex = -1;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint8_t* p = pixels + i * 4;
    if (p[3] != 255) {
      out[i] = static_cast<std::uint8_t>(transparent);
      continue;
    }
    const std::uint32_t colour = std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    if (lastIndex < 0 || colour != lastColour) {
      lastColour = colour;
      const std::uint32_t slot = (colour * 0x9E3779B1u) >> 20;
      if (s.cachedColour[slot] == colour) {
        lastIndex = s.cachedEntry[slot];
      } else {
        lastIndex = nearest(s, p[2], p[1], p[0]);
        s.cachedColour[slot] = colour;
        s.cachedEntry[slot] = static_cast<std::uint8_t>(lastIndex);
      }
    }
    out[i] = static_cast<std::uint8_t>(lastIndex);
  }
}

// ---------------------------------------------------------------------------
// LZW at code size 8: the writer's hash table of 5003 entries with double
// hashing, codes packed least significant bit first into sub-blocks of 254
// bytes, appended to `out`.

constexpr std::int32_t HASH_SIZE = 5003;

struct Lzw {
  std::int32_t hash[HASH_SIZE];
  std::uint16_t code[HASH_SIZE];
};

void compress(Lzw& z, const std::uint8_t* indices, std::int64_t count,
              std::vector<std::uint8_t>& out) {
  const std::int32_t clearCode = 256, endCode = 257;
  std::int32_t bits = 9, maxCode = 511, nextCode = 258;
  bool clearPending = false;
  std::uint32_t buffer = 0;
  std::int32_t buffered = 0;
  std::uint8_t packet[256];
  std::int32_t fill = 0;
  // Moves the lowest byte of the bit buffer into the data sub-block.
  const auto putByte = [&] {
    packet[1 + fill++] = static_cast<std::uint8_t>(buffer);
    buffer >>= 8;
    buffered -= 8;
    if (fill == 254) {
      packet[0] = 254;
      out.insert(out.end(), packet, packet + 255);
      fill = 0;
    }
  };
  const auto emit = [&](std::int32_t c) {
    buffer |= static_cast<std::uint32_t>(c) << buffered;
    buffered += bits;
    while (buffered >= 8)
      putByte();
    if (clearPending) {
      bits = 9;
      maxCode = 511;
      clearPending = false;
    } else if (nextCode > maxCode) {
      ++bits;
      maxCode = bits == 12 ? 4096 : (1 << bits) - 1;
    }
  };
  std::fill(z.hash, z.hash + HASH_SIZE, -1);
  emit(clearCode);
  std::int32_t prefix = count > 0 ? indices[0] : -1;
  for (std::int64_t i = 1; i < count; ++i) {
    const std::int32_t c = indices[i];
    const std::int32_t key = (c << 12) + prefix;
    std::int32_t h = (c << 4) ^ prefix;
    bool found = z.hash[h] == key;
    if (!found && z.hash[h] >= 0) {
      const std::int32_t step = h == 0 ? 1 : HASH_SIZE - h;
      do {
        h -= step;
        if (h < 0) h += HASH_SIZE;
        found = z.hash[h] == key;
      } while (!found && z.hash[h] > 0);
    }
    if (found) {
      prefix = z.code[h];
      continue;
    }
    emit(prefix);
    if (nextCode < 4096) {
      z.code[h] = static_cast<std::uint16_t>(nextCode++);
      z.hash[h] = key;
    } else {
      std::fill(z.hash, z.hash + HASH_SIZE, -1);
      nextCode = 258;
      clearPending = true;
      emit(clearCode);
    }
    prefix = c;
  }
  if (prefix >= 0) emit(prefix);
  emit(endCode);
  while (buffered > 0)
    putByte();
  if (fill > 0) {
    packet[0] = static_cast<std::uint8_t>(fill);
    out.insert(out.end(), packet, packet + fill + 1);
  }
}

// ---------------------------------------------------------------------------
// One copy of the animation, as the library's writer makes it from full
// opaque frames: the first frame whole, each later one with the pixels that
// did not change since the previous frame left transparent; 255 colours and
// a 256-entry local table per frame, each frame kept under the next
// (disposal 1).

struct Work {
  Octree tree;
  Search search;
  Lzw lzw;
  std::vector<std::uint8_t> changes;
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> out;
};

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void encodeCopy(const Animation& a, Work& w) {
  std::vector<std::uint8_t>& out = w.out;
  out.clear();
  const std::uint8_t head[] = {'G', 'I', 'F', '8', '9', 'a'};
  out.insert(out.end(), head, head + 6);
  put16(out, static_cast<std::uint32_t>(a.width));
  put16(out, static_cast<std::uint32_t>(a.height));
  const std::uint8_t screen[] = {0x77, 0,   0,   0x21, 0xFF, 0x0B, 'N', 'E',  'T', 'S',
                                 'C',  'A', 'P', 'E',  '2',  '.',  '0', 0x03, 0x01};
  out.insert(out.end(), screen, screen + sizeof screen);
  put16(out, a.loopCount);
  out.push_back(0);

  const std::int64_t count = std::int64_t{a.width} * a.height;
  const std::int32_t colours = 255;
  w.changes.resize(static_cast<std::size_t>(count) * 4);
  w.indices.resize(static_cast<std::size_t>(count));
  for (std::size_t f = 0; f < a.frames.size(); ++f) {
    const std::uint8_t* pixels = a.frames[f].data();
    bool anyUnchanged = false;
    if (f > 0) {
      const std::uint8_t* before = a.frames[f - 1].data();
      std::uint8_t* changed = w.changes.data();
      for (std::int64_t i = 0; i < count * 4; i += 4) {
        const bool same = std::memcmp(pixels + i, before + i, 3) == 0;
        std::memcpy(changed + i, pixels + i, 3);
        changed[i + 3] = same ? 0 : 255;
        anyUnchanged |= same;
      }
      pixels = changed;
    }
    quantise(w.tree, pixels, count, colours);
    resetSearch(w.search, w.tree.palette, w.tree.colours);
    mapPixels(w.search, pixels, count, w.indices.data(), colours);

    const std::int32_t disposal =
        f == 0 && a.frames.size() > 1
            ? (a.disposals[0] == 0 || a.disposals[0] == 1 ? a.disposals[0] : 1)
            : 1;
    const std::int32_t transparent = anyUnchanged ? colours : -1;
    out.push_back(0x21);
    out.push_back(0xF9);
    out.push_back(0x04);
    out.push_back(static_cast<std::uint8_t>((disposal & 7) << 2 | (transparent != -1 ? 1 : 0)));
    put16(out, static_cast<std::uint32_t>(std::clamp(a.delays[f] / 10, 0, 0xFFFF)));
    out.push_back(static_cast<std::uint8_t>(transparent & 0xFF));
    out.push_back(0);
    out.push_back(0x2C);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(a.width));
    put16(out, static_cast<std::uint32_t>(a.height));
    out.push_back(0x87);
    for (std::int32_t i = 0; i < 256; ++i) {
      out.push_back(static_cast<std::uint8_t>(w.tree.palette[i] >> 16));
      out.push_back(static_cast<std::uint8_t>(w.tree.palette[i] >> 8));
      out.push_back(static_cast<std::uint8_t>(w.tree.palette[i]));
    }
    out.push_back(8);
    compress(w.lzw, w.indices.data(), count, out);
    out.push_back(0);
  }
  out.push_back(0x3B);
}

// ---------------------------------------------------------------------------

bool decodeAnimation(const char* file, Animation& a) {
  using namespace s;
  auto source = thread::own(file::win::PathWin::obtain(str::utf8ToUtf16(file)));
  const char16_t* format = nullptr;
  if (source == nullptr || !source->exists() ||
      !image::detectFormat(source->getFullPath(), format) || format == nullptr ||
      std::u16string_view(format) != image::FORMAT_GIF) {
    std::fprintf(stderr, "library_floor_gif: %s: not a GIF file\n", file);
    return false;
  }
  auto codec = thread::own(image::createCodec(format));
  if (codec == nullptr) return false;
  codec->loadFromFile(*source);
  auto set = thread::own(codec->decode(0));
  if (set == nullptr || !set->isAnimated() || set->getCount() < 2) {
    std::fprintf(stderr, "library_floor_gif: %s: not an animation\n", file);
    return false;
  }
  image::win::BufferedImageSet* coalesced = set->coalesce();
  if (coalesced != nullptr) set.reset(coalesced);
  a.width = set->get(0)->getWidth();
  a.height = set->get(0)->getHeight();
  a.loopCount = set->getLoopCount();
  for (std::int32_t e = 0; e < set->getCount(); ++e) {
    image::win::BufferedImage* frame = set->get(e);
    if (frame->getWidth() != a.width || frame->getHeight() != a.height ||
        frame->anyTransparentPixel()) {
      std::fprintf(stderr, "library_floor_gif: %s: only animations of opaque frames\n", file);
      return false;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(a.width) * a.height * 4);
    for (std::int32_t y = 0; y < a.height; ++y) {
      std::memcpy(&pixels[static_cast<std::size_t>(y) * a.width * 4], frame->getRow(y),
                  static_cast<std::size_t>(a.width) * 4);
    }
    a.frames.push_back(std::move(pixels));
    a.delays.push_back(set->getDelay(e));
    a.disposals.push_back(set->getDisposal(e));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: library_floor_gif FILE N OUTDIR\n");
    return 2;
  }
  char* end = nullptr;
  const long count = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || count < 1 || count > 1000) {
    std::fprintf(stderr, "library_floor_gif: N must be a whole number from 1 to 1000\n");
    return 2;
  }
  const std::string folder = argv[3];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "library_floor_gif: cannot create %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return 1;
  }
  makeSpread();

  const Clock::time_point decodeStart = Clock::now();
  Animation animation;
  if (!decodeAnimation(argv[1], animation)) return 1;
  const double decodeSeconds = secondsSince(decodeStart);

  auto work = std::make_unique<Work>();
  const Clock::time_point encodeStart = Clock::now();
  std::int64_t totalBytes = 0;
  int failed = 0;
  for (long j = 0; j < count; ++j) {
    encodeCopy(animation, *work);
    char name[32];
    std::snprintf(name, sizeof name, "/copy-%04ld.gif", j + 1);
    const std::string path = folder + name;
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    const bool ok = file != nullptr &&
                    std::fwrite(work->out.data(), 1, work->out.size(), file) == work->out.size();
    if (file == nullptr || std::fclose(file) != 0 || !ok) {
      std::fprintf(stderr, "library_floor_gif: could not write %s\n", path.c_str());
      ++failed;
    } else {
      totalBytes += static_cast<std::int64_t>(work->out.size());
    }
  }
  const double encodeSeconds = secondsSince(encodeStart);
  std::printf("%s: gif, %zu entries; decode %.3f s; %ld copies %.3f s (%.3f s each), %.1f MB\n",
              argv[1], animation.frames.size(), decodeSeconds, count - failed, encodeSeconds,
              encodeSeconds / static_cast<double>(count), static_cast<double>(totalBytes) / 1e6);
  return failed == 0 ? 0 : 1;
}
