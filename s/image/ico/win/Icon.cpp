/*
 * Holds the pictures of an icon file as owned IconImage entries and converts between them and the
 * container handled by Archive. read parses the directory and adds up the declared sizes of all
 * entries against the pixel limit before decoding any picture. It then decodes the entries with
 * the one nearest to 32 x 32 at 32 bits placed first. write rebuilds a directory from each entry's
 * width, height and depth, and stores each entry's own encoded bytes. decode and the encode
 * methods pass pictures to and from EncodeSetting, and the find methods search entries through
 * shapeOf.
 */
#include "s/image/ico/win/Icon.h"

#include "s/archive/icon/Archive.h"
#include "s/image/ImageLimits.h"
#include "s/image/ico/EncodeSetting.h"
#include "s/image/ico/win/IconImage.h"
#include "s/image/win/BufferedImage.h"
#include "s/image/win/BufferedImageSet.h"
#include "s/io/ByteArrayStreams.h"

namespace s::image::ico::win {

using archive::icon::Archive;
using image::win::BufferedImage;
using image::win::BufferedImageSet;

// Entries go back to their pool and any noted problem is forgotten, so read starts from an empty
// icon.
void Icon::clear() {
  for (IconImage* entry : entries_)
    entry->recycle();
  entries_.clear();
  forgetProblem();
}

std::int32_t Icon::getWidth() const {
  // Width and height are those of entry 0, which read makes the entry nearest to 32 x 32 at 32
  // bits.
  return entries_.empty() ? 0 : entries_[0]->getWidth();
}
std::int32_t Icon::getHeight() const {
  return entries_.empty() ? 0 : entries_[0]->getHeight();
}

IIconImage* Icon::get(std::int32_t index) {
  // Unlike decodeImage this does not check the index; it must be 0 .. count - 1.
  return entries_[index];
}

void Icon::add(IIconImage* entry) {
  // The icon takes ownership and recycles the entry in clear. The entry must be an IconImage,
  // since it is cast without a check.
  entries_.push_back(static_cast<IconImage*>(entry));
}

EntryShape Icon::shapeOf(std::int32_t index) const {
  const IconImage& entry = *entries_[index];
  return {entry.getWidth(), entry.getHeight(), entry.getBitCount()};
}

bool Icon::read(io::IInputStream& stream) {
  clear();
  auto archive = thread::obtainOwned<Archive>();
  if (archive == nullptr || !archive->readDirectory(stream)) {
    noteProblem("damaged icon directory");
    return false;
  }
  // The entry nearest to 32 x 32 at 32 bits by its directory values goes
  // first, then the others in directory order.
  const auto directoryShape = [&archive](std::int32_t i) {
    auto& entry = archive->get(i);
    return EntryShape{entry.width(), entry.height(), entry.bitCount()};
  };
  std::int32_t first = 0;
  findNearestEntry(Nearest::Size, archive->getCount(), directoryShape, 32, 32, 32, first);
  std::vector<std::int32_t> order;
  // With an empty directory, order stays empty and no entry is decoded.
  if (archive->getCount() > 0) order.push_back(first);
  for (std::int32_t i = 0; i < archive->getCount(); ++i) {
    if (i != first) order.push_back(i);
  }
  // The pictures of one file together stay within the pixel limit: the
  // entries' own headers are added up before any picture is allocated. An
  // entry too large by itself is left out below like a damaged one.
  std::int64_t pixels = 0;
  bool entryTooLarge = false;
  for (std::int32_t i = 0; i < archive->getCount(); ++i) {
    // Each entry is loaded here only to read its header; declaredSize allocates nothing, so a huge
    // declared picture costs no pixel memory at this stage.
    if (!archive->load(i)) continue;
    const auto& data = archive->get(i).data;
    std::int64_t width = 0;
    std::int64_t height = 0;
    IconImage::declaredSize(data.data(), data.size(), width, height);
    if (isAcceptableSize(width, height)) {
      pixels += width * height;
    } else if (width > 0 && height > 0) {
      entryTooLarge = true;
    }
  }
  // The sum covers every acceptable entry. For example, 256 x 256 and 48 x 48 entries add 65536 +
  // 2304 = 67840 pixels.
  if (pixels > MAX_PIXELS) {
    noteProblem(TOO_LARGE_PROBLEM);
    return false;
  }
  for (std::int32_t i : order) {
    auto entry = thread::own(IconImage::obtain());
    // A failed pool allocation stops reading, and the entries gathered so far are kept.
    if (entry == nullptr) break;
    auto& data = archive->get(i).data;
    if (archive->load(i) && entry->readFrom(data.data(), data.size())) {
      entries_.push_back(entry.release());
    } else {
      noteProblem("a damaged picture was left out");
    }
  }
  if (entries_.empty()) {
    // Notes about single damaged pictures are dropped, so only the final reason is reported.
    forgetProblem();
    noteProblem(entryTooLarge ? TOO_LARGE_PROBLEM : "the icon holds no readable picture");
    return false;
  }
  return true;
}

bool Icon::write(io::IOutputStream& stream) {
  auto archive = thread::obtainOwned<Archive>();
  auto buffer = thread::obtainOwned<io::ByteArrayOutputStream>();
  if (archive == nullptr || buffer == nullptr || entries_.empty()) return false;
  for (IconImage* image : entries_) {
    auto& entry = archive->add();
    const std::int32_t bits = image->getBitCount();
    // Directory bytes hold sizes up to 255, so 256 and above are written as 0. Byte 2 is the
    // palette size: 16 at 4 bits, and 0 from 8 bits up. Byte 4 is the plane count and byte 6 the
    // bit count.
    entry.directory[0] = static_cast<std::uint8_t>(image->getWidth() < 256 ? image->getWidth() : 0);
    entry.directory[1] =
        static_cast<std::uint8_t>(image->getHeight() < 256 ? image->getHeight() : 0);
    entry.directory[2] = static_cast<std::uint8_t>(bits < 8 ? 1 << bits : 0);
    entry.directory[4] = 1;
    entry.directory[6] = static_cast<std::uint8_t>(bits);
    // One buffer serves every entry: it is cleared before each write, and takeBytes moves its
    // bytes into the directory entry.
    buffer->clear();
    if (!image->write(*buffer)) return false;
    entry.data = buffer->takeBytes();
  }
  return archive->write(stream);
}

BufferedImage* Icon::decodeImage(std::int32_t index, IBufferedImage* target) {
  // Out-of-range indexes give null rather than failing.
  if (index < 0 || index >= getImageCount()) return nullptr;
  return entries_[index]->decodeImage(0, target);
}

BufferedImageSet* Icon::decode(std::int32_t) {
  BufferedImageSet* set = BufferedImageSet::obtain();
  if (set == nullptr) return nullptr;
  for (IconImage* entry : entries_) {
    // Entries that fail to decode are skipped, so the set can hold fewer pictures than the icon
    // has entries.
    if (BufferedImage* picture = entry->decodeImage(0, nullptr)) {
      set->add(picture, entry->getBitCount(), 0, 0);
    }
  }
  return set;
}

IEncodedImage* Icon::encodeSetLike(IBufferedImageSet* set) {
  auto setting = thread::obtainOwned<EncodeSetting>();
  if (setting == nullptr || set == nullptr) return nullptr;
  setting->keepTransparency = 1;
  // Proportions are not kept, since each picture is scaled to its own entry's width and height.
  setting->keepRatio = 0;
  // Each entry keeps its own width and height.
  for (IconImage* entry : entries_) {
    // This is the width << 16 | depth packing that createFromSet reads back; a 48-wide entry at 32
    // bits gives 3145728 + 32 = 3145760.
    setting->layout.add(std::int64_t{entry->getWidth()} * 65536 + entry->getBitCount());
    setting->layoutHeights.add(entry->getHeight());
  }
  return setting->createFromSet(set);
}

IEncodedImage* Icon::encodeLike(IBufferedImage* image) {
  auto setting = thread::obtainOwned<EncodeSetting>();
  return setting == nullptr ? nullptr : setting->createFromImage(image);
}

// find, findNearestDepth and findNearestSize differ only in the search they hand shapeOf to.
bool Icon::find(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                std::int32_t& index) {
  return findExactEntry(
      getImageCount(), [this](std::int32_t i) { return shapeOf(i); }, width, height, bitsPerPixel,
      index);
}

bool Icon::findNearestDepth(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                            std::int32_t& index) {
  return findNearestEntry(
      Nearest::Depth, getImageCount(), [this](std::int32_t i) { return shapeOf(i); }, width, height,
      bitsPerPixel, index);
}

bool Icon::findNearestSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                           std::int32_t& index) {
  return findNearestEntry(
      Nearest::Size, getImageCount(), [this](std::int32_t i) { return shapeOf(i); }, width, height,
      bitsPerPixel, index);
}

}  // namespace s::image::ico::win
