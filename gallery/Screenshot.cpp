/*
 * Paints the gallery into an off-screen drawing area and saves it as a PNG file, first under a
 * hidden temporary name beside the target, then renamed onto the target.
 */
#include "gallery/Screenshot.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "gallery/Gallery.h"
#include "s/gui/native/NativeWindow.h"
#include "s/str/Utf.h"

namespace tintery::gallery {

s::thread::Owned<s::gui::win::MemDC> renderGallery(Gallery& gallery) {
  auto dc = s::thread::obtainOwned<s::gui::win::MemDC>();
  const Size size = gallery.size();
  // Null when no drawing area can be had or it cannot be created at the gallery's size.
  if (!dc || !dc->create(size.width, size.height)) return nullptr;
  // The button face goes down first, because the gallery paints over a background it does not fill
  // itself.
  dc->fillRect({0, 0, size.width, size.height}, s::gui::native::systemSettings().buttonFace);
  gallery.paint(*dc);
  return dc;
}

bool writeScreenshot(Gallery& gallery, const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  auto dc = renderGallery(gallery);
  if (!dc) {
    error = "cannot paint the gallery off-screen";
    return false;
  }
  // The picture goes to a hidden file next to the target first, so that a
  // failed write never leaves half a picture under the target's name.
  const fs::path target(path);
  // "shot.png" becomes ".shot.png.<pid>.part" in the same folder, so the rename stays on one file
  // system and two running copies never share a partial file.
  std::string hidden = target.filename().string();
  hidden.insert(0, 1, '.');
  hidden.append(".").append(std::to_string(getpid())).append(".part");
  const fs::path partial = target.parent_path() / hidden;
  std::error_code ignored;
  // A leftover from an earlier failed run is removed; a missing file is no error.
  fs::remove(partial, ignored);
  if (!dc->writePng(s::str::utf8ToUtf16(partial.string()))) {
    fs::remove(partial, ignored);
    error = "cannot write " + path;
    return false;
  }
  std::error_code renamed;
  // The rename replaces an existing target only now that the picture is complete.
  fs::rename(partial, target, renamed);
  if (renamed) {
    fs::remove(partial, ignored);
    error = "cannot write " + path + ": " + renamed.message();
    return false;
  }
  return true;
}

}  // namespace tintery::gallery
