/*
 * Turns key presses into UTF-8 text through an X input method. open finds the locale's input
 * method, falling back to the built-in one, and attach gives each top-level window one input
 * context, preferring one that shows text at the caret. setSpot records the caret per window and
 * passes it to the window's context. detach destroys a window's context, and close destroys every
 * context before the method itself. lookup uses Xutf8LookupString for windows that have a context,
 * and otherwise converts XLookupString's Latin-1 bytes to UTF-8.
 */
#include "s/gui/native/x11/InputMethod.h"

#include <X11/Xutil.h>

#include <array>

namespace s::gui::native::x11 {

void InputMethod::open(Display* display) {
  // The program's locale decides which input method is found; the built-in
  // one is used when the locale names none.
  XSetLocaleModifiers("");
  method_ = XOpenIM(display, nullptr, nullptr, nullptr);
  if (method_ == nullptr) {
    // "@im=none" selects the built-in method when the locale's method cannot be opened. If method_
    // is still null, attach does nothing and lookup uses Latin-1 for every window.
    XSetLocaleModifiers("@im=none");
    method_ = XOpenIM(display, nullptr, nullptr, nullptr);
  }
}

void InputMethod::close() {
  // Every context is destroyed before the method it was created from is closed.
  for (auto& [window, context] : contexts_)
    XDestroyIC(context);
  contexts_.clear();
  if (method_ != nullptr) XCloseIM(method_);
  method_ = nullptr;
}

XIMStyle InputMethod::style() const {
  constexpr XIMStyle AT_CARET = XIMPreeditPosition | XIMStatusNothing;
  constexpr XIMStyle OWN_WINDOW = XIMPreeditNothing | XIMStatusNothing;
  XIMStyles* styles = nullptr;
  // XGetIMValues returns the name of the first value it could not get, so any non-null return
  // counts as failure.
  if (XGetIMValues(method_, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr) {
    return OWN_WINDOW;
  }
  bool atCaret = false;
  // Only the exact pairing of position preedit with no status counts. A method that offers
  // position preedit with another status style gets OWN_WINDOW.
  for (unsigned short i = 0; i < styles->count_styles; ++i)
    atCaret = atCaret || styles->supported_styles[i] == AT_CARET;
  XFree(styles);
  return atCaret ? AT_CARET : OWN_WINDOW;
}

void InputMethod::attach(Window topLevel) {
  if (method_ == nullptr || contexts_.count(topLevel) != 0) return;
  const XIMStyle inputStyle = style();
  XIC context = nullptr;
  if ((inputStyle & XIMPreeditPosition) != 0) {
    XPoint origin{0, 0};
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &origin, nullptr);
    context = XCreateIC(method_, XNInputStyle, inputStyle, XNClientWindow, topLevel, XNFocusWindow,
                        topLevel, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
  }
  // When the server refuses the caret style, or it was not offered, the plain style is tried.
  if (context == nullptr) {
    context = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                        topLevel, XNFocusWindow, topLevel, nullptr);
  }
  if (context != nullptr) contexts_[topLevel] = context;
}

void InputMethod::setSpot(Window topLevel, int x, int y) {
  const auto clamp = [](int value) {
    // XPoint holds shorts, so coordinates are clamped, for example 40000 to 32767 and -40000 to
    // -32768.
    return static_cast<short>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
  };
  XPoint point{clamp(x), clamp(y)};
  // Stored even when the window has no context, so spot() can still return it.
  spots_[topLevel] = point;
  auto found = contexts_.find(topLevel);
  if (found == contexts_.end()) return;
  // Contexts without text at the caret ignore the spot.
  XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &point, nullptr);
  XSetICValues(found->second, XNPreeditAttributes, preedit, nullptr);
  XFree(preedit);
}

bool InputMethod::spot(Window topLevel, int& x, int& y) const {
  auto found = spots_.find(topLevel);
  if (found == spots_.end()) return false;
  x = found->second.x;
  y = found->second.y;
  return true;
}

void InputMethod::detach(Window topLevel) {
  spots_.erase(topLevel);
  auto found = contexts_.find(topLevel);
  if (found == contexts_.end()) return;
  XDestroyIC(found->second);
  contexts_.erase(found);
}

void InputMethod::focus(Window topLevel, bool in) {
  auto found = contexts_.find(topLevel);
  if (found == contexts_.end()) return;
  if (in) {
    XSetICFocus(found->second);
  } else {
    XUnsetICFocus(found->second);
  }
}

std::string InputMethod::lookup(Window topLevel, XKeyEvent& event, KeySym& keySym) {
  keySym = NoSymbol;
  auto found = contexts_.find(topLevel);
  if (found == contexts_.end()) {
    std::array<char, 32> latin1{};
    const int length =
        XLookupString(&event, latin1.data(), static_cast<int>(latin1.size()), &keySym, nullptr);
    std::string text;
    for (int i = 0; i < length && i < static_cast<int>(latin1.size()); ++i) {
      const auto byte = static_cast<unsigned char>(latin1[static_cast<std::size_t>(i)]);
      if (byte < 0x80) {
        text.push_back(static_cast<char>(byte));
      } else {
        // Latin-1 byte to two UTF-8 bytes: 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
        text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      }
    }
    return text;
  }
  std::string text(64, '\0');
  Status status = 0;
  int length = Xutf8LookupString(found->second, &event, text.data(), static_cast<int>(text.size()),
                                 &keySym, &status);
  // On overflow the return value is the length the text needs, so the buffer is resized and the
  // same event is looked up again.
  if (status == XBufferOverflow && length > 0) {
    text.assign(static_cast<std::size_t>(length), '\0');
    length = Xutf8LookupString(found->second, &event, text.data(), length, &keySym, &status);
  }
  // The status says which outputs are valid: XLookupKeySym carries no text, XLookupChars carries
  // no key symbol, and XLookupNone carries neither.
  if (status != XLookupChars && status != XLookupBoth) length = 0;
  if (status != XLookupKeySym && status != XLookupBoth) keySym = NoSymbol;
  if (length < 0 || static_cast<std::size_t>(length) > text.size()) length = 0;
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace s::gui::native::x11
