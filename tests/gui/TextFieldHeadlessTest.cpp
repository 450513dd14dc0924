#include <gtest/gtest.h>

#include <string>

#include "GuiFixtures.h"
#include "s/gui/drawer/SystemColors.h"
#include "s/gui/win/FocusChain.h"
#include "s/gui/win/TextField.h"

namespace s::gui::test {
namespace {

using native::MessageKind;
using native::NativeMessage;
using native::headless::Op;
using win::TextField;

// Two text fields on a headless window, fed keys as the native layer
// delivers them; the headless display's in-process clipboard plays the
// system's.
class TextFieldHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    box = screen.box(400, 100);
    for (auto& field : fields) {
      field = thread::obtainOwned<TextField>();
      field->setFixedSize(120, 24);
      box->add(field.get());
      field->addChangeListener(&events);
    }
  }
  native::headless::HeadlessWindow* window(TextField& field) { return screen.headless(field); }
  // A key as the native layer hands it over: key symbol, modifiers, text.
  bool key(TextField& field, std::int32_t sym, std::int32_t modifiers = 0,
           std::u16string text = {}) {
    NativeMessage message;
    message.kind = MessageKind::KeyDown;
    message.key = sym;
    message.modifiers = modifiers;
    message.text = std::move(text);
    return window(field)->send(message);
  }
  bool ctrl(TextField& field, char letter) { return key(field, letter, native::MOD_CONTROL); }
  std::size_t changes(const TextField& field) const {
    std::size_t n = 0;
    for (const Recorder::Event& event : events.events)
      n += event.source == &field && event.code == TextField::TEXT_CHANGED ? 1 : 0;
    return n;
  }

  Screen screen;
  thread::Owned<win::Box> box;
  thread::Owned<TextField> fields[2];
  Recorder events;
};

TEST_F(TextFieldHeadless, ATypedCharacterRepaintsOnceAndTellsOnce) {
  TextField& field = *fields[0];
  field.requestFocus();
  screen.display.clearCalls();
  EXPECT_TRUE(key(field, 'a', 0, u"a"));
  EXPECT_EQ(field.getText(), u"a");
  EXPECT_EQ(screen.display.count(Op::REPAINT, window(field)), 1);
  EXPECT_EQ(changes(field), 1u);
  // Moving the caret changes nothing to tell.
  EXPECT_TRUE(key(field, native::KEY_LEFT));
  EXPECT_EQ(changes(field), 1u);
}

TEST_F(TextFieldHeadless, CopyAndPasteGoThroughTheClipboard) {
  TextField& from = *fields[0];
  TextField& to = *fields[1];
  from.setText(u"carried", false);
  ctrl(from, 'a');
  ctrl(from, 'c');
  EXPECT_EQ(screen.display.selectionText(native::SELECTION_CLIPBOARD), u"carried");
  // Selecting offers the primary selection too.
  EXPECT_EQ(screen.display.selectionText(native::SELECTION_PRIMARY), u"carried");
  ctrl(to, 'v');
  EXPECT_EQ(to.getText(), u"");  // the answer comes as a message, later
  screen.display.deliverPosted();
  EXPECT_EQ(to.getText(), u"carried");
  EXPECT_EQ(changes(to), 1u);
  // Cut takes the text out and can be undone.
  ctrl(to, 'a');
  ctrl(to, 'x');
  EXPECT_EQ(to.getText(), u"");
  ctrl(to, 'z');
  EXPECT_EQ(to.getText(), u"carried");
  EXPECT_EQ(changes(to), 3u);
}

TEST_F(TextFieldHeadless, APasswordNeverReachesTheSelections) {
  TextField& field = *fields[0];
  screen.display.setSelectionText(native::SELECTION_CLIPBOARD, u"before");
  field.setPassword(true);
  field.setText(u"secret", false);
  ctrl(field, 'a');
  ctrl(field, 'c');
  ctrl(field, 'x');
  EXPECT_EQ(screen.display.selectionText(native::SELECTION_CLIPBOARD), u"before");
  EXPECT_EQ(screen.display.selectionText(native::SELECTION_PRIMARY), u"");
  EXPECT_EQ(field.getText(), u"secret");
}

TEST_F(TextFieldHeadless, ReadOnlyRefusesPasteButCopies) {
  TextField& field = *fields[0];
  field.setText(u"fixed", false);
  field.setEditable(false);
  EXPECT_FALSE(field.isEditable());
  screen.display.setSelectionText(native::SELECTION_CLIPBOARD, u"new");
  ctrl(field, 'v');
  screen.display.deliverPosted();
  key(field, 'x', 0, u"x");
  EXPECT_EQ(field.getText(), u"fixed");
  ctrl(field, 'a');
  ctrl(field, 'c');
  EXPECT_EQ(screen.display.selectionText(native::SELECTION_CLIPBOARD), u"fixed");
  EXPECT_EQ(changes(field), 0u);
}

// The window moves the focus with Tab: the field takes arrows, not Tab,
// and is in the focus order from the start.
TEST_F(TextFieldHeadless, TabIsTheWindowsAndTheFieldIsAFocusStop) {
  TextField& field = *fields[0];
  NativeMessage query;
  query.kind = MessageKind::DialogCode;
  window(field)->send(query);
  EXPECT_NE(query.result & native::WANTS_ARROWS, 0);
  EXPECT_EQ(query.result & (native::WANTS_TAB | native::WANTS_ALL_KEYS), 0);
  EXPECT_TRUE(field.isFocusable());
  EXPECT_EQ(win::nextFocus(box.get(), nullptr, false), &field);
  EXPECT_EQ(win::nextFocus(box.get(), &field, false), fields[1].get());
}

TEST_F(TextFieldHeadless, FocusStartsTheBlinkAndShowsTheCaretSpot) {
  TextField& field = *fields[0];
  field.requestFocus();
  EXPECT_EQ(window(field)->timers().count(TextField::BLINK_TIMER), 1u);
  EXPECT_TRUE(field.isCaretShown());
  // Painting tells the input method where the caret is: at the text's
  // start here (nothing is measured headless), under the line.
  native::headless::RecordingPainter painter;
  NativeMessage paint;
  paint.kind = MessageKind::Paint;
  paint.dc = &painter;
  window(field)->send(paint);
  EXPECT_EQ(window(field)->caretSpot().x, TextField::PADDING_X);
  EXPECT_EQ(window(field)->caretSpot().y, field.getHeight() / 2);
  window(field)->fireTimer(TextField::BLINK_TIMER);
  EXPECT_FALSE(field.isCaretShown());
  fields[1]->requestFocus();
  EXPECT_EQ(window(field)->timers().count(TextField::BLINK_TIMER), 0u);
}

TEST_F(TextFieldHeadless, BackgroundByState) {
  TextField& field = *fields[0];
  const auto insideFill = [&] {
    native::headless::RecordingPainter painter;
    NativeMessage paint;
    paint.kind = MessageKind::Paint;
    paint.dc = &painter;
    window(field)->send(paint);
    // The fill inside the frame.
    for (const auto& fill : painter.fills) {
      if (fill.rect == native::Rect{1, 1, 118, 22}) return fill.color;
    }
    return native::Color{0x123456};
  };
  EXPECT_EQ(insideFill(), drawer::SystemColors::WINDOW);
  field.setBackgroundColor(255, 255, 200, false);
  EXPECT_EQ(insideFill(), native::rgb(255, 255, 200));
  field.setEditable(false);
  EXPECT_EQ(insideFill(), native::systemSettings().buttonFace);
  field.setEditable(true);
  field.setEnabled(false);
  EXPECT_EQ(insideFill(), native::systemSettings().buttonFace);
}

}  // namespace
}  // namespace s::gui::test
