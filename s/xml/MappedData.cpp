/*
 * Keeps settings in an XML document stored at one file path, with nested elements as sections and
 * attributes as keyed values. open loads the file, or starts empty when there is none, and moves a
 * malformed file aside under a new name; a file it cannot inspect or move leaves the store
 * read-only. Getters find the section through a one-entry cache and parse the attribute text,
 * falling back to the given default. Setters format text and pass it to store, which marks the
 * store dirty and, while autoFlush_ is set, writes at once through replaceFile.
 */
#include "s/xml/MappedData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "s/col/_array/IntArrays.h"
#include "s/file/win/NativeFiles.h"
#include "s/file/win/PathWin.h"
#include "s/map/SectionPath.h"
#include "s/str/Utf.h"
#include "s/xml/Escape.h"
#include "s/xml/Values.h"

namespace s::xml {

namespace {

using col::_array::ArrayU08;
using file::win::PathWin;
using file::win::renameWithoutReplacing;
using file::win::syncFolder;
using str::strbuffer::StrBuffer;

constexpr std::string_view VENDOR_FOLDER = "Kelto";
constexpr std::string_view PRODUCT_FOLDER = "Kelto Tintery";
constexpr std::string_view FILE_NAME = "SaveData.xml";
// How many numbered names a damaged file may try before giving up.
constexpr int SET_ASIDE_ATTEMPTS = 1000;

// A name must be writable as an element or attribute name. Empty names, a leading '!' or '?',
// control characters, DEL, space and the markup characters listed are all refused.
bool isStorableName(std::u16string_view name) {
  if (name.empty() || name[0] == u'!' || name[0] == u'?') return false;
  for (char16_t c : name) {
    if (c < 0x20 || c == 0x7F || c == u' ' || c == u'<' || c == u'>' || c == u'/' || c == u'=' ||
        c == u'"') {
      return false;
    }
  }
  return true;
}

bool isStorableKey(std::u16string_view key) {
  // An empty key is allowed, and escapeValue treats it as the section element's own text rather
  // than an attribute.
  return key.empty() || isStorableName(key);
}

std::u16string escapeValue(std::u16string_view key, std::u16string_view text) {
  std::u16string escaped;
  if (key.empty()) {
    escapeText(text, escaped);
  } else {
    escapeAttribute(text, escaped);
  }
  return escaped;
}

int hexDigit(char16_t c) {
  // Accepts both letter cases, so "0a" and "0A" decode alike; -1 marks any other character.
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Writes all of `bytes` to `fd`, looping over partial writes and
// interruptions.
bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, so the loop cannot spin forever.
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// Replaces the file at `path` by one holding `bytes` so that a crash at any
// moment leaves either the old or the new file: write a temporary file in
// the same folder, synchronise it, rename it over `path`, synchronise the
// folder.
bool replaceFile(PathWin& path, std::string_view bytes) {
  if (!path.createParentFolders()) return false;
  const std::string folder = str::utf16ToNative(path.getFolder());
  std::string temporary = path.getNativePath() + str::utf16ToUtf8(MappedData::TEMPORARY_INFIX);
  temporary += "XXXXXX";
  // mkostemp replaces the six X's with a unique suffix and creates the file exclusively. The file
  // sits in the target's folder, so the rename below stays within one file system.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes);
  ok = ok && ::fsync(fd) == 0;
  // close always runs, even after a failed write or fsync, so the descriptor is not leaked. A
  // failed close also fails the whole write.
  ok = (::close(fd) == 0) && ok;
  // fsync comes before the rename, so the name never points at data not yet on disk.
  ok = ok && ::rename(temporary.c_str(), path.getNativePath().c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // A false result here means the rename already happened and only the folder sync failed.
  return syncFolder(folder);
}

}  // namespace

std::u16string MappedData::defaultFilePath() {
  std::string base;
  // Search order is XDG_CONFIG_HOME if absolute, else $HOME/.config, else the password database's
  // home plus /.config; relative values are ignored. Example: HOME=/home/u with no XDG variable
  // gives /home/u/.config followed by the vendor folder, the product folder and the file name.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    std::string homeFolder;
    if (home != nullptr && home[0] == '/') {
      homeFolder = home;
    } else {
      std::vector<char> buffer(16384);
      passwd entry;
      passwd* found = nullptr;
      if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
          found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        homeFolder = found->pw_dir;
      }
    }
    // With no absolute home anywhere, the result is an empty path, which open treats as a store
    // without a file.
    if (homeFolder.empty()) return {};
    base = homeFolder + "/.config";
  }
  std::string path = base;
  path += '/';
  path += VENDOR_FOLDER;
  path += '/';
  path += PRODUCT_FOLDER;
  path += '/';
  path += FILE_NAME;
  return str::nativeToUtf16(path);
}

MappedData* MappedData::create(std::u16string_view filePath) {
  // open's result is not checked. The store comes back even if the file was set aside or the store
  // left read-only, and it is null only when the pool gave nothing.
  MappedData* store = obtain();
  if (store != nullptr) store->open(filePath);
  return store;
}

void MappedData::clear() {
  // Does not flush; open and recycle flush first so that pending changes reach the old path before
  // it is forgotten.
  thread::recycleAndNull(document_);
  path_.clear();
  nativePath_.clear();
  setAsidePath_.clear();
  forgetSection();
  autoFlush_ = true;
  dirty_ = false;
  writable_ = true;
}

void MappedData::recycle() {
  // Writes pending changes before the object goes back to the pool.
  flush();
  PooledObject::recycle();
}

bool MappedData::open(std::u16string_view filePath) {
  // This flush targets the previous file, since clear has not yet dropped its path.
  flush();
  clear();
  // An empty path gives a store with no file, and open still reports success.
  if (filePath.empty()) return true;
  auto path = thread::own(PathWin::obtain(filePath));
  if (path == nullptr || path->getFullPath().empty()) {
    writable_ = false;
    return false;
  }
  path_ = path->getFullPath();
  nativePath_ = path->getNativePath();
  // Deletes leftovers of interrupted writes before anything is read or written.
  removeStaleTemporaries();

  struct stat info;
  // lstat looks at a symbolic link itself, so a link whose target is missing is not taken as "no
  // file".
  if (::lstat(nativePath_.c_str(), &info) != 0) {
    // Nothing there yet (perhaps not even the folder): start from defaults.
    if (errno == ENOENT || errno == ENOTDIR) return true;
    // Whatever is there could not even be looked at: leave it alone.
    writable_ = false;
    return false;
  }
  Node* document = Node::obtain();
  bool complete = false;
  // The file is accepted only if loading succeeded, the whole file was read and the root element
  // has ROOT_NAME. Anything less is treated as damaged.
  if (document != nullptr && document->load(*path, &complete) && complete &&
      document->nameEquals(ROOT_NAME, true)) {
    document_ = document;
    return true;
  }
  if (document != nullptr) document->recycle();
  // The store then starts empty. If the damaged file could not be moved away, writes are disabled
  // so that flush never overwrites it.
  if (!setAside()) writable_ = false;
  return false;
}

bool MappedData::setAside() {
  // The first try is the path plus DAMAGED_SUFFIX; later tries add ".1", ".2" and so on up to
  // ".999".
  std::string target = nativePath_ + str::utf16ToUtf8(DAMAGED_SUFFIX);
  for (int attempt = 0; attempt < SET_ASIDE_ATTEMPTS; ++attempt) {
    const std::string candidate = attempt == 0 ? target : target + "." + std::to_string(attempt);
    if (renameWithoutReplacing(nativePath_, candidate)) {
      setAsidePath_ = str::nativeToUtf16(candidate);
      return true;
    }
    // Only a name that is already taken moves on to the next number; any other error stops at
    // once.
    if (errno != EEXIST) return false;
  }
  return false;
}

void MappedData::removeStaleTemporaries() {
  auto path = thread::own(PathWin::obtain(path_));
  if (path == nullptr) return;
  const std::string folder = str::utf16ToNative(path->getFolder());
  // Only names longer than this prefix match, so the settings file itself and a bare prefix are
  // kept.
  const std::string prefix =
      str::utf16ToNative(path->getFileName()) + str::utf16ToUtf8(TEMPORARY_INFIX);
  // A missing or unreadable folder just means there is nothing to clean up.
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  // A temporary file is only left behind by a write that never finished.
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() > prefix.size() && name.starts_with(prefix)) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

bool MappedData::flush() {
  // A clean store succeeds without touching the disk. On failure dirty_ stays set, so a later
  // flush tries again.
  if (!dirty_) return true;
  if (!isWritable() || document_ == nullptr) return false;
  auto path = thread::own(PathWin::obtain(path_));
  if (path == nullptr || !replaceFile(*path, document_->toUtf8())) return false;
  dirty_ = false;
  return true;
}

void MappedData::forgetSection() {
  // cachedSection_ points into document_, so this must run before removing any node that could be
  // the cached one or contain it.
  cachedPath_.clear();
  cachedSection_ = nullptr;
}

Node* MappedData::walk(std::u16string_view section, bool create) {
  if (document_ == nullptr) {
    // A pure lookup never creates the root. A creating walk makes one and marks the store dirty.
    if (!create) return nullptr;
    document_ = Node::obtain(ROOT_NAME);
    if (document_ == nullptr) return nullptr;
    dirty_ = true;
  }
  Node* node = document_;
  for (std::u16string_view component : map::splitSectionPath(section, true)) {
    Node* child = node->findChild(component);
    if (child == nullptr) {
      // Missing components are created only when create is set and the name is storable. A
      // creating walk can still stop partway, leaving the components already added in place and
      // dirty_ set.
      if (!create || !isStorableName(component)) return nullptr;
      child = node->addChild(component);
      if (child == nullptr) return nullptr;
      dirty_ = true;
    }
    node = child;
  }
  return node;
}

Node* MappedData::findSection(std::u16string_view section, bool create) {
  // Only a non-null cached section is reused, so a failed lookup is retried and, with create,
  // builds the path. Example: selectSection("A") for a missing A caches null, and a later
  // openSection("A") misses the cache and creates A.
  if (cachedSection_ != nullptr && StrBuffer::compareTextsIgnoreCase(section, cachedPath_) == 0) {
    return cachedSection_;
  }
  cachedPath_.assign(section);
  cachedSection_ = walk(section, create);
  return cachedSection_;
}

bool MappedData::openSection(std::u16string_view section) {
  return findSection(section, true) != nullptr;
}

bool MappedData::selectSection(std::u16string_view section) {
  return findSection(section, false) != nullptr;
}

void MappedData::deleteSection(std::u16string_view section) {
  // The cached element may be the one removed or lie inside it.
  forgetSection();
  const std::vector<std::u16string_view> components = map::splitSectionPath(section, true);
  if (document_ == nullptr) return;
  if (components.empty()) {
    // The root section itself: everything stored goes.
    if (document_->getChildCount() > 0 || document_->getAttributes().getCount() > 0) {
      document_->removeAllChildren();
      document_->removeAllAttributes();
      dirty_ = true;
    }
  } else {
    Node* parent = document_;
    // A missing intermediate section leaves parent null, and nothing is removed.
    for (std::size_t i = 0; i + 1 < components.size() && parent != nullptr; ++i)
      parent = parent->findChild(components[i]);
    // Removes every child with the last component's name, so duplicate sections all go.
    if (parent != nullptr && parent->removeChildren(components.back()) > 0) dirty_ = true;
  }
  if (autoFlush_) flush();
}

const Attr* MappedData::findValue(std::u16string_view section, std::u16string_view key) {
  const Node* node = findSection(section, false);
  return node != nullptr ? node->findAttribute(key) : nullptr;
}

bool MappedData::hasValue(std::u16string_view section, std::u16string_view key) {
  return findValue(section, key) != nullptr;
}

template <class T>
T MappedData::getInteger(std::u16string_view section, std::u16string_view key, T fallback) {
  const Attr* value = findValue(section, key);
  T number;
  // A missing value, or text that parseInteger rejects for T, gives fallback.
  return value != nullptr && parseInteger(value->getValue(), number) ? number : fallback;
}

std::uint8_t MappedData::getU8(std::u16string_view section, std::u16string_view key,
                               std::uint8_t fallback) {
  return getInteger(section, key, fallback);
}
std::uint16_t MappedData::getU16(std::u16string_view section, std::u16string_view key,
                                 std::uint16_t fallback) {
  return getInteger(section, key, fallback);
}
std::uint32_t MappedData::getU32(std::u16string_view section, std::u16string_view key,
                                 std::uint32_t fallback) {
  return getInteger(section, key, fallback);
}
std::uint64_t MappedData::getU64(std::u16string_view section, std::u16string_view key,
                                 std::uint64_t fallback) {
  return getInteger(section, key, fallback);
}
std::int8_t MappedData::getS8(std::u16string_view section, std::u16string_view key,
                              std::int8_t fallback) {
  return getInteger(section, key, fallback);
}
std::int16_t MappedData::getS16(std::u16string_view section, std::u16string_view key,
                                std::int16_t fallback) {
  return getInteger(section, key, fallback);
}
std::int32_t MappedData::getS32(std::u16string_view section, std::u16string_view key,
                                std::int32_t fallback) {
  return getInteger(section, key, fallback);
}
std::int64_t MappedData::getS64(std::u16string_view section, std::u16string_view key,
                                std::int64_t fallback) {
  return getInteger(section, key, fallback);
}

float MappedData::getFloat(std::u16string_view section, std::u16string_view key, float fallback) {
  const Attr* value = findValue(section, key);
  float number;
  return value != nullptr && parseFloat(value->getValue(), number) ? number : fallback;
}

double MappedData::getDouble(std::u16string_view section, std::u16string_view key,
                             double fallback) {
  const Attr* value = findValue(section, key);
  double number;
  return value != nullptr && parseDouble(value->getValue(), number) ? number : fallback;
}

bool MappedData::getBool(std::u16string_view section, std::u16string_view key, bool fallback) {
  const Attr* value = findValue(section, key);
  if (value == nullptr) return fallback;
  std::int64_t number;
  // Numbers are tried first, so "0" reads as false and "-3" as true. Otherwise only a lowercase
  // prefix counts, so "trueish" reads as true and "True" gives fallback.
  if (parseSigned(value->getValue(), number)) return number != 0;
  if (value->getValue().starts_with(u"true")) return true;
  if (value->getValue().starts_with(u"false")) return false;
  return fallback;
}

std::u16string MappedData::getString(std::u16string_view section, std::u16string_view key,
                                     std::u16string_view fallback, bool* expandable, bool) {
  // expandable is always cleared and the last argument is ignored. The text comes from the node's
  // textOf rather than from findValue.
  if (expandable != nullptr) *expandable = false;
  const Node* node = findSection(section, false);
  return node != nullptr ? node->textOf(key, fallback) : std::u16string(fallback);
}

void* MappedData::getReserved(std::u16string_view, std::u16string_view) {
  // Nothing is ever stored for these, so this always returns null, and setReserved only flushes.
  return nullptr;
}

ArrayU08* MappedData::getBinary(std::u16string_view section, std::u16string_view key,
                                ArrayU08* bytes) {
  const Attr* value = findValue(section, key);
  if (value == nullptr) return bytes;
  const std::u16string_view digits = value->getValue();
  // An odd digit count, or any non-hex digit below, leaves bytes untouched and returns it as
  // given, possibly null.
  if (digits.size() % 2 != 0) return bytes;
  // Decoding into a vector first means a bad digit is found before the caller's array is cleared.
  std::vector<std::uint8_t> decoded(digits.size() / 2);
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const int high = hexDigit(digits[2 * i]);
    const int low = hexDigit(digits[2 * i + 1]);
    if (high < 0 || low < 0) return bytes;
    // Example: "0aFF" gives 0x0A and 0xFF.
    decoded[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  // Without an array from the caller, a new one is taken from its pool. An empty value gives an
  // empty array.
  ArrayU08* out = bytes != nullptr ? bytes : ArrayU08::obtain();
  if (out == nullptr) return nullptr;
  // The existing contents of a given array are replaced, not appended to.
  out->removeAllWithoutDisposing();
  out->ensureCapacity(static_cast<std::int32_t>(decoded.size()));
  for (std::uint8_t byte : decoded)
    out->add(byte);
  return out;
}

void MappedData::deleteValue(std::u16string_view section, std::u16string_view key) {
  Node* node = findSection(section, false);
  // Removes every attribute with that name, duplicates included. Deleting a missing value leaves
  // the store clean.
  if (node != nullptr && node->removeAttributes(key) > 0) dirty_ = true;
  if (autoFlush_) flush();
}

void MappedData::store(std::u16string_view section, std::u16string_view key,
                       std::u16string_view stored) {
  // An unstorable key writes nothing but still triggers the flush below. A storable key creates
  // the section if needed.
  Node* node = isStorableKey(key) ? findSection(section, true) : nullptr;
  if (node != nullptr) {
    // A value counts as unchanged only if exactly one attribute has the key and its raw text
    // matches. An unchanged write therefore leaves dirty_ alone, and any other write collapses
    // duplicates into one attribute.
    const bool unchanged = node->getAttributes().count(key) == 1 && node->getRaw(key) == stored;
    if (!unchanged) {
      node->removeAttributes(key);
      // The stored text is the already formatted or escaped raw form, which is what getRaw is
      // compared against above.
      node->setRaw(key, stored);
      dirty_ = true;
    }
  }
  if (autoFlush_) flush();
}

void MappedData::setU8(std::u16string_view section, std::u16string_view key, std::uint8_t value) {
  // Each unsigned width is widened and written by setU64, so its text matches what the wider type
  // would write.
  setU64(section, key, value);
}
void MappedData::setU16(std::u16string_view section, std::u16string_view key, std::uint16_t value) {
  setU64(section, key, value);
}
void MappedData::setU32(std::u16string_view section, std::u16string_view key, std::uint32_t value) {
  setU64(section, key, value);
}
void MappedData::setU64(std::u16string_view section, std::u16string_view key, std::uint64_t value) {
  std::u16string text;
  appendUnsigned(value, text);
  store(section, key, text);
}
void MappedData::setS8(std::u16string_view section, std::u16string_view key, std::int8_t value) {
  // Each signed width is widened and written by setS64 in the same way.
  setS64(section, key, value);
}
void MappedData::setS16(std::u16string_view section, std::u16string_view key, std::int16_t value) {
  setS64(section, key, value);
}
void MappedData::setS32(std::u16string_view section, std::u16string_view key, std::int32_t value) {
  setS64(section, key, value);
}
void MappedData::setS64(std::u16string_view section, std::u16string_view key, std::int64_t value) {
  std::u16string text;
  appendSigned(value, text);
  store(section, key, text);
}
void MappedData::setFloat(std::u16string_view section, std::u16string_view key, float value) {
  std::u16string text;
  appendFloat(value, text);
  store(section, key, text);
}
void MappedData::setDouble(std::u16string_view section, std::u16string_view key, double value) {
  std::u16string text;
  appendDouble(value, text);
  store(section, key, text);
}
void MappedData::setBool(std::u16string_view section, std::u16string_view key, bool value) {
  // Written as "1" and "0", which getBool reads back through parseSigned.
  store(section, key, value ? u"1" : u"0");
}
void MappedData::setString(std::u16string_view section, std::u16string_view key,
                           std::u16string_view text) {
  // Escaped as attribute text or element text according to key. setExpandString stores the same
  // form, and getString always reports expandable as false.
  store(section, key, escapeValue(key, text));
}
void MappedData::setExpandString(std::u16string_view section, std::u16string_view key,
                                 std::u16string_view text) {
  store(section, key, escapeValue(key, text));
}
void MappedData::setReserved(std::u16string_view, std::u16string_view) {
  if (autoFlush_) flush();
}
void MappedData::setBinary(std::u16string_view section, std::u16string_view key,
                           const std::uint8_t* bytes, std::size_t length) {
  // Uppercase hex, two digits per byte, high nibble first: 0x0A becomes "0A". Null bytes store an
  // empty value.
  static constexpr char16_t DIGITS[] = u"0123456789ABCDEF";
  std::u16string text;
  if (bytes != nullptr) {
    text.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
      text += DIGITS[bytes[i] >> 4];
      text += DIGITS[bytes[i] & 0xF];
    }
  }
  store(section, key, text);
}

}  // namespace s::xml
