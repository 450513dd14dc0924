/*
 * Drives the text field's editor directly, with no window. A table of cases loads a text with
 * caret and anchor marks, sends each stroke through key(), and compares the marked result and the
 * last copied text with the expected ones. Separate tests cover keys the editor leaves unhandled,
 * paste requests and pasted line breaks, the undo limit, double-click runs, password masking and
 * caret positions around surrogate pairs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "s/gui/native/NativeWindow.h"
#include "s/gui/win/textfield/TextEditor.h"
#include "s/str/Utf.h"

namespace s::gui::test {
namespace {

using native::MOD_CONTROL;
using native::MOD_SHIFT;
using win::textfield::KeyAction;
using win::textfield::TextEditor;

// A state written as text with "|" at the caret and "^" at the anchor (left
// out when no text is selected).
void load(TextEditor& editor, std::u16string_view state) {
  std::u16string text;
  std::int32_t caret = 0;
  // -1 stands for no "^" in the state, which leaves the selection empty.
  std::int32_t anchor = -1;
  // A mark takes the position given by the number of text units before it and is not part of the
  // text.
  for (char16_t c : state) {
    if (c == u'|') {
      caret = static_cast<std::int32_t>(text.size());
    } else if (c == u'^') {
      anchor = static_cast<std::int32_t>(text.size());
    } else {
      text.push_back(c);
    }
  }
  editor.setText(text);
  // The anchor is placed first and the selection is then extended to the caret, so either may lie
  // left of the other. "a^bc|d" loads text "abcd" with anchor 1 and caret 3, and "a|bc^d" loads
  // the same range reversed.
  editor.moveTo(anchor >= 0 ? anchor : caret, false);
  editor.moveTo(caret, true);
}

std::u16string state(const TextEditor& editor) {
  const std::u16string& text = editor.text();
  std::u16string out;
  // The loop runs one past the last unit so that a caret or anchor at the end is written. The
  // caret is written in preference to the anchor, so an empty selection prints as "|" alone.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const auto at = static_cast<std::int32_t>(i);
    if (at == editor.caret()) {
      out.push_back(u'|');
    } else if (at == editor.anchor()) {
      out.push_back(u'^');
    }
    if (i < text.size()) out.push_back(text[i]);
  }
  return out;
}

// One input event: a key code with modifier bits, and the text it produced, if any.
struct Stroke {
  std::int32_t key;
  std::int32_t modifiers;
  std::u16string typed;
};

Stroke key(std::int32_t sym, std::int32_t modifiers = 0) {
  return {sym, modifiers, {}};
}
// Typing is sent as key code 0 with no modifiers and only the text.
Stroke type(std::u16string text) {
  return {0, 0, std::move(text)};
}
// The lower-case letter is the key code for a Ctrl shortcut; the caps-lock case sends 'X' instead.
Stroke ctrl(char letter, std::int32_t more = 0) {
  return {letter, MOD_CONTROL | more, {}};
}

struct Case {
  const char* name;
  const char16_t* start;
  std::vector<Stroke> keys;
  const char16_t* expected;
  // What the last Ctrl+C or Ctrl+X put on the clipboard.
  const char16_t* clip = u"";
  bool password = false;
  bool readOnly = false;
};

// "\U0001F600" is one character of two UTF-16 units.
const std::vector<Case> CASES = {
    {"typing inserts at the caret", u"ac|", {key(native::KEY_LEFT), type(u"b")}, u"ab|c"},
    {"typing replaces the selection", u"a^bc|d", {type(u"X")}, u"aX|d"},
    {"control characters are not typed", u"a|", {type(u"\x01"), type(u"\t")}, u"a |"},
    {"shift+left extends, left collapses to the start",
     u"abcd|",
     {key(native::KEY_LEFT, MOD_SHIFT), key(native::KEY_LEFT, MOD_SHIFT), key(native::KEY_LEFT)},
     u"ab|cd"},
    {"shift+home and shift+end select to the ends",
     u"ab|cd",
     {key(native::KEY_HOME, MOD_SHIFT)},
     u"|ab^cd"},
    {"end moves without selecting", u"a^b|cd", {key(native::KEY_END)}, u"abcd|"},
    {"ctrl+right goes to the end of the next word",
     u"|one two",
     {key(native::KEY_RIGHT, MOD_CONTROL), key(native::KEY_RIGHT, MOD_CONTROL)},
     u"one two|"},
    {"ctrl+left skips blanks and punctuation back to a word's start",
     u"one, two|",
     {key(native::KEY_LEFT, MOD_CONTROL), key(native::KEY_LEFT, MOD_CONTROL)},
     u"|one, two"},
    {"ctrl+shift+left selects a word",
     u"one two|",
     {key(native::KEY_LEFT, MOD_CONTROL | MOD_SHIFT)},
     u"one |two^"},
    {"backspace removes a selection only", u"a^bc|d", {key(native::KEY_BACKSPACE)}, u"a|d"},
    {"delete removes a selection only", u"a|bc^d", {key(native::KEY_DELETE)}, u"a|d"},
    {"backspace removes a surrogate pair whole",
     u"a\U0001F600|b",
     {key(native::KEY_BACKSPACE)},
     u"a|b"},
    {"delete removes a surrogate pair whole", u"a|\U0001F600b", {key(native::KEY_DELETE)}, u"a|b"},
    {"arrows step over a surrogate pair",
     u"a|\U0001F600b",
     {key(native::KEY_RIGHT), type(u"-")},
     u"a\U0001F600-|b"},
    {"a combining mark stays with its letter",
     u"e\u0301|x",
     {key(native::KEY_LEFT), type(u"-")},
     u"-|e\u0301x"},
    {"ctrl+backspace removes the word before",
     u"one two|",
     {key(native::KEY_BACKSPACE, MOD_CONTROL)},
     u"one |"},
    {"ctrl+delete removes the word after",
     u"|one two",
     {key(native::KEY_DELETE, MOD_CONTROL)},
     u"| two"},
    {"undo takes back a run of typing at once",
     u"x|",
     {type(u"a"), type(u"b"), type(u"c"), ctrl('z')},
     u"x|"},
    {"undo takes back steps one by one",
     u"x|",
     {type(u"a"), key(native::KEY_LEFT), type(u"b"), ctrl('z')},
     u"x|a"},
    {"undo brings back an erased selection",
     u"a^bc|d",
     {key(native::KEY_DELETE), ctrl('z')},
     u"a^bc|d"},
    {"undo after cut", u"a^bc|d", {ctrl('x'), ctrl('z')}, u"a^bc|d", u"bc"},
    {"ctrl+a selects all", u"ab|c", {ctrl('a')}, u"^abc|"},
    {"ctrl+c copies and keeps the text", u"a^bc|d", {ctrl('c')}, u"a^bc|d", u"bc"},
    {"ctrl+x with caps lock still cuts", u"a^bc|d", {{'X', MOD_CONTROL, {}}}, u"a|d", u"bc"},
    {"read-only refuses typing, erasing and cutting",
     u"a^bc|d",
     {type(u"X"), key(native::KEY_BACKSPACE), ctrl('x')},
     u"a^bc|d",
     u"",
     false,
     true},
    {"read-only still moves, selects and copies",
     u"ab|cd",
     {key(native::KEY_END, MOD_SHIFT), ctrl('c')},
     u"ab^cd|",
     u"cd",
     false,
     true},
    {"password refuses copy", u"^secret|", {ctrl('c')}, u"^secret|", u"", true},
    {"password refuses cut", u"^secret|", {ctrl('x')}, u"^secret|", u"", true},
    {"password word steps go to the ends",
     u"my pass|",
     {key(native::KEY_LEFT, MOD_CONTROL)},
     u"|my pass",
     u"",
     true},
};

class TextEditorKeys : public ::testing::TestWithParam<Case> {};

TEST_P(TextEditorKeys, LeavesTextCaretAndSelection) {
  const Case& c = GetParam();
  TextEditor editor;
  load(editor, c.start);
  editor.setPassword(c.password);
  editor.setReadOnly(c.readOnly);
  std::u16string clip;
  for (const Stroke& stroke : c.keys) {
    const auto result = editor.key(stroke.key, stroke.modifiers, stroke.typed);
    // Only COPY results update clip. The cut cases expect their text here too, so Ctrl+X also
    // reports COPY while it removes the selection.
    if (result.action == KeyAction::COPY) clip = result.clip;
  }
  EXPECT_EQ(str::utf16ToUtf8(state(editor)), str::utf16ToUtf8(c.expected));
  EXPECT_EQ(str::utf16ToUtf8(clip), str::utf16ToUtf8(c.clip));
}

// Test names allow only letters, digits and underscores, so every other character becomes '_':
// "ctrl+a selects all" becomes "ctrl_a_selects_all".
INSTANTIATE_TEST_SUITE_P(Table, TextEditorKeys, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != 0; ++p) {
                             name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p
                                                                                         : '_');
                           }
                           return name;
                         });

TEST(TextEditor, KeysThatAreNotTheFieldsPassOn) {
  TextEditor editor;
  editor.setText(u"abc");
  // Tab, Shift+Tab, Return, Ctrl+Q, and Alt+F with its typed "f" must all be left unhandled, and
  // none may change the text.
  for (const Stroke& stroke : {key(native::KEY_TAB),
                               key(native::KEY_TAB, MOD_SHIFT),
                               key(native::KEY_RETURN),
                               ctrl('q'),
                               {'f', native::MOD_ALT, u"f"}}) {
    EXPECT_FALSE(editor.key(stroke.key, stroke.modifiers, stroke.typed).handled) << stroke.key;
  }
  EXPECT_EQ(editor.text(), u"abc");
}

TEST(TextEditor, PasteAsksTheFieldUnlessReadOnly) {
  TextEditor editor;
  EXPECT_EQ(editor.key('v', MOD_CONTROL, u"").action, KeyAction::PASTE);
  // Shift+Insert asks for a paste just as Ctrl+V does. The editor only reports the action and is
  // given no clipboard text.
  EXPECT_EQ(editor.key(native::KEY_INSERT, MOD_SHIFT, u"").action, KeyAction::PASTE);
  editor.setReadOnly(true);
  EXPECT_EQ(editor.key('v', MOD_CONTROL, u"").action, KeyAction::NONE);
}

TEST(TextEditor, PastedLineBreaksBecomeSpacesAndUndoAsOneStep) {
  TextEditor editor;
  editor.setText(u"ab");
  editor.moveTo(1, false);
  // "\r\n" and "\n" each become one space, so five units go in after "a". This gives the text "ax
  // y zb" and caret 1 + 5 = 6.
  ASSERT_TRUE(editor.paste(u"x\r\ny\nz"));
  EXPECT_EQ(editor.text(), u"ax y zb");
  EXPECT_EQ(editor.caret(), 6);
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(editor.text(), u"ab");
  // The whole paste was one step, so nothing is left to undo.
  EXPECT_FALSE(editor.undo());
}

TEST(TextEditor, UndoKeepsABoundedNumberOfSteps) {
  TextEditor editor;
  // There are UNDO_LIMIT + 5 single-step edits. Only the last UNDO_LIMIT can be undone, so the
  // five oldest "a"s remain.
  for (std::size_t i = 0; i < TextEditor::UNDO_LIMIT + 5; ++i) {
    editor.type(u"a");
    editor.moveTo(0, false);  // ends the run of typing: one step each
  }
  std::size_t undone = 0;
  while (editor.undo())
    ++undone;
  EXPECT_EQ(undone, TextEditor::UNDO_LIMIT);
  EXPECT_EQ(editor.text().size(), 5u);
}

TEST(TextEditor, DoubleClickWordsAndRuns) {
  struct Word {
    std::int32_t at;
    std::int32_t start;
    std::int32_t end;
  };
  // "alpha, beta  gamma": a word, punctuation, blanks and the end each make
  // their own run.
  TextEditor editor;
  editor.setText(u"alpha, beta  gamma");
  // At 5, the boundary after "alpha", the run that starts there is chosen: the comma. At 12 both
  // blanks form one run. At 18, the end of the text, the last word is chosen.
  for (const Word& w : {Word{2, 0, 5}, Word{5, 5, 6}, Word{6, 6, 7}, Word{8, 7, 11},
                        Word{12, 11, 13}, Word{18, 13, 18}}) {
    editor.selectWord(w.at);
    EXPECT_EQ(editor.selectionStart(), w.start) << w.at;
    EXPECT_EQ(editor.selectionEnd(), w.end) << w.at;
  }
}

TEST(TextEditor, PasswordShowsOneMaskPerCharacter) {
  TextEditor editor;
  editor.setText(u"a\U0001F600b");
  editor.setPassword(true);
  EXPECT_EQ(editor.displayText(), u"***");
  // The emoji is two UTF-16 units but one mask. Display index 2 sits after it, which is text index
  // 3, and textIndex maps it back.
  EXPECT_EQ(editor.displayIndex(3), 2);
  EXPECT_EQ(editor.textIndex(2), 3);
  editor.selectWord(1);  // a password is one word: no blanks are told
  EXPECT_EQ(editor.selectionEnd() - editor.selectionStart(), 4);
}

TEST(TextEditor, PointerPositionsNeverSplitAPair) {
  TextEditor editor;
  editor.setText(u"a\U0001F600b");
  editor.moveTo(2, false);  // between the halves
  // The caret snaps back to the start of the pair, and textIndex maps the same split position to
  // 1.
  EXPECT_EQ(editor.caret(), 1);
  EXPECT_EQ(editor.textIndex(2), 1);
}

}  // namespace
}  // namespace s::gui::test
