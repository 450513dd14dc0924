#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <string>
#include <vector>

namespace s::gui::native::x11 {

// Reading a window property written by another client: in bounded chunks,
// never more than the caller allows, checking format and sizes as the server
// reports them.
struct PropertyBytes {
  Atom type = None;
  int format = 0;
  std::string bytes;  // format 8 data; empty for other formats
};

// The property as bytes (format 8), read whole up to `maxBytes`; the type is
// reported for any format (INCR transfers announce themselves with format
// 32). Deletes the property afterwards when asked. False when it is missing,
// larger than allowed or malformed.
bool readPropertyBytes(Display* display, Window window, Atom property, bool deleteAfter,
                       std::size_t maxBytes, PropertyBytes& out);

// A list of atoms (type ATOM, format 32), at most `maxAtoms` of them.
bool readPropertyAtoms(Display* display, Window window, Atom property, std::size_t maxAtoms,
                       std::vector<Atom>& out);

// A list of 32-bit items of the given type (CARDINAL, WINDOW ...), at most
// `maxItems` of them; false when the property is missing, of another type or
// format, or longer.
bool readPropertyLongs(Display* display, Window window, Atom property, Atom type,
                       std::size_t maxItems, std::vector<unsigned long>& out);

}  // namespace s::gui::native::x11
