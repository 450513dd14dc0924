// Reading and writing JPEG files through libjpeg.
//
// Every function here that calls into the library sets the error manager's
// jump point first and holds no object with a destructor while the library
// may jump back: a fatal library error lands in the function's error branch,
// which destroys the library object and ends the read or write.

#include <jerror.h>

#include <algorithm>
#include <cstring>

#include "s/image/ImageLimits.h"
#include "s/image/bmp/win/Bitmap.h"
#include "s/image/jpg/win/Jpeg.h"
#include "s/image/jpg/win/JpegStreams.h"
#include "s/image/win/BufferedImage.h"

namespace s::image::jpg::win {

namespace {

// One row of library samples into blue-green-red pixels with an opaque
// fourth byte. Four-channel
// files (CMYK, YCCK) come out of the library with Adobe's inverted samples:
// each of the first three is scaled by the fourth. One or two channels are
// grey (a second channel is ignored); three or more are red, green, blue.
void convertRow(const JSAMPLE* in, int components, std::int32_t width, std::uint8_t* out) {
  if (components == 4) {
    for (std::int32_t x = 0; x < width; ++x, in += 4, out += 4) {
      out[0] = static_cast<std::uint8_t>(in[2] * in[3] / 255);
      out[1] = static_cast<std::uint8_t>(in[1] * in[3] / 255);
      out[2] = static_cast<std::uint8_t>(in[0] * in[3] / 255);
      out[3] = 255;
    }
  } else if (components < 3) {
    for (std::int32_t x = 0; x < width; ++x, in += components, out += 4) {
      out[0] = out[1] = out[2] = in[0];
      out[3] = 255;
    }
  } else {
    for (std::int32_t x = 0; x < width; ++x, in += components, out += 4) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
}

// A progressive file may split its data into any number of scans, each a
// pass over the whole picture; real files use about ten. More than this is
// damage or a file made to keep the decoder busy.
constexpr int MAX_SCANS = 100;
// The message code our scan guard stops the library with; the library's own
// codes are far below it.
constexpr int TOO_MANY_SCANS_CODE = 0x7F00;

// Called by the library as it works through the data: ends the decoding,
// through the error manager, once the scan count passes the limit.
void guardScans(j_common_ptr common) {
  if (!common->is_decompressor) return;
  const auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->input_scan_number <= MAX_SCANS) return;
  common->err->msg_code = TOO_MANY_SCANS_CODE;
  (*common->err->error_exit)(common);
}

// Memory the library may take for the whole-picture coefficient buffers of
// progressive and multi-scan files: two bytes per sample for up to four
// full-size components, and room for everything else.
long libraryMemoryLimit(std::int64_t pixels) {
  return static_cast<long>(std::int64_t{16} * 1024 * 1024 + 8 * pixels);
}

// The sliver rule (ImageLimits.h) counts the rows the data provide. Every
// scan covers the whole picture, so when the data run out in the first scan
// they provide the rows of its complete iMCU rows (a sequential file's
// pixels, a progressive file's coarsest pass); when they run out in a
// later scan, every row has had the first scan's samples.
bool coversOnlyASliver(const jpeg_decompress_struct& info, const JpegErrors& errors) {
  const std::int64_t width = info.image_width;
  const std::int64_t height = info.image_height;
  std::int64_t rows = height;
  if (errors.dataEndScan == 1) {
    rows = std::min(height, std::int64_t{errors.dataEndRow} * info.max_v_samp_factor * DCTSIZE);
  }
  return s::image::coversOnlyASliver(width * height, rows * width);
}

// The most pixels `bytes` of sequential Huffman-coded scan data can provide.
// Such a scan spends at least two bits on every block of every component in
// it (a DC code and at least one AC code, the end-of-block code, each of one
// bit or more), so the bytes code at most 4 * bytes blocks; a block covers
// at most 64 pixels times its component's subsampling. (A lossless scan
// spends a bit or more on every sample: fewer pixels still.)
std::int64_t mostPixelsCoded(const jpeg_decompress_struct& info, std::int64_t bytes) {
  std::int64_t blockArea = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    const int h = std::max(1, component.h_samp_factor);
    const int v = std::max(1, component.v_samp_factor);
    blockArea =
        std::max(blockArea, std::int64_t{DCTSIZE2} * ((info.max_h_samp_factor + h - 1) / h) *
                                ((info.max_v_samp_factor + v - 1) / v));
  }
  return bytes * 4 * blockArea;
}

const char* describeFatal(int code, bool pastHeader) {
  switch (code) {
    case TOO_MANY_SCANS_CODE:
      return "damaged image data (too many scans)";
    case JERR_INPUT_EMPTY:
      return "empty file";
    case JERR_OUT_OF_MEMORY:
      return "not enough memory";
    case JERR_NO_SOI:
      return "not a JPEG file";
    default:
      return pastHeader ? "damaged image data" : "damaged or unsupported header";
  }
}

}  // namespace

void Jpeg::keepSegments(const void* decompressInfo) {
  const auto* info = static_cast<const jpeg_decompress_struct*>(decompressInfo);
  for (jpeg_saved_marker_ptr marker = info->marker_list; marker != nullptr; marker = marker->next) {
    // Only whole segments: the library keeps at most the requested length.
    if (marker->data_length != marker->original_length) continue;
    segments_.collect(marker->marker, marker->data, marker->data_length);
  }
  segments_.finishCollecting();
}

void Jpeg::writeSegments(void* compressInfo) const {
  auto* info = static_cast<jpeg_compress_struct*>(compressInfo);
  const std::vector<std::uint8_t>& exif = segments_.exif();
  if (!exif.empty()) {
    jpeg_write_marker(info, MarkerSegments::EXIF_MARKER, exif.data(),
                      static_cast<unsigned>(exif.size()));
  }
  for (const std::vector<std::uint8_t>& part : segments_.profileParts()) {
    jpeg_write_marker(info, MarkerSegments::ICC_MARKER, part.data(),
                      static_cast<unsigned>(part.size()));
  }
}

bool Jpeg::read(io::IInputStream& stream) {
  clear();
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = installErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    // A fatal error leaves nothing usable: the picture is dropped.
    clear();
    noteProblem(describeFatal(errors.fatalCode, errors.pastHeader));
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_progress_mgr progress{};
  progress.progress_monitor = guardScans;
  info.progress = &progress;
  useInputStream(&info, stream);
  jpeg_save_markers(&info, MarkerSegments::EXIF_MARKER, 0xFFFF);
  jpeg_save_markers(&info, MarkerSegments::ICC_MARKER, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  errors.pastHeader = true;
  // Refused before the library or the program allocates for the picture.
  if (!isAcceptableSize(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    noteProblem(TOO_LARGE_PROBLEM);
    return false;
  }
  const std::int64_t pixels = static_cast<std::int64_t>(info.image_width) * info.image_height;
  info.mem->max_memory_to_use = libraryMemoryLimit(pixels);
  // A sequential Huffman-coded file too short to code more than a sliver of
  // its picture is refused before anything is decoded or allocated.
  if (!info.progressive_mode && !info.arith_code) {
    const std::int64_t bytes = bytesLeftToRead(&info);
    if (bytes >= 0 && s::image::coversOnlyASliver(pixels, mostPixelsCoded(info, bytes))) {
      jpeg_destroy_decompress(&info);
      noteProblem(SLIVER_PROBLEM);
      return false;
    }
  }
  // Colour files come out of the library in the store's own layout (blue,
  // green, red, and 255 in the fourth byte), straight into its rows.
  const bool direct = info.out_color_space == JCS_RGB;
  if (direct) info.out_color_space = JCS_EXT_BGRA;

  // Files of several scans are read whole here, before the picture is
  // allocated; a single scan is read row by row below.
  jpeg_start_decompress(&info);
  if (coversOnlyASliver(info, errors)) {
    jpeg_destroy_decompress(&info);
    noteProblem(SLIVER_PROBLEM);
    return false;
  }
  const std::int32_t width = static_cast<std::int32_t>(info.output_width);
  const std::int32_t height = static_cast<std::int32_t>(info.output_height);
  const int components = info.output_components;
  if (components < 1 || !allocate(width, height)) {
    jpeg_destroy_decompress(&info);
    clear();
    noteProblem(components < 1 ? "unsupported colour space" : "not enough memory");
    return false;
  }
  JSAMPARRAY samples = direct ? nullptr
                              : (*info.mem->alloc_sarray)(
                                    reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                    static_cast<JDIMENSION>(std::max(3, components) * width), 1);
  while (info.output_scanline < info.output_height) {
    const auto y = static_cast<std::int32_t>(info.output_scanline);
    JSAMPROW row = getRow(y);
    if (jpeg_read_scanlines(&info, direct ? &row : samples, 1) != 1) break;
    if (!direct) convertRow(samples[0], components, width, row);
    // Data that ran out within a sliver of a large picture end the work.
    if (errors.dataEndScan != 0 && coversOnlyASliver(info, errors)) break;
  }
  if (coversOnlyASliver(info, errors)) {
    jpeg_destroy_decompress(&info);
    clear();
    noteProblem(SLIVER_PROBLEM);
    return false;
  }
  // Segments may also stand between the scans or after the last one. The
  // library saves them as it reads on to the end-of-image marker, and
  // forgets them all once the decompression is finished: they are taken
  // when every marker has been read.
  while (info.output_scanline == info.output_height && !jpeg_input_complete(&info)) {
    if (jpeg_consume_input(&info) == JPEG_SUSPENDED) break;
  }
  keepSegments(&info);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (errors.truncated) {
    noteProblem("truncated image data");
  } else if (errors.damaged) {
    noteProblem("damaged image data");
  }
  return true;
}

bool Jpeg::write(io::IOutputStream& stream) {
  return compress(stream, nullptr, nullptr, getWidth(), getHeight(), quality_);
}

bool Jpeg::writeLike(IBufferedImage* imageInterface, io::IOutputStream& stream,
                     std::int32_t quality) const {
  auto* image = static_cast<image::win::BufferedImage*>(imageInterface);
  if (image == nullptr) return false;
  if (image->hasFilters()) image = static_cast<image::win::BufferedImage*>(image->getFiltered());
  if (image == nullptr || image->getPixels() == nullptr || image->hasAlpha()) return false;
  return compress(stream, image, nullptr, image->getWidth(), image->getHeight(),
                  std::clamp(quality, 0, 100));
}

bool Jpeg::writeRows(std::int32_t width, std::int32_t height, const RowFiller& fill,
                     io::IOutputStream& stream, std::int32_t quality) const {
  if (!fill) return false;
  return compress(stream, nullptr, &fill, width, height, std::clamp(quality, 0, 100));
}

bool Jpeg::compress(io::IOutputStream& stream, image::win::BufferedImage* picture,
                    const RowFiller* fill, std::int32_t width, std::int32_t height,
                    std::int32_t quality) const {
  if (width <= 0 || height <= 0) return false;
  jpeg_compress_struct info;
  JpegErrors errors;
  info.err = installErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  useOutputStream(&info, stream);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  // The library reads the blue-green-red rows as they are, four bytes per
  // pixel (the store's, a picture's or a strip's) with the fourth skipped.
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  writeSegments(&info);
  if (fill != nullptr) {
    // The strip belongs to the library object and goes with it.
    JSAMPARRAY strip = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                 static_cast<JDIMENSION>(width) * 4, STRIP_ROWS);
    for (std::int32_t y = 0; y < height; y += STRIP_ROWS) {
      const std::int32_t count = std::min(STRIP_ROWS, height - y);
      (*fill)(y, count, strip);
      // The stream never suspends the library: it takes every row at once.
      for (JDIMENSION done = 0; done < static_cast<JDIMENSION>(count);) {
        const JDIMENSION taken =
            jpeg_write_scanlines(&info, strip + done, static_cast<JDIMENSION>(count) - done);
        if (taken == 0) {
          jpeg_destroy_compress(&info);
          return false;
        }
        done += taken;
      }
    }
  } else {
    for (std::int32_t y = 0; y < height; ++y) {
      JSAMPROW row = picture != nullptr ? picture->getRow(y) : store_->getRow(y);
      jpeg_write_scanlines(&info, &row, 1);
    }
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace s::image::jpg::win
