/*
 * Holds an element's attributes as a list of heap-allocated Attr records that are drawn from and
 * returned to one process-wide AttrFactory pool. Attributes::add copies name and value into
 * NUL-terminated buffers in a record, and remove and removeAll hand records back through
 * releaseRecord. The factory's prepare hook frees a record's texts. Name lookups compare
 * case-insensitively and duplicate names are allowed, so find returns the earliest match while
 * count and remove cover every match. Once the pool has been destroyed during static teardown,
 * records fall back to plain new and delete.
 */
#include "s/xml/Attributes.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <new>

#include "s/str/strbuffer/StrBuffer.h"

namespace s::xml {

namespace {

using str::strbuffer::StrBuffer;

// Frees both texts and zeroes both lengths, so pointers and lengths stay consistent whether the
// record is being reused by prepare or deleted by disposeRecord.
void freeTexts(Attr* record) {
  delete[] record->name;
  delete[] record->value;
  record->name = nullptr;
  record->value = nullptr;
  record->nameLength = 0;
  record->valueLength = 0;
}

void disposeRecord(Attr* record) {
  freeTexts(record);
  delete record;
}

// A NUL-terminated copy of `text`, null for an empty text. Sets `ok` to false
// when memory ran out.
char16_t* copyText(std::u16string_view text, bool& ok) {
  // An empty text, or a successful copy, leaves ok as it was, so add starts ok at true and checks
  // it once after both copies.
  if (text.empty()) return nullptr;
  auto* copy = new (std::nothrow) char16_t[text.size() + 1];
  if (copy == nullptr) {
    ok = false;
    return nullptr;
  }
  std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
  copy[text.size()] = 0;
  return copy;
}

// Set by the holder's destructor body, which runs before its factory member is destroyed. From
// then on instance returns null, and records are created and deleted directly instead of through a
// destroyed pool.
std::atomic<bool> gFactoryGone{false};

struct FactoryHolder {
  AttrFactory factory;
  ~FactoryHolder() { gFactoryGone.store(true, std::memory_order_release); }
};

}  // namespace

AttrFactory::AttrFactory() {
  setLimits(RECORD_LIMIT, 1024, 102400);
}

AttrFactory::~AttrFactory() {
  disposeAll();
}

AttrFactory* AttrFactory::instance() {
  static FactoryHolder holder;
  return gFactoryGone.load(std::memory_order_acquire) ? nullptr : &holder.factory;
}

Attr* AttrFactory::obtainRecord() {
  AttrFactory* factory = instance();
  // A record made here is a plain Attr, and releaseRecord will delete it directly because instance
  // keeps returning null from then on.
  if (factory == nullptr) return new (std::nothrow) Attr{};
  return static_cast<Attr*>(factory->obtain());
}

void AttrFactory::releaseRecord(Attr* record) {
  if (record == nullptr) return;
  AttrFactory* factory = instance();
  if (factory == nullptr) {
    disposeRecord(record);
  } else {
    factory->release(record, -1);
  }
}

void* AttrFactory::generate() {
  return new (std::nothrow) Attr{};
}

void AttrFactory::prepare(void* object) {
  freeTexts(static_cast<Attr*>(object));
}

void AttrFactory::dispose(void** reference) {
  // Both a null slot and an already emptied slot are ignored. The slot is reset to null, so a
  // repeated dispose on the same slot does nothing.
  if (reference == nullptr || *reference == nullptr) return;
  disposeRecord(static_cast<Attr*>(*reference));
  *reference = nullptr;
}

const Attr* Attributes::get(std::int32_t index) const {
  // Any negative or too large index gives null rather than reaching records_.get.
  if (index < 0 || index >= records_.getLength()) return nullptr;
  return static_cast<const Attr*>(records_.get(index));
}

const Attr* Attributes::find(std::u16string_view name) const {
  for (void* element : records_) {
    const auto* record = static_cast<const Attr*>(element);
    // Case-insensitive; when a name occurs twice, the earliest added record wins.
    if (StrBuffer::compareTextsIgnoreCase(record->getName(), name) == 0) return record;
  }
  return nullptr;
}

std::int32_t Attributes::count(std::u16string_view name) const {
  std::int32_t matches = 0;
  for (void* element : records_) {
    const auto* record = static_cast<const Attr*>(element);
    if (StrBuffer::compareTextsIgnoreCase(record->getName(), name) == 0) ++matches;
  }
  return matches;
}

bool Attributes::add(std::u16string_view name, std::u16string_view value) {
  // Caps each length so the int32 length fields can hold it. For example, a name of 2147483647
  // characters is refused.
  constexpr std::size_t MAX_LENGTH = std::numeric_limits<std::int32_t>::max() - 1;
  if (name.size() > MAX_LENGTH || value.size() > MAX_LENGTH) return false;
  Attr* record = AttrFactory::obtainRecord();
  if (record == nullptr) return false;
  bool ok = true;
  // Both copies are attempted even if the first fails. On failure, the record goes back through
  // releaseRecord instead of into the list, along with any copy that did succeed.
  record->name = copyText(name, ok);
  record->nameLength = static_cast<std::int32_t>(name.size());
  record->value = copyText(value, ok);
  record->valueLength = static_cast<std::int32_t>(value.size());
  if (!ok) {
    AttrFactory::releaseRecord(record);
    return false;
  }
  // There is no check for an existing name, so adding a name twice keeps two records.
  records_.add(record);
  return true;
}

std::int32_t Attributes::remove(std::u16string_view name) {
  std::int32_t removed = 0;
  // Walks from the end so that removing index i never shifts an entry not yet visited. For
  // example, records a, b, A remove indices 2 and 0 and return 2.
  for (std::int32_t i = records_.getLength() - 1; i >= 0; --i) {
    auto* record = static_cast<Attr*>(records_.get(i));
    if (StrBuffer::compareTextsIgnoreCase(record->getName(), name) == 0) {
      records_.remove(i);
      AttrFactory::releaseRecord(record);
      ++removed;
    }
  }
  return removed;
}

void Attributes::removeAll() {
  for (void* element : records_)
    AttrFactory::releaseRecord(static_cast<Attr*>(element));
  // Each record was already released above, so the list is emptied without disposing of them a
  // second time.
  records_.removeAllWithoutDisposing();
}

}  // namespace s::xml
