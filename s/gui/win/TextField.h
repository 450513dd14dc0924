#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "s/gui/ITextField.h"
#include "s/gui/drawer/IText.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/gui/win/control/Listeners.h"
#include "s/gui/win/textfield/TextEditor.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// A single-line edit field. The editing model (textfield::TextEditor) holds
// the text, the caret and the selection; the field feeds it the keys and
// the pointer, paints it with the text drawer (its own, else the skin's),
// keeps the caret in view by scrolling sideways, blinks the caret while it
// has the focus and tells the input method where the caret is. Copy and cut
// go to the clipboard, every selection to the primary selection, and the
// middle button pastes the primary selection at the pointer.
class TextField final : public thread::PooledObject<TextField, Control<ITextField>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_TextField";
  // The caret's blink and the scrolling while a drag is past an edge.
  static constexpr std::int32_t BLINK_TIMER = 1;
  static constexpr std::int32_t BLINK_MS = 530;
  static constexpr std::int32_t DRAG_SCROLL_TIMER = 2;
  static constexpr std::int32_t DRAG_SCROLL_MS = 50;
  // Room between the frame and the text, left and right; above and below.
  static constexpr std::int32_t PADDING_X = 3;
  static constexpr std::int32_t PADDING_Y = 3;
  // The width a field asks for, and the least it takes.
  static constexpr std::int32_t PREFERRED_WIDTH = 150;
  static constexpr std::int32_t MIN_WIDTH = 24;

  TextField() { clear(); }
  ~TextField() override { clear(); }
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;

  void clear() override;

  // IComponent: read-only is "not editable".
  bool isEditable() const override { return !editor_.isReadOnly(); }
  void setEditable(bool on) override;

  // ITextControl and ITextField.
  std::u16string_view getText() const override { return editor_.text(); }
  void setText(std::u16string_view text) override { setText(text, true); }
  void setText(std::u16string_view text, bool notify) override;
  bool isEmpty() const override { return editor_.text().empty(); }
  void clearText() override { setText(u"", true); }
  void selectAll() override;
  void setPassword(bool on) override;
  bool isPassword() const override { return editor_.isPassword(); }
  void addChangeListener(events::IEventListener* listener) override;
  void removeChangeListener(events::IEventListener* listener) override;
  void addEnterListener(events::IEventListener* listener) override;
  void removeEnterListener(events::IEventListener* listener) override;
  void addFocusLostListener(events::IEventListener* listener) override;
  void removeFocusLostListener(events::IEventListener* listener) override;

  void setDrawer(drawer::IText* drawer, bool owned);
  // What tests and the window read back.
  const textfield::TextEditor& editor() const { return editor_; }
  std::int32_t scrollOffset() const { return scroll_; }
  bool isCaretShown() const { return caretOn_ && focused_; }

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;
  void textChanged() override;
  void fontChanged() override { relayout(); }
  bool isMouseTransparent() const override { return false; }
  void pressed(std::int32_t x, std::int32_t y) override;
  void dragged(std::int32_t x, std::int32_t y) override;
  void released(std::int32_t x, std::int32_t y, bool clicked) override;
  void doubleClicked(std::int32_t x, std::int32_t y) override;
  bool keyDown(const native::NativeMessage& message) override;
  void timer(std::int32_t id) override;
  bool privateMessage(native::NativeMessage& message) override;
  void focusChanged(bool gained) override;
  bool otherMessage(native::NativeMessage& message) override;
  void afterDefault(native::NativeMessage& message) override;
  void nativeCreated() override;

 private:
  drawer::IText* textDrawer() const { return drawer_.get(skin()); }
  void tellChange() { control::tell(changeListeners_, this, TEXT_CHANGED); }
  // After a key or a pointer action: the caret shows (the blink starts
  // over), the selection goes to the primary selection, one repaint.
  void edited();
  void offerPrimary();
  void restartBlink();
  void stopDrag();
  void middlePressed(const native::NativeMessage& message);
  void clipboardText(const native::NativeMessage& message);
  // TextFieldPaint.cpp: text positions as the last paint measured them.
  void measureOffsets(IDrawContext& dc, std::u16string_view shown);
  void scrollToCaret(std::int32_t viewWidth);
  std::int32_t indexAt(std::int32_t x) const;
  std::int32_t xOf(std::int32_t displayIndex) const;
  std::int32_t lineHeight(IDrawContext& dc) const;

  textfield::TextEditor editor_;
  mutable control::DrawerChoice<drawer::IText> drawer_;
  control::ListenerList changeListeners_;
  control::ListenerList enterListeners_;
  control::ListenerList focusLostListeners_;
  // setText's notify flag while the control base applies the text.
  bool notifyOnSet_ = true;
  bool focused_ = false;
  bool caretOn_ = false;
  bool dragging_ = false;
  // Where the drag is, for scrolling past an edge (client x).
  std::int32_t dragX_ = 0;
  std::int32_t modifiers_ = 0;
  // The x of each display index in the text (from the text's start), the
  // shown text they were measured for, and the font revision.
  std::vector<std::int32_t> offsets_;
  std::u16string measured_;
  std::uint32_t measuredRevision_ = 0;
  std::int32_t scroll_ = 0;
  std::int32_t viewWidth_ = 0;
  // The caret's last painted x (client), for the blink's small repaint.
  std::int32_t caretX_ = 0;
  // The selection last offered as the primary selection.
  std::u16string offeredPrimary_;
  // A paste asked for: which selection answers it (-1: none).
  std::int32_t pendingPaste_ = -1;
};

}  // namespace s::gui::win
