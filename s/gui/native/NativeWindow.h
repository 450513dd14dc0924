#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a toolkit component needs from the platform's windowing layer. One
// INativeWindow backs each component; it is always created as a child of its
// parent component's native window, on the same user-interface thread (on X11:
// one Display per user-interface thread, one child X window per component).
// This header is portable: no platform header is included here or by any file
// outside s/gui/native/.
namespace s::gui::native {

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool operator==(const Rect&) const = default;
};

// 24-bit colour 0x00BBGGRR, as components store it.
using Color = std::uint32_t;

constexpr Color rgb(std::int32_t r, std::int32_t g, std::int32_t b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Drawing entry point handed to a component with a paint message. The drawing
// context of the skins grows out of this; components here only fill.
class IPainter {
 public:
  virtual ~IPainter() = default;
  virtual void fillRect(const Rect& rect, Color color) = 0;
};

// The kinds of native message a component's hook sees.
enum class MessageKind : std::int32_t {
  FilesDropped,     // `paths`: the dropped files as local paths
  MouseMove,        // `screenX`, `screenY`: pointer position
  LeftButtonDown,   // `screenX`, `screenY`
  MouseWheel,       // `screenX`, `screenY`, `wheelNotches` (> 0: away from the user)
  Paint,            // `painter`, `rect`: the area to paint, client coordinates
  EraseBackground,  //
  HitTest,          // `screenX`, `screenY`; the answer goes into `result` (HitResult)
  KeyDown,          // `key`: platform key code
  DialogCode,       // the answer goes into `result` (DialogCode bits)
  Private,          // `code`: one of the toolkit's private message numbers; `component`, `text`
};

enum HitResult : std::int32_t { HIT_CLIENT = 1, HIT_TRANSPARENT = -1 };

// Bits of the answer to a DialogCode query.
enum DialogCode : std::int32_t { WANTS_ARROWS = 1, WANTS_TAB = 2, WANTS_ALL_KEYS = 4 };

struct NativeMessage {
  MessageKind kind = MessageKind::Private;
  std::int32_t code = 0;
  std::int32_t screenX = 0;
  std::int32_t screenY = 0;
  std::int32_t wheelNotches = 0;
  std::int32_t key = 0;
  Rect rect;
  IPainter* painter = nullptr;
  std::vector<std::u16string> paths;
  std::u16string text;
  // The component a private message is about (an s::gui::IComponent).
  void* component = nullptr;
  // The answer of the message, where it has one (hit test, dialog code).
  std::int32_t result = 0;
  // Set while a container offers the message to one of its children: the
  // child then leaves passing it further on to the container that asked.
  bool offered = false;
};

// A component's view of the messages of its native window. `beforeDefault`
// runs first; when it reports handled, the platform's default handling and
// `afterDefault` are skipped.
class IMessageHook {
 public:
  virtual ~IMessageHook() = default;
  virtual bool beforeDefault(NativeMessage& message) = 0;
  virtual void afterDefault(NativeMessage& message) = 0;
};

// One native child window. All calls happen on the user-interface thread that
// created the window.
class INativeWindow {
 public:
  virtual ~INativeWindow() = default;

  // Creates a child window with the given bounds (parent client coordinates)
  // and visibility; `hook` sees its messages (may be null).
  virtual INativeWindow* createChild(const Rect& bounds, bool visible, IMessageHook* hook) = 0;
  // Destroys this window and every child window below it. The object must not
  // be used afterwards; a window being destroyed does not call its hook.
  virtual void destroy() = 0;

  // Moves and resizes in one call (parent client coordinates).
  virtual void setBounds(const Rect& bounds) = 0;
  virtual Rect getBounds() const = 0;
  virtual void show(bool visible) = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  // Redraws the rectangle of the client area now (erasing it first when asked).
  virtual void repaintRect(const Rect& rect, bool erase) = 0;
  // Screen position of the client origin.
  virtual void clientOriginOnScreen(std::int32_t& x, std::int32_t& y) const = 0;
  // Pointer capture (on X11 a pointer grab): all pointer messages go to this
  // window until it is released.
  virtual void setCapture(bool on) = 0;
  virtual bool hasCapture() const = 0;
  // Whether file drops (as local paths) and URL drops reach this window.
  virtual void acceptDrops(bool files, bool urls) = 0;
  // Ends the drop being delivered (on X11: answers the drop source).
  virtual void finishDrop() = 0;
  // Delivers a message synchronously on the calling thread: the hook first,
  // then (unless handled) the default handling and the hook's afterDefault.
  // Returns whether the hook handled it.
  virtual bool send(NativeMessage& message) = 0;
};

// System settings the toolkit reads. The native layer fills them in when the
// user-interface thread starts; the values here are the defaults without one.
struct SystemSettings {
  Color buttonFace = rgb(240, 240, 240);
  Color inactiveCaptionText = rgb(0, 0, 0);
  // Lines scrolled per wheel notch.
  std::int32_t wheelScrollLines = 3;
};

SystemSettings& systemSettings();

}  // namespace s::gui::native
