#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "s/gui/IDrawContext.h"
#include "s/gui/IWindow.h"
#include "s/gui/Measuring.h"
#include "s/gui/drawer/DrawRect.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/win/Component.h"
#include "s/gui/win/Font.h"
#include "s/gui/win/control/PressTracker.h"
#include "s/lang/Localizer.h"

namespace s::gui::drawer {
class ISkin;
}

namespace s::gui::win {

// What every control shares, so that no control repeats it: its text
// (literal or by text id, fetched again after each language change), its
// font with a setter per field, the skin of its window, painting (the
// native layer hands a drawing context that reaches the screen in one step),
// the pointer and left button followed as a look state, focus, keys, wheel
// and timers routed to small overridable steps. `Interface` is the control's
// interface, an ITextControl.
template <class Interface>
class Control : public Component<Interface>, protected native::IMessageHook {
 public:
  // IEventListener: the window's language and skin changes.
  void onEvent(base::IObject* source, std::int32_t code) override {
    if (source == nullptr || source != static_cast<base::IObject*>(this->getWindow())) return;
    if (code == events::window::TEXTS_CHANGED) {
      refreshText();
    } else if (code == events::window::SKIN_CHANGED) {
      skinChanged();
      relayout();
    }
  }

  // Texts.
  void setText(std::u16string_view text) override {
    if (this->handedToWindowThread([&] { setText(text); })) return;
    textId_ = -1;
    text_.assign(text);
    textChanged();
  }
  void setTextId(std::int32_t textId) override {
    if (this->handedToWindowThread([&] { setTextId(textId); })) return;
    textId_ = textId;
    refreshText();
  }
  std::u16string_view getText() const override { return text_; }
  std::int32_t getTextId() const override { return textId_; }

  // Font.
  Font& getFont() override { return *font_; }
  const Font& font() const { return *font_; }
  std::int32_t getFontHeight() const override { return font_->getHeight(); }
  void setFontHeight(std::int32_t v) override {
    changeFont([&](Font& f) { f.setHeight(v); });
  }
  std::int32_t getFontWidth() const override { return font_->getWidth(); }
  void setFontWidth(std::int32_t v) override {
    changeFont([&](Font& f) { f.setWidth(v); });
  }
  std::int32_t getFontEscapement() const override { return font_->getEscapement(); }
  void setFontEscapement(std::int32_t v) override {
    changeFont([&](Font& f) { f.setEscapement(v); });
  }
  std::int32_t getFontWeight() const override { return font_->getWeight(); }
  void setFontWeight(std::int32_t v) override {
    changeFont([&](Font& f) { f.setWeight(v); });
  }
  bool isFontItalic() const override { return font_->isItalic(); }
  void setFontItalic(bool on) override {
    changeFont([&](Font& f) { f.setItalic(on); });
  }
  bool isFontUnderline() const override { return font_->isUnderline(); }
  void setFontUnderline(bool on) override {
    changeFont([&](Font& f) { f.setUnderline(on); });
  }
  bool isFontStrikeOut() const override { return font_->isStrikeOut(); }
  void setFontStrikeOut(bool on) override {
    changeFont([&](Font& f) { f.setStrikeOut(on); });
  }
  std::uint8_t getFontCharSet() const override { return font_->getCharSet(); }
  void setFontCharSet(std::uint8_t v) override {
    changeFont([&](Font& f) { f.setCharSet(v); });
  }
  std::uint8_t getFontOutPrecision() const override { return font_->getOutPrecision(); }
  void setFontOutPrecision(std::uint8_t v) override {
    changeFont([&](Font& f) { f.setOutPrecision(v); });
  }
  std::uint8_t getFontClipPrecision() const override { return font_->getClipPrecision(); }
  void setFontClipPrecision(std::uint8_t v) override {
    changeFont([&](Font& f) { f.setClipPrecision(v); });
  }
  std::uint8_t getFontQuality() const override { return font_->getQuality(); }
  void setFontQuality(std::uint8_t v) override {
    changeFont([&](Font& f) { f.setQuality(v); });
  }
  std::uint8_t getFontPitchAndFamily() const override { return font_->getPitchAndFamily(); }
  void setFontPitchAndFamily(std::uint8_t v) override {
    changeFont([&](Font& f) { f.setPitchAndFamily(v); });
  }
  std::u16string_view getFontFaceName() const override { return font_->getFaceName(); }
  void setFontFaceName(std::u16string_view v) override {
    changeFont([&](Font& f) { f.setFaceName(v); });
  }
  native::Color getFontTextColor() const override { return font_->getTextColor(); }
  void setFontTextColor(native::Color v) override {
    changeFont([&](Font& f) { f.setTextColor(v); });
  }
  void setBold(bool on) override {
    changeFont([&](Font& f) { f.setBold(on); });
  }
  bool isBold() const override { return font_->isBold(); }

  // Sizes: what the control's content needs, plus nothing (controls have no
  // insets). Fixed sizes replace the measured ones.
  std::int32_t getMinWidth() const override { return measuredMin().width; }
  std::int32_t getMinHeight() const override { return measuredMin().height; }
  std::int32_t getMinClientWidth() const override { return getMinWidth(); }
  std::int32_t getMinClientHeight() const override { return getMinHeight(); }
  std::int32_t getPreferredWidth() const override {
    const std::int32_t measured = measuredPreferred().width;
    const IComponent* parent = this->getParent();
    return fillWidth_ && parent != nullptr ? std::max(measured, parent->getClientWidth())
                                           : measured;
  }
  std::int32_t getPreferredHeight() const override {
    const std::int32_t measured = measuredPreferred().height;
    const IComponent* parent = this->getParent();
    return fillHeight_ && parent != nullptr ? std::max(measured, parent->getClientHeight())
                                            : measured;
  }
  std::int32_t getPreferredClientWidth() const override { return getPreferredWidth(); }
  std::int32_t getPreferredClientHeight() const override { return getPreferredHeight(); }
  // A fixed width or height (-1: measured).
  void setFixedSize(std::int32_t width, std::int32_t height) {
    fixedWidth_ = width;
    fixedHeight_ = height;
    relayout();
  }
  // The control would take its parent's whole client width (height) when
  // the layout has room for it; it still needs no more than it measures.
  void setFillParent(bool width, bool height) {
    fillWidth_ = width;
    fillHeight_ = height;
    relayout();
  }

  void setEnabled(bool on) override {
    if (this->handedToWindowThread([&] { setEnabled(on); })) return;
    Component<Interface>::setEnabled(on);
    this->repaint();
  }

  void clear() override {
    Component<Interface>::clear();
    if (font_ == nullptr) font_ = Font::obtain();
    font_->clear();
    text_.clear();
    textId_ = -1;
    tracker_ = control::PressTracker{};
    fixedWidth_ = fixedHeight_ = -1;
    fillWidth_ = fillHeight_ = false;
    // Controls show the window's skin behind them unless given a colour.
    this->setTransparent(false);
  }

 protected:
  Control() = default;
  ~Control() override {
    if (font_ != nullptr) font_->recycle();
  }

  // --- What controls override ---

  // Paints the client area; `dc` is in client coordinates. The background
  // of a transparent control is its parents' painting, already there.
  virtual void paint(IDrawContext& dc, const drawer::DrawRect& client) = 0;
  // The content's smallest and preferred sizes, measured in `dc`.
  virtual TextSize measure(IDrawContext& dc, TextSize& minimum) const = 0;
  // The text changed (set, or fetched after a language change).
  virtual void textChanged() { relayout(); }
  // The font changed.
  virtual void fontChanged() { relayout(); }
  // The window's skin changed: drop drawers taken from the old one.
  virtual void skinChanged() {}
  // Whether the pointer goes through the control to what lies beneath.
  virtual bool isMouseTransparent() const { return true; }
  // Whether the pointer's hover and presses change the look.
  virtual bool tracksPointer() const { return false; }
  // Pointer steps in client coordinates. `pressed` runs after the look
  // became pressed; `released` with whether it was a click.
  virtual void pressed(std::int32_t, std::int32_t) {}
  virtual void dragged(std::int32_t, std::int32_t) {}
  virtual void released(std::int32_t, std::int32_t, bool) {}
  virtual void doubleClicked(std::int32_t x, std::int32_t y) { pressed(x, y); }
  virtual void hovered(bool) {}
  // A key for the control; false hands it to the parent.
  virtual bool keyDown(const native::NativeMessage&) { return false; }
  virtual bool keyUp(const native::NativeMessage&) { return false; }
  // A wheel turn over the control; false hands it to the parent.
  virtual bool wheel(const native::NativeMessage&) { return false; }
  virtual void timer(std::int32_t) {}
  // A private message for the control; false: not one of its own.
  virtual bool privateMessage(native::NativeMessage&) { return false; }
  virtual void focusChanged(bool) { this->repaint(); }
  // Any other message, before the defaults below; true when handled.
  virtual bool otherMessage(native::NativeMessage&) { return false; }

  // --- Helpers for controls ---

  std::int32_t look() const { return tracker_.look(); }
  // Where the pointer was on the screen at the pointer message being handled.
  std::int32_t pointerScreenX() const { return pointerScreenX_; }
  std::int32_t pointerScreenY() const { return pointerScreenY_; }
  const control::PressTracker& tracker() const { return tracker_; }
  // Ends a press as if the button went up outside (a control disabled
  // while pressed).
  void cancelPress() {
    if (tracker_.cancel()) this->repaint();
    if (this->native() != nullptr && this->native()->hasCapture())
      this->native()->setCapture(false);
  }
  drawer::ISkin* skin() const {
    IWindow* window = this->getWindow();
    return window != nullptr ? window->getSkin() : nullptr;
  }
  lang::Localizer* localizer() const {
    IWindow* window = this->getWindow();
    return window != nullptr ? window->getLocalizer() : nullptr;
  }
  // Measures again and asks the parent to lay out, then repaints.
  void relayout() {
    IComponent* parent = this->getParent();
    if (parent != nullptr) parent->invalidateLayout();
    this->repaint();
  }
  drawer::DrawRect clientRect() const {
    return {0, 0, this->getClientWidth(), this->getClientHeight()};
  }
  // Fills the client area with the control's own colour unless it is
  // transparent.
  void paintBackground(IDrawContext& dc) const {
    if (this->isTransparent()) return;
    dc.fillRect({0, 0, this->getClientWidth(), this->getClientHeight()},
                this->getBackgroundColor());
  }
  // The dotted rectangle of the control with the keyboard focus.
  static void paintFocusFrame(IDrawContext& dc, const drawer::DrawRect& r, native::Color color) {
    for (std::int32_t x = r.left; x < r.right; x += 2) {
      dc.fillRect({x, r.top, 1, 1}, color);
      dc.fillRect({x, r.bottom - 1, 1, 1}, color);
    }
    for (std::int32_t y = r.top; y < r.bottom; y += 2) {
      dc.fillRect({r.left, y, 1, 1}, color);
      dc.fillRect({r.right - 1, y, 1, 1}, color);
    }
  }
  std::int32_t clientX(const native::NativeMessage& m) const {
    return m.screenX - this->getScreenX();
  }
  std::int32_t clientY(const native::NativeMessage& m) const {
    return m.screenY - this->getScreenY();
  }
  bool insideClient(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < this->getWidth() && y < this->getHeight();
  }
  // Hands a message to the parent's native window.
  bool passToParent(native::NativeMessage& message) {
    IComponent* parent = this->getParent();
    native::INativeWindow* parentNative = parent != nullptr ? parent->getNativeWindow() : nullptr;
    if (parentNative == nullptr) return false;
    parentNative->send(message);
    return true;
  }

  native::IMessageHook* messageHook() override { return this; }

  void nativeCreated() override {
    IWindow* window = this->getWindow();
    if (window != nullptr) {
      window->addWindowListener(events::window::TEXTS_CHANGED, this);
      window->addWindowListener(events::window::SKIN_CHANGED, this);
    }
    if (textId_ >= 0) fetchText();
  }
  void destroyNative() override {
    IWindow* window = this->getWindow();
    if (window != nullptr && this->native() != nullptr) {
      window->removeWindowListener(events::window::TEXTS_CHANGED, this);
      window->removeWindowListener(events::window::SKIN_CHANGED, this);
    }
    tracker_ = control::PressTracker{};
    Component<Interface>::destroyNative();
  }

  bool beforeDefault(native::NativeMessage& message) override {
    using native::MessageKind;
    if (otherMessage(message)) return true;
    switch (message.kind) {
      case MessageKind::Paint: {
        if (message.dc == nullptr) return true;
        IDrawContext& dc = *static_cast<IDrawContext*>(message.dc);
        paint(dc, clientRect());
        return true;
      }
      case MessageKind::EraseBackground:
        return true;
      case MessageKind::MouseEnter:
      case MessageKind::MouseMove:
      case MessageKind::MouseLeave:
        pointerMoved(message);
        return true;
      case MessageKind::LeftButtonDown:
      case MessageKind::LeftButtonDoubleClick:
        leftDown(message);
        return true;
      case MessageKind::LeftButtonUp:
        leftUp(message);
        return true;
      case MessageKind::CaptureLost:
        if (tracker_.cancel()) this->repaint();
        return true;
      case MessageKind::KeyDown:
        if (keyDown(message)) return true;
        return passToParent(message);
      case MessageKind::KeyUp:
        return keyUp(message);
      case MessageKind::MouseWheel:
        if (wheel(message)) return true;
        return passToParent(message);
      case MessageKind::Timer:
        timer(message.code);
        return true;
      case MessageKind::FocusGained:
      case MessageKind::FocusLost:
        focusChanged(message.kind == MessageKind::FocusGained);
        return true;
      case MessageKind::Private:
        return privateMessage(message);
      case MessageKind::RightButtonDown:
      case MessageKind::RightButtonUp:
      case MessageKind::MiddleButtonDown:
      case MessageKind::MiddleButtonUp:
        return passToParent(message);
      case MessageKind::Detached:
        this->forgetNative();
        return true;
      default:
        return false;
    }
  }
  void afterDefault(native::NativeMessage& message) override {
    if (message.kind == native::MessageKind::HitTest && message.result == native::HIT_CLIENT &&
        isMouseTransparent()) {
      message.result = native::HIT_TRANSPARENT;
    }
  }

 private:
  template <class Change>
  void changeFont(Change&& change) {
    if (this->handedToWindowThread([&] { changeFont(change); })) return;
    change(*font_);
    fontChanged();
  }

  void fetchText() {
    lang::Localizer* texts = localizer();
    if (texts != nullptr && textId_ >= 0) text_.assign(texts->getText(textId_));
  }
  void refreshText() {
    if (textId_ < 0) return;
    fetchText();
    textChanged();
  }

  TextSize measuredPreferred() const {
    TextSize minimum;
    return fixed(measureNow(minimum));
  }
  TextSize measuredMin() const {
    TextSize minimum;
    measureNow(minimum);
    return fixed(minimum);
  }
  TextSize measureNow(TextSize& minimum) const {
    IDrawContext* dc = measuringContext();
    if (dc == nullptr) return {};
    return measure(*dc, minimum);
  }
  TextSize fixed(TextSize size) const {
    if (fixedWidth_ >= 0) size.width = fixedWidth_;
    if (fixedHeight_ >= 0) size.height = fixedHeight_;
    return size;
  }

  void pointerMoved(const native::NativeMessage& message) {
    notePointer(message);
    const std::int32_t x = clientX(message);
    const std::int32_t y = clientY(message);
    const bool inside = message.kind != native::MessageKind::MouseLeave && insideClient(x, y);
    const bool wasInside = tracker_.isInside();
    if (tracksPointer() && this->isEnabled() && tracker_.pointerAt(inside)) this->repaint();
    if (wasInside != inside) hovered(inside);
    if (tracker_.isPressed() && message.kind == native::MessageKind::MouseMove) dragged(x, y);
  }
  void leftDown(const native::NativeMessage& message) {
    if (!this->isEnabled()) return;
    notePointer(message);
    if (this->isFocusable()) this->requestFocus();
    const std::int32_t x = clientX(message);
    const std::int32_t y = clientY(message);
    if (this->native() != nullptr) this->native()->setCapture(true);
    if (tracker_.press() && tracksPointer()) this->repaint();
    if (message.kind == native::MessageKind::LeftButtonDoubleClick) {
      doubleClicked(x, y);
    } else {
      pressed(x, y);
    }
  }
  void leftUp(const native::NativeMessage& message) {
    notePointer(message);
    const bool wasPressed = tracker_.isPressed();
    const std::int32_t x = clientX(message);
    const std::int32_t y = clientY(message);
    bool clicked = false;
    if (tracker_.release(insideClient(x, y), clicked) && tracksPointer()) this->repaint();
    if (this->native() != nullptr && this->native()->hasCapture())
      this->native()->setCapture(false);
    if (wasPressed) released(x, y, clicked);
  }

  void notePointer(const native::NativeMessage& message) {
    pointerScreenX_ = message.screenX;
    pointerScreenY_ = message.screenY;
  }

  Font* font_ = nullptr;
  std::u16string text_;
  std::int32_t textId_ = -1;
  control::PressTracker tracker_;
  std::int32_t fixedWidth_ = -1;
  std::int32_t fixedHeight_ = -1;
  bool fillWidth_ = false;
  bool fillHeight_ = false;
  std::int32_t pointerScreenX_ = 0;
  std::int32_t pointerScreenY_ = 0;
};

}  // namespace s::gui::win
