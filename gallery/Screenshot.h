#pragma once

#include <string>

#include "s/gui/native/draw/MemDC.h"
#include "s/thread/Pool.h"

namespace tintery::gallery {

class Gallery;

// The gallery painted off-screen exactly as the window paints it: a drawing
// area of the gallery's size starting in the button face colour. Null when
// no drawing area can be had.
s::thread::Owned<s::gui::win::MemDC> renderGallery(Gallery& gallery);

// Renders the gallery and writes the picture as a PNG file at `path` (UTF-8),
// replacing a file of that name only once the new one is complete. False,
// with the reason in `error`, when it cannot.
bool writeScreenshot(Gallery& gallery, const std::string& path, std::string& error);

}  // namespace tintery::gallery
