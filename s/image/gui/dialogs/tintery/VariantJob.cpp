#include "s/image/gui/dialogs/tintery/VariantJob.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "s/base/ClassTag.h"
#include "s/file/win/FileOutputStream.h"
#include "s/file/win/NativeFiles.h"
#include "s/file/win/PathWin.h"
#include "s/image/FormatDetection.h"
#include "s/image/IEncodedImage.h"
#include "s/image/ImageLimits.h"
#include "s/image/bmp/win/Bitmap.h"
#include "s/image/filters/colors/Hsv.h"
#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "s/image/gui/dialogs/tintery/HeldEvents.h"
#include "s/image/gui/dialogs/tintery/MemoryBudget.h"
#include "s/image/gui/dialogs/tintery/VariantFolder.h"
#include "s/image/gui/dialogs/tintery/VariantWorkers.h"
#include "s/image/jpg/win/Jpeg.h"
#include "s/image/png/win/Png.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/io/IOutputStream.h"
#include "s/str/Utf.h"

namespace s::image::gui::dialogs::tintery {

namespace {

using file::win::PathWin;
using image::win::BufferedImage;
using image::win::BufferedImageSet;

constexpr std::u16string_view SUPPORTED_EXTENSIONS[] = {u".bmp",  u".gif", u".jpg",
                                                        u".jpeg", u".png", u".ico"};

bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (base::foldAsciiUpper(a[i]) != base::foldAsciiUpper(b[i])) return false;
  }
  return true;
}

std::int32_t saturate(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// The colour rule of variant j of the setting; empty when its filter cannot
// be had.
std::optional<filters::colors::HsvShifter> shifterFor(const HSVSetting& setting, std::int32_t j) {
  thread::Owned<filters::colors::Hsv> filter = thread::own(makeShiftFilter(setting, j));
  if (filter == nullptr) return std::nullopt;
  return filters::colors::HsvShifter(filter->hueShift, filter->saturationShift, filter->valueShift);
}

// Writes variant j's pictures of `set` into `shifted`, a set of the same
// shape that a worker keeps for the whole file: the first call makes its
// pictures, later calls reuse their memory. Each picture is the colour
// filter's output with its transparency flag saying whether any of its
// pixels is not opaque, as a picture carrying the filter would hand it to an
// encoder; the filter never changes alpha, so `transparent` (per entry,
// measured once on the source) says it. False when a filter or a picture
// could not be had.
//
// `prepared`: the set is one opaque picture holding the colour rule's
// prepared terms (see HsvShifter::prepare), which give the same pixels.
bool shiftInto(const BufferedImageSet& set, const std::vector<char>& transparent, bool prepared,
               const HSVSetting& setting, std::int32_t j,
               thread::Owned<BufferedImageSet>& shifted) {
  if (shifted == nullptr) {
    shifted = thread::own(BufferedImageSet::obtain());
    if (shifted == nullptr) return false;
    shifted->setAnimation(set.isAnimated(), set.getLoopCount());
  }
  const bool fresh = shifted->getCount() == 0;
  if (prepared) {
    const std::optional<filters::colors::HsvShifter> shifter = shifterFor(setting, j);
    BufferedImage* source = set.get(0);
    if (!shifter || source == nullptr) return false;
    const std::int32_t width = source->getWidth();
    const std::int32_t height = source->getHeight();
    BufferedImage* target = fresh ? BufferedImage::create(width, height) : shifted->get(0);
    if (target == nullptr) return false;
    for (std::int32_t y = 0; y < height; ++y)
      shifter->runPrepared(source->getRow(y), target->getRow(y), width);
    target->setHasAlpha(false);
    if (fresh) shifted->add(target, set.getBitsPerPixel(0), set.getDelay(0), set.getDisposal(0));
    return true;
  }
  for (std::int32_t e = 0; e < set.getCount(); ++e) {
    thread::Owned<filters::colors::Hsv> filter = thread::own(makeShiftFilter(setting, j));
    if (filter == nullptr) return false;
    BufferedImage* target = fresh ? nullptr : shifted->get(e);
    auto* result = static_cast<BufferedImage*>(filter->apply(set.get(e), target));
    if (result == nullptr) return false;
    result->setHasAlpha(transparent[static_cast<std::size_t>(e)] != 0);
    if (fresh) shifted->add(result, set.getBitsPerPixel(e), set.getDelay(e), set.getDisposal(e));
  }
  return true;
}

// Encodes the shifted pictures in the format of `codec` and writes them to
// `stream`. An opaque JPEG variant is compressed straight from the shifted
// rows: a store of its own would cost every worker another copy of the
// picture, and the bytes are the same either way.
void encodeAndWrite(IEncodedImage& codec, BufferedImageSet& pictures, io::IOutputStream& stream,
                    std::int32_t jpegQuality, bool& encoded, bool& written) {
  if (std::u16string_view(codec.getExtension()) == u".jpg" && pictures.getCount() == 1 &&
      !pictures.get(0)->hasAlpha()) {
    encoded = true;
    written =
        static_cast<const jpg::win::Jpeg&>(codec).writeLike(pictures.get(0), stream, jpegQuality);
    return;
  }
  // A BMP variant of an opaque picture goes out row by row the same way.
  if (std::u16string_view(codec.getExtension()) == u".bmp" && pictures.getCount() == 1 &&
      static_cast<bmp::win::Bitmap&>(codec).canWriteDirectly(pictures.get(0))) {
    encoded = true;
    written = static_cast<bmp::win::Bitmap&>(codec).writeLike(pictures.get(0), stream);
    return;
  }
  // A PNG variant likewise is filtered and compressed from the shifted rows.
  if (std::u16string_view(codec.getExtension()) == u".png" && pictures.getCount() == 1) {
    encoded = true;
    written = static_cast<const png::win::Png&>(codec).writeLike(pictures.get(0), stream);
    return;
  }
  thread::Owned<IEncodedImage> variant = thread::own(codec.encodeSetLike(&pictures));
  encoded = variant != nullptr;
  written = encoded && variant->write(stream);
}

// Passes bytes on to a variant's file until the run is cancelled, then
// refuses them: the encoder stops at its next write, within moments even on
// a large picture, and the unfinished variant is dropped unnamed.
class CancellableStream final : public io::IOutputStream {
 public:
  CancellableStream(io::IOutputStream& target, const std::atomic<bool>& cancelled)
      : target_(target), cancelled_(cancelled) {}

  base::ClassTag getClassTag() const override { return target_.getClassTag(); }
  base::IObject* newInstance() const override { return nullptr; }
  bool write(const void* bytes, std::size_t count, std::size_t* written) override {
    if (cancelled_.load(std::memory_order_relaxed)) {
      if (written != nullptr) *written = 0;
      return false;
    }
    return target_.write(bytes, count, written);
  }
  bool flush() override { return target_.flush(); }
  bool seekToEnd() override { return target_.seekToEnd(); }
  bool seekTo(std::int64_t position) override { return target_.seekTo(position); }
  std::int64_t getPosition() const override { return target_.getPosition(); }
  bool isOpen() const override { return target_.isOpen(); }
  bool close() override { return target_.close(); }
  void recycle() override {}

 private:
  io::IOutputStream& target_;
  const std::atomic<bool>& cancelled_;
};

// Bytes a worker needs for one variant of `set`: its shifted copy, and as
// much again for what the encoders keep while they work (rows, palettes,
// compressed data).
std::int64_t workingBytesOf(const BufferedImageSet& set) {
  std::int64_t pixels = 0;
  for (std::int32_t e = 0; e < set.getCount(); ++e)
    pixels += std::int64_t{set.get(e)->getWidth()} * set.get(e)->getHeight();
  return pixels * 4 * 2;
}

bool isDiskFull(int error) {
  return error == ENOSPC || error == EDQUOT;
}

}  // namespace

std::string systemReason(int error) {
  if (error == 0) return {};
  std::string text = std::strerror(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
      (text.size() < 2 || text[1] < 'A' || text[1] > 'Z')) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string_view describe(SkipReason reason) {
  switch (reason) {
    case SkipReason::NotFound:
      return "not found";
    case SkipReason::Unreadable:
      return "cannot read the file";
    case SkipReason::Folder:
      return "is a folder";
    case SkipReason::UnsupportedExtension:
      return "unsupported extension (use .bmp .gif .jpg .jpeg .png .ico)";
    case SkipReason::NotRecognised:
      return "not a recognised image";
    case SkipReason::Tiff:
      return "TIFF is not supported";
    case SkipReason::NoCodec:
      return "no reader for this format";
    case SkipReason::Damaged:
      return "damaged";
    case SkipReason::TooLarge:
      return TOO_LARGE_PROBLEM;
    case SkipReason::NoVariants:
      return "no variants to write";
    case SkipReason::FolderNotCreated:
      return "cannot create the variant folder";
    case SkipReason::TooSparse:
      return SLIVER_PROBLEM;
    case SkipReason::NotEnoughMemory:
      return "not enough memory for a picture of this size";
  }
  return "skipped";
}

std::string_view describe(VariantFailure failure) {
  switch (failure) {
    case VariantFailure::CannotOpen:
      return "cannot create the file";
    case VariantFailure::CannotEncode:
      return "cannot encode the picture";
    case VariantFailure::CannotWrite:
      return "cannot write the file";
    case VariantFailure::AlreadyExists:
      return "a file of that name already exists";
  }
  return "not written";
}

bool hasSupportedExtension(const file::IPath& path) {
  const std::u16string_view extension = path.getExtension();
  return std::any_of(std::begin(SUPPORTED_EXTENSIONS), std::end(SUPPORTED_EXTENSIONS),
                     [extension](std::u16string_view supported) {
                       return equalsIgnoringAsciiCase(extension, supported);
                     });
}

VariantJob::VariantJob(const HSVSetting& setting, IVariantJobListener& listener)
    : setting_(setting), listener_(listener), workers_(std::make_unique<VariantWorkers>(1)) {}

VariantJob::~VariantJob() = default;

void VariantJob::setWorkerCount(std::int32_t count) {
  if (count < 1) count = VariantWorkers::coreCount();
  if (count != workers_->getCount()) workers_ = std::make_unique<VariantWorkers>(count);
}

std::int32_t VariantJob::getWorkerCount() const {
  return workers_->getCount();
}

struct VariantJob::LoadedFile {
  std::u16string entry;
  // Set when the file gives no variants; `detail` adds the codec's words.
  std::optional<SkipReason> skipped;
  std::string detail;
  thread::Owned<PathWin> source;
  thread::Owned<IEncodedImage> codec;
  thread::Owned<BufferedImageSet> set;
  // Per picture: whether the source has pixels that are not opaque. The
  // filter never changes alpha, so this holds for every variant.
  std::vector<char> transparent;
  // Whether the variants go to the JPEG encoder in strips (one opaque JPEG
  // picture), and whether the one opaque picture holds the colour rule's
  // prepared terms instead of its colours (see HsvShifter::prepare).
  bool jpegStrips = false;
  bool prepared = false;
  // A file read only in part: the codec's words.
  std::string warning;
};

// A file whose variants have been handed to the workers: the decoded
// pictures and the folder they read and write, and what the main thread
// needs to report the variants in order as they finish. The workers touch
// only `shifted`, `diskFull` and, under `lock`, `outcomes`, `finished` and
// `pending`.
struct VariantJob::FileRun {
  explicit FileRun(IVariantJobListener& listener) : events(listener) {}

  LoadedFile file;
  VariantFolder folder;
  // The file's own events: passed on while it is the oldest under way, held
  // before.
  HeldEvents events;
  std::int32_t count = 0;
  std::int32_t handedOver = 0;
  // Set while its variants are still being handed over.
  bool handing = true;
  // Whether the next file may be loaded while this one's variants are
  // written, and whether its variants may start before they are all done.
  bool overlap = false;
  bool pipeline = false;
  // The memory it takes while under way.
  std::int64_t footprint = 0;
  // Each worker's shifted pictures, kept for the whole file.
  std::vector<thread::Owned<BufferedImageSet>> shifted;
  std::vector<VariantOutcome> outcomes;
  std::vector<char> finished;
  // Variants handed over and not finished yet.
  std::int32_t pending = 0;
  std::mutex lock;
  std::condition_variable changed;
  // Set by the first variant that finds the disk full: the file stops there.
  std::atomic<bool> diskFull{false};
  std::int32_t reported = 0;
  std::int32_t written = 0;
  std::int32_t failed = 0;
  bool diskFullReported = false;
};

void VariantJob::run(const std::vector<std::u16string>& queue) {
  listener_.onStatus(PROCESS_STATUS_START, 0, 0, {});
  const std::int32_t fileCount = static_cast<std::int32_t>(
      std::min<std::size_t>(queue.size(), std::numeric_limits<std::int32_t>::max()));
  LoadedFile file;
  if (fileCount > 0 && !isCancelled()) file = load(queue[0]);
  for (std::int32_t i = 0; i < fileCount && !isCancelled(); ++i) {
    // What the file's run allows, read now: finishing it lets the run go.
    const FileRun* current = startFile(file, i, fileCount);
    const bool overlap = current == nullptr || current->overlap;
    const bool pipeline = current == nullptr || current->pipeline;
    // With one worker every variant is written by now. The file's pictures
    // are let go before the next file is loaded.
    if (!overlap) finishUnderWay();
    // Otherwise the next file is read while the workers write the variants.
    LoadedFile next;
    if (i + 1 < fileCount && !isCancelled()) next = load(queue[i + 1]);
    // A file whose variants may not run beside the next one's ends first;
    // otherwise only the files already done end now, and the next file's
    // variants join those still being written.
    if (!pipeline) {
      finishUnderWay();
    } else {
      finishReady();
    }
    file = std::move(next);
  }
  finishUnderWay();
  listener_.onStatus(PROCESS_STATUS_END, 0, 0, {});
}

VariantJob::LoadedFile VariantJob::load(std::u16string_view entry) const {
  LoadedFile file;
  file.entry = entry;
  auto skip = [&](SkipReason reason, std::string_view detail = {}) {
    file.skipped = reason;
    file.detail = detail;
    file.codec.reset();
    file.set.reset();
    return std::move(file);
  };

  file.source = thread::own(PathWin::obtain(entry));
  const PathWin* source = file.source.get();
  if (source == nullptr || source->getNativePath().empty()) return skip(SkipReason::NotFound);
  // The system's own answer, so that a file behind a folder we may not
  // enter is not "not found", and one we may not read is not "not an image".
  struct stat info;
  if (::stat(source->getNativePath().c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return skip(SkipReason::NotFound);
    return skip(SkipReason::Unreadable, systemReason(errno));
  }
  if (S_ISDIR(info.st_mode)) return skip(SkipReason::Folder);
  if (!hasSupportedExtension(*source)) return skip(SkipReason::UnsupportedExtension);
  if (setting_.shifts.isEmpty()) return skip(SkipReason::NoVariants);
  if (::access(source->getNativePath().c_str(), R_OK) != 0) {
    return skip(SkipReason::Unreadable, systemReason(errno));
  }

  // The content decides the format, whatever the extension says. The file
  // is read and decoded before its folder is made, so that a file that is
  // not a usable picture leaves no empty folder behind.
  const char16_t* format = nullptr;
  if (!detectFormat(source->getFullPath(), format) || format == nullptr) {
    return skip(SkipReason::NotRecognised);
  }
  if (std::u16string_view(format) == FORMAT_TIFF) return skip(SkipReason::Tiff);
  file.codec = thread::own(createCodec(format));
  if (file.codec == nullptr) return skip(SkipReason::NoCodec, str::utf16ToUtf8(format));
  // A failed load still leaves whatever part of the file could be read.
  file.codec->loadFromFile(*file.source);
  // The codec's picture is not needed again: it may hand its memory over.
  file.set = thread::own(file.codec->takeDecoded(0));
  if (file.set != nullptr && file.set->isAnimated()) {
    // Full frames, so that each frame is shifted as it is shown.
    BufferedImageSet* coalesced = file.set->coalesce();
    if (coalesced != nullptr) file.set.reset(coalesced);
  }
  const std::string_view problem = file.codec->getProblem();
  if (file.set == nullptr || file.set->getCount() == 0) {
    if (problem == TOO_LARGE_PROBLEM) return skip(SkipReason::TooLarge);
    if (problem == SLIVER_PROBLEM) return skip(SkipReason::TooSparse);
    return skip(SkipReason::Damaged, problem.empty() ? "nothing could be decoded" : problem);
  }
  file.warning = problem;
  // A JPEG file holds no transparency; other pictures are looked at.
  const bool opaqueFormat = std::u16string_view(format) == FORMAT_JPG;
  file.transparent.resize(static_cast<std::size_t>(file.set->getCount()));
  for (std::int32_t e = 0; e < file.set->getCount(); ++e) {
    file.transparent[static_cast<std::size_t>(e)] =
        !opaqueFormat && file.set->get(e)->anyTransparentPixel() ? 1 : 0;
  }
  // One opaque JPEG picture is encoded in strips, shifted as the encoder
  // asks for them. For one opaque picture with several variants, and the
  // vector unit for it, the part of the colour rule that no shift changes is
  // done once here, over the picture itself: its colours are needed no more.
  const bool oneOpaquePicture = file.set->getCount() == 1 && !file.set->isAnimated() &&
                                file.transparent[0] == 0 &&
                                file.set->get(0)->getPixels() != nullptr;
  file.jpegStrips = opaqueFormat && oneOpaquePicture;
  if (oneOpaquePicture && setting_.shifts.getLength() > 1 &&
      filters::colors::HsvShifter::hasPreparedKernels()) {
    BufferedImage* picture = file.set->get(0);
    for (std::int32_t y = 0; y < picture->getHeight(); ++y)
      filters::colors::HsvShifter::prepare(picture->getRow(y), picture->getRow(y),
                                           picture->getWidth());
    file.prepared = true;
  }
  return file;
}

file::IFileOutputStream* VariantJob::openOutput(int folder, const std::string& name,
                                                const file::IPath& /*variant*/) {
  file::win::FileOutputStream* stream = file::win::FileOutputStream::obtain();
  if (stream != nullptr) stream->openNewIn(folder, name);
  return stream;
}

void VariantJob::sendUpdate(IVariantJobListener& events, std::int32_t fileCount, std::int32_t index,
                            std::int32_t j, std::u16string_view name) {
  const std::int64_t m = setting_.shifts.getLength();
  events.onStatus(PROCESS_STATUS_UPDATE, saturate(fileCount * m), saturate(index * m + j), name);
}

std::int32_t VariantJob::workersFor(const BufferedImageSet& set, bool& overlap, bool& pipeline,
                                    std::int64_t& footprint) const {
  const std::int64_t perWorker = workingBytesOf(set);
  const std::int32_t workers = workers_->getCount();
  // Copies that are small together need no look at the machine, which costs
  // a few file reads per file: a batch of thousands of icons never asks.
  // The file joins those under way when they, it and the next file loading
  // beside them (taken to be as large again) fit together.
  constexpr std::int64_t ALWAYS_FITS = 64LL << 20;
  const std::int64_t oneFile = perWorker * (workers + 1);
  footprint = oneFile;
  const std::int64_t together = underWayBytes_ + 2 * oneFile;
  if (memoryBudget_ <= 0 && together <= ALWAYS_FITS) {
    overlap = workers > 1;
    pipeline = overlap;
    return workers;
  }
  const std::int64_t budget = memoryBudget_ > 0 ? memoryBudget_ : availableMemory();
  // Loading the next file beside the workers may take as much again; only
  // when the picture is small against what is free.
  overlap = workers > 1 && (budget < 0 || oneFile <= budget);
  pipeline = overlap && budget >= 0 && together <= budget;
  if (budget < 0) return workers;
  const std::int64_t fit = budget / std::max<std::int64_t>(perWorker, 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(fit, 0, workers));
}

VariantJob::FileRun* VariantJob::startFile(LoadedFile& file, std::int32_t index,
                                           std::int32_t fileCount) {
  const auto letGo = [&file] {
    file.set.reset();
    file.codec.reset();
  };
  const std::u16string_view entry = file.entry;
  // A file that gives no variants is told after the files under way.
  if (file.skipped.has_value()) {
    finishUnderWay();
    listener_.onFileSkipped(entry, *file.skipped, file.detail);
    return nullptr;
  }

  const PathWin& source = *file.source;
  const std::int32_t count = setting_.shifts.getLength();
  // Each worker needs a shifted copy of the picture: as many work at once
  // as the memory free for them allows, at least one. A file that may not
  // run beside the files under way waits for them, and has all the memory
  // to itself then.
  bool overlap = false;
  bool pipeline = false;
  std::int64_t footprint = 0;
  std::int32_t workers = workersFor(*file.set, overlap, pipeline, footprint);
  if (!pipeline && !underWay_.empty()) {
    finishUnderWay();
    workers = workersFor(*file.set, overlap, pipeline, footprint);
  }
  if (workers < 1) {
    listener_.onFileSkipped(entry, SkipReason::NotEnoughMemory, {});
    letGo();
    return nullptr;
  }

  auto run = std::make_unique<FileRun>(listener_);
  // Until the files before it have told their end, this one's events wait.
  if (!underWay_.empty()) run->events.hold();
  if (!file.warning.empty()) run->events.onFileWarning(entry, file.warning);

  const std::string wanted = str::utf16ToNative(std::u16string(source.getFileName()) +
                                                std::u16string(folderSuffix(setting_.mode)));
  const std::string parent = outputFolder_.empty() ? file::win::folderOf(source.getNativePath())
                                                   : str::utf16ToNative(outputFolder_);
  if (dryRun_) {
    // Nothing is ever under way in a dry run: the events go out at once.
    const std::u16string folder = str::nativeToUtf16(VariantFolder::firstFreePath(parent, wanted));
    listener_.onFolderCreated(folder);
    for (std::int32_t j = 0; j < count && !isCancelled(); ++j) {
      sendUpdate(listener_, fileCount, index, j, source.getFileName());
      listener_.onVariantPlanned(variantFilePath(folder, source, setting_, j));
    }
    listener_.onFileDone(entry, folder, isCancelled() ? 0 : count, 0);
    letGo();
    return nullptr;
  }

  if (!run->folder.create(parent, wanted)) {
    const int error = errno;
    finishUnderWay();
    run->events.release();
    listener_.onFileSkipped(entry, SkipReason::FolderNotCreated, systemReason(error));
    letGo();
    return nullptr;
  }
  run->file = std::move(file);
  run->count = count;
  run->overlap = overlap;
  run->pipeline = pipeline;
  run->footprint = footprint;
  run->shifted.resize(static_cast<std::size_t>(workers_->getCount()));
  run->outcomes.resize(static_cast<std::size_t>(count));
  run->finished.resize(static_cast<std::size_t>(count), 0);
  FileRun* const r = run.get();
  underWay_.push_back(std::move(run));
  underWayBytes_ += footprint;

  // Each worker shifts into pictures of its own and writes through its own
  // stream; the source set and codec are only read. Updates go out in
  // order before each variant is handed over, failures in order as soon as
  // every earlier variant is done. The folder, named with its first variant,
  // is announced when the file is done, so that the events are the same
  // whatever the number of workers.
  //
  // Small files' variants may wait in line, so that this thread goes on to
  // load the next file while the workers are busy.
  workers_->setLimit(workers, pipeline ? workers : 0);
  for (std::int32_t j = 0; j < count && !isCancelled() && !r->diskFull.load(); ++j) {
    sendUpdate(r->events, fileCount, index, j, r->file.source->getFileName());
    {
      std::lock_guard<std::mutex> lock(r->lock);
      ++r->pending;
    }
    workers_->run([this, r, j](std::int32_t worker) {
      // A variant handed over while another found the disk full is not
      // tried.
      VariantOutcome outcome;
      outcome.cancelled = true;
      // Nor is one that waited in line while the run was cancelled.
      if (!r->diskFull.load() && !isCancelled()) {
        outcome = writeVariant(r->file, r->folder, j, r->shifted[static_cast<std::size_t>(worker)]);
      }
      if (isDiskFull(outcome.error)) r->diskFull.store(true);
      std::lock_guard<std::mutex> lock(r->lock);
      r->outcomes[static_cast<std::size_t>(j)] = std::move(outcome);
      r->finished[static_cast<std::size_t>(j)] = 1;
      --r->pending;
      r->changed.notify_all();
    });
    ++r->handedOver;
    // Earlier files end as soon as their last variant is done.
    finishReady();
  }
  r->handing = false;
  return r;
}

void VariantJob::reportFinished(FileRun& run) {
  while (run.reported < run.count) {
    {
      std::lock_guard<std::mutex> lock(run.lock);
      if (!run.finished[static_cast<std::size_t>(run.reported)]) return;
    }
    const VariantOutcome& outcome = run.outcomes[static_cast<std::size_t>(run.reported)];
    if (outcome.written) {
      ++run.written;
    } else if (!outcome.cancelled) {
      ++run.failed;
      // A full disk is told once; the variants that were under way then
      // fail the same way.
      const bool full = isDiskFull(outcome.error);
      if (!full || !run.diskFullReported) {
        run.events.onVariantFailed(outcome.target, outcome.failure, outcome.error);
      }
      run.diskFullReported = run.diskFullReported || full;
    }
    ++run.reported;
  }
}

void VariantJob::finishReady() {
  while (!underWay_.empty()) {
    FileRun& oldest = *underWay_.front();
    reportFinished(oldest);
    if (oldest.handing || oldest.reported < oldest.handedOver) return;
    finishOldest();
  }
}

void VariantJob::finishUnderWay() {
  while (!underWay_.empty())
    finishOldest();
}

void VariantJob::finishOldest() {
  FileRun& run = *underWay_.front();
  {
    std::unique_lock<std::mutex> lock(run.lock);
    run.changed.wait(lock, [&run] { return run.pending == 0; });
    // Variants never handed over count as done, unwritten and unreported.
    for (std::int32_t j = run.handedOver; j < run.count; ++j) {
      run.outcomes[static_cast<std::size_t>(j)].cancelled = true;
      run.finished[static_cast<std::size_t>(j)] = 1;
    }
  }
  // This is the oldest file under way: its events go out as they come.
  reportFinished(run);
  run.shifted.clear();
  // A folder that got no variant (every write failed, or the run was
  // cancelled first) never took its name and goes again now.
  const std::u16string folderPath = str::nativeToUtf16(run.folder.path());
  if (run.written > 0) run.events.onFolderCreated(folderPath);
  run.events.onFileDone(run.file.entry, folderPath, run.written, run.failed);
  underWayBytes_ -= run.footprint;
  underWay_.pop_front();
  // The next file's events, kept while this one was being written.
  if (!underWay_.empty()) underWay_.front()->events.release();
}

VariantJob::VariantOutcome VariantJob::writeVariant(LoadedFile& file, VariantFolder& folder,
                                                    std::int32_t j,
                                                    thread::Owned<BufferedImageSet>& shifted) {
  IEncodedImage& codec = *file.codec;
  const BufferedImageSet& set = *file.set;
  const file::IPath& source = *file.source;
  VariantOutcome outcome;
  const std::u16string folderPath = str::nativeToUtf16(folder.path());
  outcome.target = variantFilePath(folderPath, source, setting_, j);
  outcome.failure = VariantFailure::CannotOpen;
  thread::Owned<PathWin> path = thread::own(PathWin::obtain(outcome.target));
  if (path == nullptr) return outcome;
  const std::u16string_view name = path->getFileName();
  thread::Owned<file::IFileOutputStream> stream =
      thread::own(openOutput(folder.descriptor(), str::utf16ToNative(name), *path));
  if (stream == nullptr || !stream->isOpen()) {
    outcome.error = stream != nullptr ? stream->getError() : 0;
    return outcome;
  }

  bool encodedAll = false;
  bool wroteAll = false;
  {
    CancellableStream cancellable(*stream, cancelled_);
    if (file.jpegStrips) {
      // An opaque JPEG picture goes to the encoder a strip of rows at a time,
      // each strip shifted as the encoder asks for it: no shifted copy of the
      // picture is made, and the bytes are those of the whole shifted picture.
      const std::optional<filters::colors::HsvShifter> shifter = shifterFor(setting_, j);
      BufferedImage* picture = set.get(0);
      if (shifter && picture != nullptr && picture->getPixels() != nullptr) {
        // From the prepared terms when the picture holds them.
        const auto shiftRow = file.prepared ? &filters::colors::HsvShifter::runPrepared
                                            : &filters::colors::HsvShifter::run;
        const std::int32_t width = picture->getWidth();
        encodedAll = true;
        wroteAll = static_cast<const jpg::win::Jpeg&>(codec).writeRows(
            width, picture->getHeight(),
            [&](std::int32_t y, std::int32_t rows, std::uint8_t* const* strip) {
              for (std::int32_t i = 0; i < rows; ++i)
                ((*shifter).*shiftRow)(picture->getRow(y + i), strip[i], width);
            },
            cancellable, jpegQuality_);
      }
    } else if (shiftInto(set, file.transparent, file.prepared, setting_, j, shifted)) {
      encodeAndWrite(codec, *shifted, cancellable, jpegQuality_, encodedAll, wroteAll);
    }
  }
  if (isCancelled()) {
    // Dropped unnamed: nothing of it stays.
    stream->close();
    outcome.cancelled = true;
    return outcome;
  }
  // The variant gets its name only now, complete; an incomplete one is
  // dropped unnamed. The folder takes its own name with its first variant.
  if (encodedAll && wroteAll && stream->commit()) {
    if (folder.publish()) {
      outcome.written = true;
      return outcome;
    }
    outcome.error = errno;
    outcome.failure = VariantFailure::CannotWrite;
    return outcome;
  }
  outcome.error = stream->getError();
  stream->close();
  outcome.failure = VariantFailure::CannotEncode;
  if (encodedAll) {
    outcome.failure =
        outcome.error == EEXIST ? VariantFailure::AlreadyExists : VariantFailure::CannotWrite;
    if (outcome.failure == VariantFailure::AlreadyExists) outcome.error = 0;
  }
  return outcome;
}

}  // namespace s::image::gui::dialogs::tintery
