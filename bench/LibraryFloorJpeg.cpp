// The least a JPEG colour-variant run could cost with the plain library and
// nothing of the program: the file decoded once with libjpeg, then N copies
// encoded from the decoded rows with the settings the program's JPEG writer
// uses, each written to its own file. bench/compare sets tintery-cli's time
// against this as "library floor".
//
//   library_floor_jpeg FILE N OUTDIR    decode FILE once, write N copies into
//                                       OUTDIR/copy-K.jpg (OUTDIR made when
//                                       missing; existing files are never
//                                       replaced)
//
// The writer's settings, as the program's JPEG writer has them: the
// library's defaults (baseline, 4:2:0, no Huffman optimisation, JFIF
// header) at quality 75 with the baseline tables, the colour samples given
// as three channels, and after the header the source's first "Exif" APP1
// segment and its ICC profile (APP2 "ICC_PROFILE" parts 1..n, whole and for
// RGB data; dropped otherwise). Grey files are written as colour files, as
// the program reads every file into blue-green-red pixels. One line on
// standard output in encode_floor's format gives the decode time and the
// time of the N copies.

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// After <cstdio>: the library's header uses FILE and size_t.
#include <jpeglib.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int QUALITY = 75;
constexpr int EXIF_MARKER = JPEG_APP0 + 1;
constexpr int ICC_MARKER = JPEG_APP0 + 2;
constexpr std::uint8_t EXIF_HEADER[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint8_t ICC_HEADER[] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
constexpr std::size_t ICC_PART_HEADER = sizeof ICC_HEADER + 2;
// Where the profile header names its data colour space.
constexpr std::size_t COLOUR_SPACE_OFFSET = 16;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Errors {
  jpeg_error_mgr library;  // first: the library's pointer is ours
  std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

void printNothing(j_common_ptr) {}

jpeg_error_mgr* installErrors(Errors& errors) {
  jpeg_std_error(&errors.library);
  errors.library.error_exit = jumpBack;
  errors.library.output_message = printNothing;
  return &errors.library;
}

bool startsWith(const std::vector<std::uint8_t>& data, const std::uint8_t* prefix,
                std::size_t length) {
  return data.size() >= length && std::memcmp(data.data(), prefix, length) == 0;
}

// The decoded picture: rows of blue, green, red, and the segments to copy.
struct Picture {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> exif;
  std::vector<std::vector<std::uint8_t>> profile;
};

// The saved segments the writer copies: the first whole Exif APP1, and the
// ICC profile when its parts are 1..n, each once, for RGB data.
void keepSegments(const jpeg_decompress_struct& info, Picture& picture) {
  std::vector<std::vector<std::uint8_t>> parts;
  bool seen[256] = {};
  bool damaged = false;
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    if (m->data_length != m->original_length) continue;
    std::vector<std::uint8_t> data(m->data, m->data + m->data_length);
    if (m->marker == EXIF_MARKER && picture.exif.empty() &&
        startsWith(data, EXIF_HEADER, sizeof EXIF_HEADER)) {
      picture.exif = std::move(data);
    } else if (m->marker == ICC_MARKER && startsWith(data, ICC_HEADER, sizeof ICC_HEADER)) {
      if (data.size() < ICC_PART_HEADER) damaged = true;  // the whole profile is dropped
      if (damaged) continue;
      const std::uint8_t sequence = data[sizeof ICC_HEADER];
      if (!seen[sequence]) parts.push_back(std::move(data));
      seen[sequence] = true;
    }
  }
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
    return a[sizeof ICC_HEADER] < b[sizeof ICC_HEADER];
  });
  bool whole = !damaged && !parts.empty() && parts.size() <= 255;
  for (std::size_t i = 0; whole && i < parts.size(); ++i) {
    whole = parts[i][sizeof ICC_HEADER] == i + 1 &&
            parts[i][sizeof ICC_HEADER + 1] == static_cast<std::uint8_t>(parts.size());
  }
  whole = whole && parts[0].size() >= ICC_PART_HEADER + COLOUR_SPACE_OFFSET + 4 &&
          std::memcmp(&parts[0][ICC_PART_HEADER + COLOUR_SPACE_OFFSET], "RGB ", 4) == 0;
  if (whole) picture.profile = std::move(parts);
}

bool decode(const char* path, Picture& picture) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  jpeg_decompress_struct info;
  Errors errors;
  info.err = installErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_save_markers(&info, EXIF_MARKER, 0xFFFF);
  jpeg_save_markers(&info, ICC_MARKER, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  // Four-channel files come out as inverted CMYK and are scaled by their
  // fourth sample; everything else comes out as blue, green, red.
  const bool fourChannels = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = fourChannels ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  picture.width = info.output_width;
  picture.height = info.output_height;
  const std::size_t stride = std::size_t{picture.width} * 3;
  picture.pixels.resize(stride * picture.height);
  std::vector<JSAMPLE> samples(std::size_t{picture.width} * 4);
  while (info.output_scanline < info.output_height) {
    std::uint8_t* out = picture.pixels.data() + stride * info.output_scanline;
    JSAMPROW row = fourChannels ? samples.data() : out;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    if (!fourChannels) continue;
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      const JSAMPLE* in = &samples[x * 4];
      out[x * 3 + 0] = static_cast<std::uint8_t>(in[2] * in[3] / 255);
      out[x * 3 + 1] = static_cast<std::uint8_t>(in[1] * in[3] / 255);
      out[x * 3 + 2] = static_cast<std::uint8_t>(in[0] * in[3] / 255);
    }
  }
  // Segments after the scans count too.
  while (!jpeg_input_complete(&info)) {
    if (jpeg_consume_input(&info) == JPEG_SUSPENDED) break;
  }
  keepSegments(info, picture);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return picture.width > 0 && picture.height > 0;
}

// Writes one copy; the bytes written, or -1.
long encode(const Picture& picture, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) return -1;
  jpeg_compress_struct info;
  Errors errors;
  info.err = installErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return -1;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = picture.width;
  info.image_height = picture.height;
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, QUALITY, TRUE);
  jpeg_start_compress(&info, TRUE);
  if (!picture.exif.empty()) {
    jpeg_write_marker(&info, EXIF_MARKER, picture.exif.data(),
                      static_cast<unsigned>(picture.exif.size()));
  }
  for (const std::vector<std::uint8_t>& part : picture.profile)
    jpeg_write_marker(&info, ICC_MARKER, part.data(), static_cast<unsigned>(part.size()));
  const std::size_t stride = std::size_t{picture.width} * 3;
  while (info.next_scanline < info.image_height) {
    // The library only reads the rows it is given.
    auto row = const_cast<JSAMPROW>(picture.pixels.data() + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  const long bytes = std::ftell(file);
  return std::fclose(file) == 0 ? bytes : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: library_floor_jpeg FILE N OUTDIR\n");
    return 2;
  }
  char* end = nullptr;
  const long count = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || count < 1 || count > 1000) {
    std::fprintf(stderr, "library_floor_jpeg: N must be a whole number from 1 to 1000\n");
    return 2;
  }
  const std::string folder = argv[3];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "library_floor_jpeg: cannot create %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return 1;
  }

  const Clock::time_point decodeStart = Clock::now();
  Picture picture;
  if (!decode(argv[1], picture)) {
    std::fprintf(stderr, "library_floor_jpeg: %s: cannot decode\n", argv[1]);
    return 1;
  }
  const double decodeSeconds = secondsSince(decodeStart);

  const Clock::time_point encodeStart = Clock::now();
  long totalBytes = 0;
  int failed = 0;
  for (long j = 0; j < count; ++j) {
    const std::string path = folder + "/copy-" + std::to_string(j + 1) + ".jpg";
    const long bytes = encode(picture, path);
    if (bytes < 0) {
      std::fprintf(stderr, "library_floor_jpeg: could not write %s\n", path.c_str());
      ++failed;
    } else {
      totalBytes += bytes;
    }
  }
  const double encodeSeconds = secondsSince(encodeStart);
  std::printf("%s: JPEG, 1 entries; decode %.3f s; %ld copies %.3f s (%.3f s each), %.1f MB\n",
              argv[1], decodeSeconds, count - failed, encodeSeconds, encodeSeconds / count,
              static_cast<double>(totalBytes) / 1e6);
  return failed == 0 ? 0 : 1;
}
