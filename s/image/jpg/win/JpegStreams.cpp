/*
 * Connects libjpeg to the program's streams and error reporting. installErrors swaps the library's
 * message hooks, so that fatal errors jump back to the codec's setjmp point with their message
 * code. Warnings set the truncated, damaged and data-end fields, which the codec reads afterwards.
 * useInputStream and useOutputStream attach managers that pass bytes through a buffer of
 * STREAM_BUFFER_SIZE between the library and an IInputStream or IOutputStream. The stream managers
 * allocate from the library object's pools, so they are attached after it is created.
 */
#include "s/image/jpg/win/JpegStreams.h"

#include <jerror.h>

#include <algorithm>

#include "s/io/IInputStream.h"
#include "s/io/IOutputStream.h"
#include "s/io/WriteAll.h"

namespace s::image::jpg::win {

namespace {

// Relies on `library` being the first member of JpegErrors, so the error manager pointer handed to
// the library converts back to the whole record.
JpegErrors& errorsOf(j_common_ptr info) {
  return *reinterpret_cast<JpegErrors*>(info->err);
}

[[noreturn]] void returnToCodec(j_common_ptr info) {
  JpegErrors& errors = errorsOf(info);
  // The code is saved before the jump for describeFatal to pick the message; error_exit must not
  // return to the library, and longjmp never does.
  errors.fatalCode = errors.library.msg_code;
  std::longjmp(errors.jump, 1);
}

// Warnings (level -1) are remembered for the codec's problem report; trace
// messages (levels 0 and up) are dropped. Nothing reaches standard error.
void noteMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  JpegErrors& errors = errorsOf(info);
  ++errors.library.num_warnings;
  const int code = errors.library.msg_code;
  if (code == JWRN_JPEG_EOF) {
    errors.truncated = true;
  } else if (errors.pastHeader) {
    errors.damaged = true;
  }
  // Only the first data-end warning after the header of a decompression is recorded: dataEndScan
  // and dataEndRow then mark how far the picture's data reached, for the sliver rule.
  if (!errors.pastHeader || errors.dataEndScan != 0 || !info->is_decompressor) return;
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  // The entropy decoder meets the marker it saved as unread where it needed
  // more data.
  if (code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && decompress->unread_marker == JPEG_EOI)) {
    errors.dataEndScan = decompress->input_scan_number;
    errors.dataEndRow = decompress->input_iMCU_row;
  }
}

void printNothing(j_common_ptr) {}

// One read of up to `count` bytes; 0 at the end of the data or on an error.
std::size_t readSome(io::IInputStream& stream, JOCTET* buffer, std::size_t count) {
  std::size_t got = 0;
  // A stream claiming more bytes than asked is treated like the end of the data.
  if (!stream.read(buffer, count, &got) || got > count) return 0;
  return got;
}

struct StreamSource {
  jpeg_source_mgr library;  // first: the library's pointer is ours
  io::IInputStream* stream;
  JOCTET* buffer;
  // True until the first buffer is filled: running out then is an empty file and fatal, while
  // running out later is only a truncation warning.
  bool startOfFile;
};

StreamSource& sourceOf(j_decompress_ptr info) {
  return *reinterpret_cast<StreamSource*>(info->src);
}

void initSource(j_decompress_ptr info) {
  sourceOf(info).startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr info) {
  StreamSource& source = sourceOf(info);
  std::size_t count = readSome(*source.stream, source.buffer, STREAM_BUFFER_SIZE);
  if (count == 0) {
    if (source.startOfFile) ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    // An end-of-image marker ends the picture where the data ends.
    source.buffer[0] = 0xFF;
    source.buffer[1] = JPEG_EOI;
    count = 2;
  }
  source.library.next_input_byte = source.buffer;
  source.library.bytes_in_buffer = count;
  source.startOfFile = false;
  return TRUE;
}

void skipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *info->src;
  // Skips whole buffers and refills until the rest falls within one: with 100 bytes buffered,
  // skipping 250 drops those 100 and then 150 bytes of the next fill.
  while (count > static_cast<long>(source.bytes_in_buffer)) {
    count -= static_cast<long>(source.bytes_in_buffer);
    fillInputBuffer(info);
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void termSource(j_decompress_ptr) {}

struct StreamDestination {
  jpeg_destination_mgr library;  // first: the library's pointer is ours
  io::IOutputStream* stream;
  JOCTET* buffer;
};

StreamDestination& destinationOf(j_compress_ptr info) {
  return *reinterpret_cast<StreamDestination*>(info->dest);
}

void initDestination(j_compress_ptr info) {
  StreamDestination& destination = destinationOf(info);
  // Allocated in the image pool at each start of compression, so it goes when the library releases
  // that pool.
  destination.buffer = static_cast<JOCTET*>((*info->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, STREAM_BUFFER_SIZE));
  destination.library.next_output_byte = destination.buffer;
  destination.library.free_in_buffer = STREAM_BUFFER_SIZE;
}

boolean emptyOutputBuffer(j_compress_ptr info) {
  StreamDestination& destination = destinationOf(info);
  // The library calls this only with the buffer full, so all of it is written; a refused write
  // ends the compression through the error manager.
  if (!io::writeAll(*destination.stream, destination.buffer, STREAM_BUFFER_SIZE)) {
    ERREXIT(info, JERR_FILE_WRITE);
  }
  destination.library.next_output_byte = destination.buffer;
  destination.library.free_in_buffer = STREAM_BUFFER_SIZE;
  return TRUE;
}

void termDestination(j_compress_ptr info) {
  StreamDestination& destination = destinationOf(info);
  // Only the used part is written: with 100 bytes free, STREAM_BUFFER_SIZE - 100 bytes go out.
  const std::size_t count = STREAM_BUFFER_SIZE - destination.library.free_in_buffer;
  if (count > 0 && !io::writeAll(*destination.stream, destination.buffer, count)) {
    ERREXIT(info, JERR_FILE_WRITE);
  }
}

}  // namespace

jpeg_error_mgr* installErrors(JpegErrors& errors) {
  // The library's defaults come first, then these hooks; the flags are reset so the record can
  // serve a new read or write.
  jpeg_std_error(&errors.library);
  errors.library.error_exit = returnToCodec;
  errors.library.emit_message = noteMessage;
  errors.library.output_message = printNothing;
  errors.pastHeader = false;
  errors.truncated = false;
  errors.damaged = false;
  errors.fatalCode = 0;
  errors.dataEndScan = 0;
  errors.dataEndRow = 0;
  return &errors.library;
}

std::int64_t bytesLeftToRead(j_decompress_ptr info) {
  StreamSource& source = sourceOf(info);
  const auto buffered = static_cast<std::int64_t>(source.library.bytes_in_buffer);
  io::IInputStream& stream = *source.stream;
  const std::int64_t position = stream.getPosition();
  // -1 when the position is unknown or the end cannot be reached; the codec then skips its size
  // check.
  if (position < 0 || !stream.seekToEnd()) return -1;
  const std::int64_t end = stream.getPosition();
  // A stream that cannot go back holds nothing more for the library.
  if (!stream.seekTo(position)) return buffered;
  // Buffered bytes plus the stream's rest: position 1000, end 5000 and 300 buffered give 4300.
  return buffered + std::max<std::int64_t>(0, end - position);
}

void useInputStream(j_decompress_ptr info, io::IInputStream& stream) {
  // The manager and its buffer live as long as the library object.
  if (info->src == nullptr) {
    auto* source = static_cast<StreamSource*>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(StreamSource)));
    source->buffer = static_cast<JOCTET*>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, STREAM_BUFFER_SIZE));
    info->src = &source->library;
  }
  StreamSource& source = sourceOf(info);
  source.library.init_source = initSource;
  source.library.fill_input_buffer = fillInputBuffer;
  source.library.skip_input_data = skipInputData;
  source.library.resync_to_restart = jpeg_resync_to_restart;
  source.library.term_source = termSource;
  // An empty buffer makes the library call fillInputBuffer for its first bytes.
  source.library.bytes_in_buffer = 0;
  source.library.next_input_byte = nullptr;
  source.stream = &stream;
  source.startOfFile = true;
}

void useOutputStream(j_compress_ptr info, io::IOutputStream& stream) {
  if (info->dest == nullptr) {
    info->dest = static_cast<jpeg_destination_mgr*>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(StreamDestination)));
  }
  StreamDestination& destination = destinationOf(info);
  destination.library.init_destination = initDestination;
  destination.library.empty_output_buffer = emptyOutputBuffer;
  destination.library.term_destination = termDestination;
  destination.stream = &stream;
  destination.buffer = nullptr;
}

}  // namespace s::image::jpg::win
