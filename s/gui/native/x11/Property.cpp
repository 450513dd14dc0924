#include "s/gui/native/x11/Property.h"

#include <X11/Xatom.h>

namespace s::gui::native::x11 {

namespace {

// Asked for in 32-bit units per request.
constexpr long CHUNK_LONGS = 16384;

}  // namespace

bool readPropertyBytes(Display* display, Window window, Atom property, bool deleteAfter,
                       std::size_t maxBytes, PropertyBytes& out) {
  out = {};
  long offset = 0;
  bool ok = true;
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, offset, CHUNK_LONGS, False, AnyPropertyType,
                           &type, &format, &items, &after, &data) != Success) {
      return false;
    }
    if (type == None) {
      if (data != nullptr) XFree(data);
      return false;
    }
    out.type = type;
    out.format = format;
    if (format != 8) {
      // Only the type matters then (an INCR announcement).
      if (data != nullptr) XFree(data);
      break;
    }
    if (items > maxBytes - out.bytes.size() || (items > 0 && data == nullptr)) {
      if (data != nullptr) XFree(data);
      ok = false;
      break;
    }
    out.bytes.append(reinterpret_cast<const char*>(data), items);
    XFree(data);
    if (after == 0) break;
    // A chunk that is not a whole number of 32-bit units can only be the last.
    if (items % 4 != 0 || items == 0 || after > maxBytes - out.bytes.size()) {
      ok = false;
      break;
    }
    offset += static_cast<long>(items / 4);
  }
  if (deleteAfter) XDeleteProperty(display, window, property);
  return ok;
}

bool readPropertyAtoms(Display* display, Window window, Atom property, std::size_t maxAtoms,
                       std::vector<Atom>& out) {
  out.clear();
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const long wanted = static_cast<long>(maxAtoms);
  if (XGetWindowProperty(display, window, property, 0, wanted, False, XA_ATOM, &type, &format,
                         &items, &after, &data) != Success) {
    return false;
  }
  const bool ok = type == XA_ATOM && format == 32 && data != nullptr && items <= maxAtoms;
  if (ok) {
    // Format 32 data comes as an array of long, whatever the size of long.
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    out.assign(atoms, atoms + items);
  }
  if (data != nullptr) XFree(data);
  return ok;
}

bool readPropertyLongs(Display* display, Window window, Atom property, Atom type,
                       std::size_t maxItems, std::vector<unsigned long>& out) {
  out.clear();
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, static_cast<long>(maxItems), False, type,
                         &actualType, &format, &items, &after, &data) != Success) {
    return false;
  }
  const bool ok =
      actualType == type && format == 32 && data != nullptr && items <= maxItems && after == 0;
  if (ok) {
    // Format 32 data comes as an array of long, whatever the size of long.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    out.assign(values, values + items);
  }
  if (data != nullptr) XFree(data);
  return ok;
}

}  // namespace s::gui::native::x11
