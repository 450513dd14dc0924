#include "s/gui/native/NativeWindow.h"

namespace s::gui::native {

SystemSettings& systemSettings() {
  static SystemSettings settings;
  return settings;
}

}  // namespace s::gui::native
