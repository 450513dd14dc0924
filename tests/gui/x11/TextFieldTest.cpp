/*
 * Exercises a text field inside a real X11 window from outside the program: a second display
 * connection injects pointer and key events with XTest and plays other clients that own, serve or
 * request the CLIPBOARD and PRIMARY selections. The TextFieldX11 fixture builds a window with two
 * fields and registers one shared event log as each field's change, enter and focus-lost listener.
 * It then maps the window and gives it the input focus before any test runs. Reads of field state
 * go through onUi so they run on the window's UI thread while the test thread keeps driving X
 * events. SelectionsX11 tests selection transfer on the native window alone, with serveClipboard
 * as a scripted owner that answers each conversion request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "X11Fixture.h"
#include "s/gui/Measuring.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/native/x11/X11Toolkit.h"
#include "s/gui/win/TextField.h"
#include "s/gui/win/Window.h"
#include "s/str/Utf.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace s::gui::test {
namespace {

using win::TextField;

// A window component with two text fields side by side, driven by a second
// client with XTest; that client also plays other programs that own or ask
// for the clipboard and the primary selection.
class TextFieldX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    // The peer connection comes first because every fake event and every selection helper below
    // goes through it.
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
    window = thread::obtainOwned<win::Window>();
    ASSERT_TRUE(window->create(native::x11::X11Toolkit::instance()));
    window->setBounds(100, 80, 340, 60);
    // Fields are created and attached on the UI thread, and every field reports to the same log,
    // so tests count events per source field.
    onUi([&] {
      for (auto& field : fields) {
        field = thread::obtainOwned<TextField>();
        window->add(field.get());
        field->addChangeListener(&events);
        field->addEnterListener(&events);
        field->addFocusLostListener(&events);
      }
    });
    window->setVisible(true, false);
    // The native id is cast to an Xlib Window so the peer can query the window and give it the
    // focus.
    xid = static_cast<Window>(window->getNativeWindow()->nativeId());
    // Waits until the server reports the window as viewable, because X refuses input focus on a
    // window that is not viewable.
    ASSERT_TRUE(waitUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(peer, xid, &attributes) != 0 &&
             attributes.map_state == IsViewable;
    }));
    XSetInputFocus(peer, xid, RevertToParent, CurrentTime);
    XSync(peer, False);
    // Two unmapped 1x1 windows on the peer: selectionOwner stands for another program that holds a
    // selection, and requestor receives the SelectionNotify and the property when the test pastes.
    selectionOwner = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
    requestor = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
  }
  void TearDown() override {
    // Fields are released on the UI thread before the window, matching how they were created; this
    // is skipped when SetUp stopped before a window existed.
    if (window) {
      onUi([&] {
        for (auto& field : fields)
          field.reset();
      });
      window.reset();
    }
    // Closing the peer connection also destroys the selectionOwner and requestor windows it
    // created.
    if (peer != nullptr) XCloseDisplay(peer);
  }

  void onUi(const std::function<void()>& task) {
    // The helpers below read their results right after this returns, so they depend on call
    // running the task before it returns.
    window->getNativeWindow()->handle()->call([&](native::INativeWindow&) { task(); });
  }
  std::u16string textOf(TextField& field) {
    std::u16string text;
    onUi([&] { text.assign(field.getText()); });
    return text;
  }
  // Selection start and end.
  std::pair<std::int32_t, std::int32_t> selectionOf(TextField& field) {
    std::pair<std::int32_t, std::int32_t> selection;
    onUi([&] { selection = {field.editor().selectionStart(), field.editor().selectionEnd()}; });
    return selection;
  }
  bool focused(TextField& field) {
    bool has = false;
    onUi([&] { has = field.hasFocus(); });
    return has;
  }
  // The screen point of the text's index `prefix.size()` in the field
  // (the text unscrolled), half-way down.
  std::pair<int, int> pointAt(TextField& field, std::u16string_view prefix) {
    int x = 0;
    int y = 0;
    onUi([&] {
      // Sums the field's screen x, its left padding and the measured width of prefix, then
      // subtracts the current scroll; e.g. prefix u"al" gives the boundary after "al", where a
      // press puts the caret at index 2.
      x = field.getScreenX() + TextField::PADDING_X - field.scrollOffset() +
          measuringContext()->measureText(prefix, field.getFont()).width;
      y = field.getScreenY() + field.getHeight() / 2;
    });
    return {x, y};
  }

  void moveTo(std::pair<int, int> point) {
    // Screen -1 means the pointer's current screen, so the coordinates are absolute on that
    // screen.
    XTestFakeMotionEvent(peer, -1, point.first, point.second, CurrentTime);
  }
  void click(std::pair<int, int> point, unsigned int button = Button1) {
    moveTo(point);
    XTestFakeButtonEvent(peer, button, True, CurrentTime);
    XTestFakeButtonEvent(peer, button, False, CurrentTime);
    // Only flushes and never waits; callers wait on the visible effect instead.
    XFlush(peer);
  }
  // A key with modifier keys held (keysyms of Control_L, Shift_L).
  void key(KeySym sym, std::vector<KeySym> held = {}) {
    // Modifiers go down before the key and come up after it, so the key event carries their state.
    for (KeySym modifier : held)
      XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, modifier), True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(peer, sym);
    XTestFakeKeyEvent(peer, code, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, False, CurrentTime);
    for (KeySym modifier : held)
      XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, modifier), False, CurrentTime);
    XFlush(peer);
  }
  void typeLower(const char* letters) {
    // Only lowercase letters and space work here: a lowercase ASCII letter's char value is its
    // keysym, and no Shift is pressed.
    for (const char* c = letters; *c != 0; ++c)
      key(*c == ' ' ? XK_space : static_cast<KeySym>(*c));
  }
  // Clicks into the field and waits until it has the focus.
  void focusByClick(TextField& field) {
    // A point at index 0 always lies inside the field, whatever text it holds.
    click(pointAt(field, u""));
    ASSERT_TRUE(waitUntil([&] { return focused(field); }));
  }

  // Passing False interns the atom, creating it when the server does not yet know the name.
  Atom atom(const char* name) { return XInternAtom(peer, name, False); }

  // Another program's copy: `selectionOwner` takes the selection, then
  // (serveUntil) answers requests for UTF8_STRING with `text` until `done`
  // holds.
  void own(Atom selection) {
    XSetSelectionOwner(peer, selection, selectionOwner, CurrentTime);
    // XSync makes sure the server has recorded the new owner before the field is driven to paste.
    XSync(peer, False);
  }
  bool serveUntil(const std::string& text, const std::function<bool()>& done) {
    // Every poll drains all pending peer events and answers each SelectionRequest; any other event
    // is dropped. Only UTF8_STRING gets data, and every other target is refused with property
    // None.
    return waitUntil([&] {
      while (XPending(peer) > 0) {
        XEvent event;
        XNextEvent(peer, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        if (request.target == atom("UTF8_STRING")) {
          // The property goes onto the requestor's window before the notify is sent, so it is
          // already there when the requestor reads it.
          XChangeProperty(peer, request.requestor, request.property, request.target, 8,
                          PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
          reply.property = request.property;
        }
        // With an empty event mask the event goes to the client that created the requestor window.
        XSendEvent(peer, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(peer);
      }
      return done();
    });
  }

  // Another program pasting: converts the selection to `target` and reads
  // the answer; `type` is what it came as (None when refused).
  std::string fetch(Atom selection, Atom target, Atom* type = nullptr) {
    const Atom property = atom("TEST_PASTE");
    // Deleting the property first means a value left by an earlier fetch cannot be read as this
    // answer.
    XDeleteProperty(peer, requestor, property);
    XConvertSelection(peer, selection, target, property, requestor, CurrentTime);
    XFlush(peer);
    XEvent event{};
    const bool answered = waitUntil(
        [&] { return XCheckTypedWindowEvent(peer, requestor, SelectionNotify, &event) == True; });
    if (type != nullptr) *type = None;
    // A refusal and a missing answer both give an empty string, with type left as None.
    if (!answered || event.xselection.property == None) return {};
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads up to 1<<16 32-bit units and deletes the property in the same request.
    XGetWindowProperty(peer, requestor, property, 0, 1 << 16, True, AnyPropertyType, &actual,
                       &format, &items, &after, &data);
    if (type != nullptr) *type = actual;
    std::string bytes;
    if (data != nullptr && format == 8) bytes.assign(reinterpret_cast<char*>(data), items);
    // Format 32 data (such as a TARGETS list) comes back from Xlib as an array of longs, which
    // matches Atom, so each atom name is appended followed by a space.
    if (data != nullptr && format == 32) {
      for (unsigned long i = 0; i < items; ++i) {
        char* name = XGetAtomName(peer, reinterpret_cast<Atom*>(data)[i]);
        bytes += std::string(name) + " ";
        XFree(name);
      }
    }
    if (data != nullptr) XFree(data);
    return bytes;
  }

  // The second client, which fakes input and plays the other programs.
  Display* peer = nullptr;
  thread::Owned<win::Window> window;
  thread::Owned<TextField> fields[2];
  // Shared by both fields, so counts are always filtered by source field.
  EventLog events;
  Window xid = 0;
  Window selectionOwner = 0;
  Window requestor = 0;
};

TEST_F(TextFieldX11, TypingEditsAndTellsEachChange) {
  TextField& field = *fields[0];
  focusByClick(field);
  typeLower("hello");
  // Five letters give five changes.
  ASSERT_TRUE(waitUntil([&] { return textOf(field) == u"hello"; }));
  key(XK_BackSpace);
  // Backspace leaves "hell" with the caret at 4; Left moves it to 3, so the shifted X lands there
  // and gives "helXl".
  key(XK_Left);
  key(XK_X, {XK_Shift_L});
  ASSERT_TRUE(waitUntil([&] { return textOf(field) == u"helXl"; }));
  // 7 = five letters + one backspace + one X; the caret move changes nothing.
  EXPECT_EQ(events.count(&field, TextField::TEXT_CHANGED), 7u);
  // Ctrl+Z takes back the typing after the last caret move.
  key(XK_z, {XK_Control_L});
  EXPECT_TRUE(waitUntil([&] { return textOf(field) == u"hell"; }));
  // The other field stays empty, so keys reach only the focused field.
  EXPECT_EQ(textOf(*fields[1]), u"");
}

TEST_F(TextFieldX11, DragSelectsAndOffersThePrimarySelection) {
  TextField& field = *fields[0];
  field.setText(u"alpha beta gamma", false);
  // A press at index 2 and a release at index 8 select "pha be"; the motion in between makes it a
  // drag.
  const auto from = pointAt(field, u"al");
  const auto to = pointAt(field, u"alpha be");
  moveTo(from);
  XTestFakeButtonEvent(peer, Button1, True, CurrentTime);
  moveTo({(from.first + to.first) / 2, from.second});
  moveTo(to);
  XTestFakeButtonEvent(peer, Button1, False, CurrentTime);
  XFlush(peer);
  ASSERT_TRUE(waitUntil([&] { return selectionOf(field) == std::pair{2, 8}; }));
  EXPECT_TRUE(focused(field));
  // The drag alone must make the field offer PRIMARY to other clients.
  EXPECT_EQ(fetch(XA_PRIMARY, atom("UTF8_STRING")), "pha be");
  // Shift+click extends from the same anchor.
  moveTo(pointAt(field, u"alpha beta g"));
  // Shift is held across the whole click so that the press carries the modifier.
  XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, XK_Shift_L), True, CurrentTime);
  click(pointAt(field, u"alpha beta g"));
  XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, XK_Shift_L), False, CurrentTime);
  XFlush(peer);
  // 12 is the length of "alpha beta g", and the anchor stays at 2.
  EXPECT_TRUE(waitUntil([&] { return selectionOf(field) == std::pair{2, 12}; }));
}

TEST_F(TextFieldX11, DoubleClickSelectsTheWord) {
  TextField& field = *fields[0];
  field.setText(u"alpha beta gamma", false);
  // Index 9 lies inside "beta"; two clicks at the same point select 6 to 10, the word without its
  // surrounding spaces.
  const auto inBeta = pointAt(field, u"alpha bet");
  click(inBeta);
  click(inBeta);
  ASSERT_TRUE(waitUntil([&] { return selectionOf(field) == std::pair{6, 10}; }));
  EXPECT_EQ(fetch(XA_PRIMARY, atom("UTF8_STRING")), "beta");
}

// Enter stays with the field; a key it has no use for goes on to the window.
TEST_F(TextFieldX11, EnterIsTakenAndTold) {
  TextField& field = *fields[0];
  EventLog windowKeys;
  window->addWindowListener(events::window::KEY_DOWN, &windowKeys);
  field.setText(u"abc", false);
  focusByClick(field);
  key(XK_Return);
  // Escape serves as a marker: once the window has seen its KEY_DOWN, Return, sent earlier, has
  // been handled too.
  key(XK_Escape);
  const base::IObject* source = window.get();
  ASSERT_TRUE(waitUntil([&] { return windowKeys.count(source, events::window::KEY_DOWN) == 1; }));
  // A single window key, and it is Escape, so Return never reached the window.
  EXPECT_EQ(window->getEventKey(), native::KEY_ESCAPE);
  EXPECT_EQ(events.count(&field, TextField::ENTER_PRESSED), 1u);
  EXPECT_EQ(textOf(field), u"abc");
  EXPECT_EQ(events.count(&field, TextField::TEXT_CHANGED), 0u);
  window->removeWindowListener(events::window::KEY_DOWN, &windowKeys);
}

TEST_F(TextFieldX11, LosingTheFocusIsToldByClickAndByTab) {
  TextField& first = *fields[0];
  TextField& second = *fields[1];
  focusByClick(first);
  // Clicking the second field is what takes the focus from the first.
  focusByClick(second);
  EXPECT_TRUE(waitUntil([&] { return events.count(&first, TextField::FOCUS_LOST) == 1; }));
  EXPECT_EQ(events.count(&second, TextField::FOCUS_LOST), 0u);
  // Tab is not the field's: the window moves the focus on, round to the first.
  key(XK_Tab);
  ASSERT_TRUE(waitUntil([&] { return focused(first); }));
  EXPECT_TRUE(waitUntil([&] { return events.count(&second, TextField::FOCUS_LOST) == 1; }));
  // Tab inserted no text into the field it reached.
  EXPECT_EQ(textOf(first), u"");
}

TEST_F(TextFieldX11, SetTextTellsChangeListenersOnlyWhenAsked) {
  TextField& field = *fields[0];
  field.setText(u"quiet", false);
  EXPECT_EQ(events.count(&field, TextField::TEXT_CHANGED), 0u);
  field.setText(u"loud", true);
  EXPECT_EQ(events.count(&field, TextField::TEXT_CHANGED), 1u);
  // clearText counts as a told change even though it takes no flag.
  field.clearText();
  EXPECT_EQ(events.count(&field, TextField::TEXT_CHANGED), 2u);
  EXPECT_EQ(textOf(field), u"");
}

TEST_F(TextFieldX11, CopyOffersTheClipboardToOtherPrograms) {
  TextField& field = *fields[0];
  // The text includes two characters beyond Latin-1, which tests each conversion target.
  field.setText(u"Gr\u00FC\u00DFe \u6771\u4EAC", false);
  focusByClick(field);
  // Ctrl+A selects everything and Ctrl+C copies it.
  key(XK_a, {XK_Control_L});
  key(XK_c, {XK_Control_L});
  const Atom clipboard = atom("CLIPBOARD");
  // The copy happens on the UI thread, so the peer waits until the server shows an owner.
  ASSERT_TRUE(waitUntil([&] { return XGetSelectionOwner(peer, clipboard) != None; }));
  EXPECT_EQ(fetch(clipboard, atom("UTF8_STRING")),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE6\x9D\xB1\xE4\xBA\xAC");
  Atom type = None;
  // As STRING, the two characters beyond Latin-1 become '?' and the others become single bytes;
  // type shows the owner answered rather than refused.
  EXPECT_EQ(fetch(clipboard, XA_STRING, &type),
            "Gr\xFC\xDF"
            "e ??");
  EXPECT_EQ(type, XA_STRING);
  // fetch turns the 32-bit atom list into space-separated names.
  const std::string targets = fetch(clipboard, atom("TARGETS"));
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  // An unsupported target is refused: empty bytes and type None.
  EXPECT_EQ(fetch(clipboard, atom("image/png"), &type), "");
  EXPECT_EQ(type, static_cast<Atom>(None));
}

TEST_F(TextFieldX11, CutInAPasswordLeavesTheClipboardAlone) {
  TextField& field = *fields[0];
  field.setPassword(true);
  field.setText(u"secret", false);
  const Atom clipboard = atom("CLIPBOARD");
  // The peer owns the clipboard first, so any copy or cut by the field would take ownership away
  // from selectionOwner.
  own(clipboard);
  focusByClick(field);
  key(XK_a, {XK_Control_L});
  key(XK_c, {XK_Control_L});
  key(XK_x, {XK_Control_L});
  key(XK_Return);  // after the others: once told, they have been handled
  ASSERT_TRUE(waitUntil([&] { return events.count(&field, TextField::ENTER_PRESSED) == 1; }));
  // An unchanged owner shows that neither copy nor cut claimed the clipboard, and the unchanged
  // text shows that cut removed nothing.
  EXPECT_EQ(XGetSelectionOwner(peer, clipboard), selectionOwner);
  EXPECT_EQ(textOf(field), u"secret");
}

TEST_F(TextFieldX11, PastesTheClipboardOfAnotherProgram) {
  TextField& field = *fields[0];
  field.setText(u"[]", false);
  focusByClick(field);
  // End then Left puts the caret between the brackets, at index 1.
  key(XK_End);
  key(XK_Left);
  own(atom("CLIPBOARD"));
  key(XK_v, {XK_Control_L});
  // The newline in the served bytes shows up as a space in the field.
  EXPECT_TRUE(serveUntil("caf\xC3\xA9\n\xF0\x9F\x98\x80",
                         [&] { return textOf(field) == u"[caf\u00E9 \U0001F600]"; }));
  // A whole paste is told as a single change.
  EXPECT_EQ(events.count(&field, TextField::TEXT_CHANGED), 1u);
}

TEST_F(TextFieldX11, MiddleClickPastesThePrimarySelectionAtThePointer) {
  TextField& field = *fields[0];
  field.setText(u"one three", false);
  own(XA_PRIMARY);
  // Button2 at index 4 pastes at the pointer; the caret was never placed there.
  click(pointAt(field, u"one "), Button2);
  EXPECT_TRUE(serveUntil("two ", [&] { return textOf(field) == u"one two three"; }));
  EXPECT_TRUE(focused(field));
}

TEST_F(TextFieldX11, ScrollsToKeepTheCaretInView) {
  TextField& field = *fields[0];
  focusByClick(field);
  for (int i = 0; i < 6; ++i)
    typeLower("scrolling ");
  // Six times ten characters gives 60.
  ASSERT_TRUE(waitUntil([&] { return textOf(field).size() == 60; }));
  std::int32_t scrolled = 0;
  std::int32_t width = 0;
  onUi([&] {
    scrolled = field.scrollOffset();
    width = measuringContext()->measureText(field.getText(), field.getFont()).width;
  });
  // The text's end (the caret) sits at the view's right edge.
  EXPECT_EQ(scrolled, width + 1 - (field.getWidth() - 2 * TextField::PADDING_X));
  // Home moves the caret to 0, which must bring the scroll back to 0.
  key(XK_Home);
  EXPECT_TRUE(waitUntil([&] {
    std::int32_t now = -1;
    onUi([&] { now = field.scrollOffset(); });
    return now == 0;
  }));
}

TEST_F(TextFieldX11, CaretBlinksWhileFocusedOnly) {
  TextField& field = *fields[0];
  const auto shown = [&] {
    bool on = false;
    onUi([&] { on = field.isCaretShown(); });
    return on;
  };
  // An unfocused field shows no caret.
  EXPECT_FALSE(shown());
  focusByClick(field);
  // Waiting for off and then on shows that the caret toggles while focused.
  ASSERT_TRUE(waitUntil([&] { return !shown(); }));
  ASSERT_TRUE(waitUntil([&] { return shown(); }));
  focusByClick(*fields[1]);
  // Checked without waiting: by the time the second field reports the focus, the first field's
  // caret must already be off.
  EXPECT_FALSE(shown());
}

// Colours: an editable field's own background, the button face when read
// only or disabled, the highlight behind a selection, the highlight frame
// of the focus.
TEST_F(TextFieldX11, ColoursFollowTheState) {
  TextField& field = *fields[0];
  field.setText(u"          ", false);  // blanks: the selection shows bare
  // Pixels are read from the field's own X window, so coordinates are relative to the field.
  const Window fieldWindow = static_cast<Window>(field.getNativeWindow()->nativeId());
  const auto colourAt = [&](int x, int y) {
    // Reads one pixel and masks it to 24 bits; on failure it returns a value wider than 24 bits,
    // which no compared colour can equal.
    XImage* image = XGetImage(peer, fieldWindow, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xDEADBEEFul;
    const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
  };
  const int y = field.getHeight() / 2;
  // A column left of the right padding, used only for background colours.
  const int beyondText = field.getWidth() - 2 * TextField::PADDING_X;
  // Three pixels into the first blank, where a selection highlight shows.
  const int inText = TextField::PADDING_X + 3;
  EXPECT_TRUE(waitUntil([&] { return colourAt(beyondText, y) == 0xFFFFFF; }));
  // Column 0 is the frame, which differs from the background.
  EXPECT_NE(colourAt(0, y), 0xFFFFFFul);  // the frame
  field.setEditable(false);
  EXPECT_TRUE(waitUntil([&] { return colourAt(beyondText, y) == 0xF0F0F0; }));
  field.setEditable(true);
  field.setEnabled(false);
  EXPECT_TRUE(waitUntil([&] { return colourAt(beyondText, y) == 0xF0F0F0; }));
  field.setEnabled(true);
  field.selectAll();
  EXPECT_TRUE(waitUntil([&] { return colourAt(inText, y) == 0x0078D7; }));
  // After selectAll the field is expected to have the focus, so the top-left frame pixel takes the
  // focus colour.
  EXPECT_EQ(colourAt(0, 0), 0x0078D7ul);  // focused
  // A transparent field shows its parent inside the frame.
  onUi([&] {
    // The parent's background and the transparency are changed together on the UI thread.
    window->getContent()->setBackgroundColor(200, 0, 0, true);
    field.setTransparent(true);
  });
  EXPECT_TRUE(waitUntil([&] { return colourAt(beyondText, y) == 0xC80000; }));
}

TEST_F(TextFieldX11, SelectAllMessageSelectsAndFocuses) {
  TextField& field = *fields[1];
  field.setText(u"all of it", false);
  native::NativeMessage message;
  message.kind = native::MessageKind::Private;
  message.code = TextField::SELECT_ALL_MESSAGE;
  // The private message is posted through the native handle, and the field acts on it on the UI
  // thread.
  ASSERT_TRUE(field.getNativeWindow()->handle()->post(message));
  // 9 is the length of "all of it".
  EXPECT_TRUE(waitUntil([&] { return selectionOf(field) == std::pair{0, 9}; }));
  EXPECT_TRUE(focused(field));
}

// The seam itself: a request nobody can answer still gets its answer.
class SelectionsX11 : public X11Test {};

// Another program owning the clipboard that answers each request with
// `answer(request)`: the property's type, format and bytes, or type None to
// refuse.
struct Answer {
  // None means the request is refused.
  Atom type = None;
  // Either 8 or 32; it sets the property format and how many bytes make one item.
  int format = 8;
  std::string bytes;
};

bool serveClipboard(Display* peer, const std::function<Answer(Atom target)>& answer,
                    const std::function<bool()>& done) {
  // Each call makes a fresh owner window and takes CLIPBOARD with it; the window is not destroyed
  // here.
  const Window owner = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(peer, XInternAtom(peer, "CLIPBOARD", False), owner, CurrentTime);
  XSync(peer, False);
  return waitUntil([&] {
    while (XPending(peer) > 0) {
      XEvent event;
      XNextEvent(peer, &event);
      if (event.type != SelectionRequest) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XSelectionEvent reply{};
      reply.type = SelectionNotify;
      reply.requestor = request.requestor;
      reply.selection = request.selection;
      reply.target = request.target;
      reply.time = request.time;
      const Answer given = answer(request.target);
      // A refusal is told by property None, with nothing written.
      reply.property = given.type == None ? None : request.property;
      if (given.type != None) {
        const int units = given.format == 8 ? 1 : 4;
        XChangeProperty(peer, request.requestor, request.property, given.type, given.format,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(given.bytes.data()),
                        static_cast<int>(given.bytes.size()) / units);
      }
      XSendEvent(peer, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
      XFlush(peer);
    }
    return done();
  });
}

// Records each requested target; only STRING gets an answer, so the requester must fall back from
// UTF8_STRING and convert the Latin-1 bytes.
TEST_F(SelectionsX11, AnOwnerWithoutUtf8IsAskedForLatin1) {
  std::vector<std::string> asked;
  bool requested = false;
  const auto answered = [&] { return topHook.count(native::MessageKind::ClipboardText) == 1; };
  serveClipboard(
      peer,
      [&](Atom target) {
        char* name = XGetAtomName(peer, target);
        asked.emplace_back(name);
        XFree(name);
        if (target != XA_STRING) return Answer{};
        return Answer{XA_STRING, 8, std::string("Gr\xFC\xDF") + "e"};
      },
      [&] {
        // The request is sent once, from inside the first poll, after ownership is in place, so
        // the requester's conversions arrive while events are being served.
        if (!requested) {
          requested = true;
          onUi([&] { top->requestSelection(native::SELECTION_CLIPBOARD); });
        }
        return answered();
      });
  ASSERT_TRUE(answered());
  EXPECT_EQ(topHook.seen(native::MessageKind::ClipboardText).front().text, u"Gr\u00FC\u00DFe");
  // Exactly two asks, in this order.
  EXPECT_EQ(asked, (std::vector<std::string>{"UTF8_STRING", "STRING"}));
}

// A text offered in parts (INCR) is refused: the answer is empty, and comes.
TEST_F(SelectionsX11, AnIncrementalAnswerIsRefused) {
  bool requested = false;
  const auto answered = [&] { return topHook.count(native::MessageKind::ClipboardText) == 1; };
  serveClipboard(
      peer,
      [&](Atom) {
        // The INCR property carries the announced total size as one 32-bit item; this one
        // announces 16 MiB.
        const long size = 1 << 24;
        return Answer{XInternAtom(peer, "INCR", False), 32,
                      std::string(reinterpret_cast<const char*>(&size), sizeof size)};
      },
      [&] {
        if (!requested) {
          requested = true;
          onUi([&] { top->requestSelection(native::SELECTION_CLIPBOARD); });
        }
        return answered();
      });
  ASSERT_TRUE(answered());
  EXPECT_EQ(topHook.seen(native::MessageKind::ClipboardText).front().text, u"");
}

TEST_F(SelectionsX11, ARequestWithoutOwnerAnswersEmpty) {
  // With no owner, the request must still be answered.
  XSetSelectionOwner(peer, XA_PRIMARY, None, CurrentTime);
  XSync(peer, False);
  onUi([&] { top->requestSelection(native::SELECTION_PRIMARY); });
  ASSERT_TRUE(waitUntil([&] { return topHook.count(native::MessageKind::ClipboardText) == 1; }));
  const auto answer = topHook.seen(native::MessageKind::ClipboardText).front();
  // The answer's code tells which selection it belongs to.
  EXPECT_EQ(answer.code, native::SELECTION_PRIMARY);
  EXPECT_EQ(answer.text, u"");
}

TEST_F(SelectionsX11, AnOwnerThatNeverAnswersIsGivenUp) {
  // This window owns CLIPBOARD, but its requests are never read, so no SelectionNotify ever comes
  // and the requester must give up on its own.
  const Window silent = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
  XSetSelectionOwner(peer, clipboard, silent, CurrentTime);
  XSync(peer, False);
  onUi([&] { top->requestSelection(native::SELECTION_CLIPBOARD); });
  ASSERT_TRUE(waitUntil([&] { return topHook.count(native::MessageKind::ClipboardText) == 1; }));
  EXPECT_EQ(topHook.seen(native::MessageKind::ClipboardText).front().text, u"");
}

TEST_F(SelectionsX11, OwnTextComesBackAndLosingOwnershipForgetsIt) {
  // Requesting a selection the window itself owns returns the text it offered.
  onUi([&] { top->ownSelection(native::SELECTION_CLIPBOARD, u"mine"); });
  onUi([&] { top->requestSelection(native::SELECTION_CLIPBOARD); });
  ASSERT_TRUE(waitUntil([&] { return topHook.count(native::MessageKind::ClipboardText) == 1; }));
  EXPECT_EQ(topHook.seen(native::MessageKind::ClipboardText).front().text, u"mine");
  // Another program takes it and goes: nobody owns it now.
  const Window other = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
  XSetSelectionOwner(peer, clipboard, other, CurrentTime);
  // Destroying the owner window makes the server set the owner to None.
  XDestroyWindow(peer, other);
  XSync(peer, False);
  // roundTrip is waited on so the native window has processed losing ownership before the second
  // request.
  ASSERT_TRUE(roundTrip());
  onUi([&] { top->requestSelection(native::SELECTION_CLIPBOARD); });
  ASSERT_TRUE(waitUntil([&] { return topHook.count(native::MessageKind::ClipboardText) == 2; }));
  // The second answer is empty, so the window's own text was forgotten.
  EXPECT_EQ(topHook.seen(native::MessageKind::ClipboardText).back().text, u"");
}

}  // namespace
}  // namespace s::gui::test
