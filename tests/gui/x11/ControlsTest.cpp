#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "X11Fixture.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/native/x11/X11Toolkit.h"
#include "s/gui/win/Button.h"
#include "s/gui/win/CheckBox.h"
#include "s/gui/win/GroupBox.h"
#include "s/gui/win/Label.h"
#include "s/gui/win/MessageBox.h"
#include "s/gui/win/ProgressBar.h"
#include "s/gui/win/RadioButton.h"
#include "s/gui/win/Slider.h"
#include "s/gui/win/StatusBar.h"
#include "s/gui/win/Window.h"
#include "s/gui/win/control/DesktopOpen.h"
#include "s/lang/Localizer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace s::gui::test {
namespace {

using Clock = std::chrono::steady_clock;

// A real window on the X server without a window manager, its controls
// driven by a second client through XTest as a person would.
class ControlsX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
    window = thread::obtainOwned<win::Window>();
    ASSERT_TRUE(window->create(native::x11::X11Toolkit::instance()));
    window->addWindowListener(events::window::LEFT_BUTTON_DOWN, &windowEvents);
    window->setBounds(100, 80, 300, 200);
    window->setVisible(true, false);
    const auto xid = static_cast<Window>(window->getNativeWindow()->nativeId());
    ASSERT_TRUE(waitUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(peer, xid, &attributes) != 0 &&
             attributes.map_state == IsViewable;
    }));
  }
  void TearDown() override {
    onWindow([&] {
      for (auto& control : controls_)
        control->recycle();
      controls_.clear();
    });
    window.reset();
    if (peer != nullptr) XCloseDisplay(peer);
  }

  void onWindow(const std::function<void()>& task) {
    window->getNativeWindow()->handle()->call([&](native::INativeWindow&) { task(); });
  }
  // A control of the window, recycled when the test ends.
  template <class T>
  T* add(std::int32_t width, std::int32_t height) {
    T* control = T::obtain();
    onWindow([&] {
      window->add(control);
      control->setFixedSize(width, height);
      window->invalidateLayout();
    });
    controls_.push_back(control);
    return control;
  }
  // The screen point `dx`, `dy` inside a control.
  void pointAt(IComponent* control, std::int32_t dx, std::int32_t dy, int& x, int& y) {
    onWindow([&] {
      x = control->getScreenX() + dx;
      y = control->getScreenY() + dy;
    });
  }
  void moveTo(IComponent* control, std::int32_t dx, std::int32_t dy) {
    int x = 0, y = 0;
    pointAt(control, dx, dy, x, y);
    XTestFakeMotionEvent(peer, -1, x, y, CurrentTime);
    XFlush(peer);
  }
  void button(bool down, unsigned int which = Button1) {
    XTestFakeButtonEvent(peer, which, down ? True : False, CurrentTime);
    XFlush(peer);
  }
  // A click in the middle of the control, or at a point of it.
  void click(IComponent* control, std::int32_t dx = -1, std::int32_t dy = -1) {
    onWindow([&] {
      if (dx < 0) dx = control->getWidth() / 2;
      if (dy < 0) dy = control->getHeight() / 2;
    });
    moveTo(control, dx, dy);
    button(true);
    button(false);
  }
  void key(unsigned long keySym) {
    const KeyCode code = XKeysymToKeycode(peer, keySym);
    XTestFakeKeyEvent(peer, code, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, False, CurrentTime);
    XFlush(peer);
  }
  // Delivers a timer tick to a control as its window's thread would.
  void tick(IComponent* control, std::int32_t id) {
    onWindow([&] {
      native::NativeMessage message;
      message.kind = native::MessageKind::Timer;
      message.code = id;
      control->getNativeWindow()->send(message);
    });
  }
  template <class Read>
  auto read(Read&& what) {
    decltype(what()) value{};
    onWindow([&] { value = what(); });
    return value;
  }

  Display* peer = nullptr;
  thread::Owned<win::Window> window;
  EventLog windowEvents;

 private:
  std::vector<IComponent*> controls_;
};

// A click tells the press, click and action listeners in that order; the
// look follows the pointer (hover, pressed, back to normal when it leaves).
TEST_F(ControlsX11, ButtonClickOrderAndLooks) {
  auto* ok = add<win::Button>(80, 24);
  EventLog events;
  onWindow([&] {
    ok->setText(u"OK");
    ok->addPressListener(&events);
    ok->addClickListener(&events);
    ok->addActionListener(&events);
  });
  moveTo(ok, 10, 10);
  EXPECT_TRUE(waitUntil([&] { return read([&] { return ok->getLook(); }) == drawer::LOOK_HOVER; }));
  button(true);
  EXPECT_TRUE(
      waitUntil([&] { return read([&] { return ok->getLook(); }) == drawer::LOOK_PRESSED; }));
  moveTo(ok, 200, 10);  // off the button, still held: normal look, no click
  EXPECT_TRUE(
      waitUntil([&] { return read([&] { return ok->getLook(); }) == drawer::LOOK_NORMAL; }));
  moveTo(ok, 10, 10);
  EXPECT_TRUE(
      waitUntil([&] { return read([&] { return ok->getLook(); }) == drawer::LOOK_PRESSED; }));
  button(false);
  ASSERT_TRUE(waitUntil([&] { return events.all().size() == 3; }));
  EXPECT_EQ(events.codes(), (std::vector<std::int32_t>{3, 1, 2}));

  // Released away from the button: a press and no click.
  events.reset();
  moveTo(ok, 10, 10);
  button(true);
  moveTo(ok, 200, 10);
  button(false);
  ASSERT_TRUE(waitUntil([&] { return !read([&] { return ok->getLook() != 0; }); }));
  EXPECT_TRUE(waitUntil([&] { return events.all().size() == 1; }));
  EXPECT_EQ(events.codes(), (std::vector<std::int32_t>{3}));
}

// Held with auto-repeat on: one press at once, nothing for the 500 ms
// delay, then a press every 100 ms; away from the button the ticks tell
// nobody, and they go on when the pointer comes back.
TEST_F(ControlsX11, ButtonAutoRepeat) {
  auto* up = add<win::Button>(40, 24);
  EventLog events;
  onWindow([&] {
    up->setText(u"#Up");
    up->setAutoRepeat(true);
    up->addPressListener(&events);
  });
  moveTo(up, 10, 10);
  button(true);
  ASSERT_TRUE(waitUntil([&] { return events.count(3) >= 4; }));
  const auto seen = events.all();
  using std::chrono::milliseconds;
  const auto first = std::chrono::duration_cast<milliseconds>(seen[1].at - seen[0].at);
  EXPECT_GE(first.count(), 590);  // 500 ms delay, then the first 100 ms tick
  // The ticks come a period apart: on average at least 100 ms (each one
  // may be handled a little late, never early).
  const auto repeats = std::chrono::duration_cast<milliseconds>(seen.back().at - seen[1].at);
  EXPECT_GE(repeats.count(), 100 * static_cast<long>(seen.size() - 2) - 5);
  for (std::size_t i = 2; i < seen.size(); ++i) {
    const auto gap = std::chrono::duration_cast<milliseconds>(seen[i].at - seen[i - 1].at);
    EXPECT_GE(gap.count(), 50) << "repeat " << i;
  }

  moveTo(up, 200, 10);
  ASSERT_TRUE(waitUntil([&] { return read([&] { return up->getLook(); }) == 0; }));
  const std::size_t before = events.count(3);
  tick(up, win::Button::REPEAT_TIMER);
  tick(up, win::Button::REPEAT_TIMER);
  EXPECT_EQ(events.count(3), before);
  moveTo(up, 10, 10);
  ASSERT_TRUE(waitUntil([&] { return read([&] { return up->getLook(); }) == 2; }));
  tick(up, win::Button::REPEAT_TIMER);
  EXPECT_GT(events.count(3), before);
  button(false);
  // Released: the ticks stop telling.
  ASSERT_TRUE(waitUntil([&] { return read([&] { return up->getLook(); }) == 1; }));
  const std::size_t released = events.count(3);
  tick(up, win::Button::REPEAT_TIMER);
  EXPECT_EQ(events.count(3), released);
}

// Latch modes (clicks alternate between two points, so that none makes a
// double click): a click toggles; a latched button without unlatch-by-click
// stays latched and lets the pointer through to the window beneath, as
// does a button that is not clickable.
TEST_F(ControlsX11, ButtonLatchAndMouseTransparency) {
  auto* latch = add<win::Button>(80, 24);
  EventLog events;
  onWindow([&] {
    latch->setText(u"Pin");
    latch->setLatchMode(true, false, false, false);
    latch->addActionListener(&events);
  });
  click(latch, 20, 12);
  ASSERT_TRUE(waitUntil([&] { return events.count(2) == 1; }));
  EXPECT_TRUE(read([&] { return latch->isLatched(); }));
  const std::size_t windowClicks = windowEvents.count(events::window::LEFT_BUTTON_DOWN);
  click(latch, 60, 12);
  EXPECT_TRUE(waitUntil(
      [&] { return windowEvents.count(events::window::LEFT_BUTTON_DOWN) == windowClicks + 1; }));
  EXPECT_EQ(events.count(2), 1u);
  EXPECT_TRUE(read([&] { return latch->isLatched(); }));

  onWindow([&] {
    latch->setLatched(false);
    latch->setLatchMode(true, true, false, false);
  });
  click(latch, 20, 12);
  ASSERT_TRUE(waitUntil([&] { return events.count(2) == 2; }));
  click(latch, 60, 12);
  ASSERT_TRUE(waitUntil([&] { return events.count(2) == 3; }));
  EXPECT_FALSE(read([&] { return latch->isLatched(); }));

  onWindow([&] { latch->setClickable(false); });
  click(latch, 20, 12);
  EXPECT_TRUE(waitUntil(
      [&] { return windowEvents.count(events::window::LEFT_BUTTON_DOWN) == windowClicks + 2; }));
  EXPECT_EQ(events.count(2), 3u);
}

TEST_F(ControlsX11, ColorSwatchText) {
  auto* swatch = add<win::Button>(24, 24);
  onWindow([&] { swatch->setColor(0x12, 0xAB, 0xFF); });
  EXPECT_EQ(read([&] { return std::u16string(swatch->getText()); }), u"#Color-00ffab12");
}

// The user's clicks and Space toggle a check box; the listeners hear real
// changes only, quiet changes not at all, and a tied-in control follows.
TEST_F(ControlsX11, CheckBoxEventsQuietChangesAndTieIns) {
  auto* check = add<win::CheckBox>(120, 20);
  auto* target = add<win::Button>(80, 24);
  EventLog events;
  onWindow([&] {
    check->setText(u"Keep & go");
    check->addCheckedListener(&events);
    check->addUncheckedListener(&events);
    check->enableWhenCheckedElseDisable(target);
  });
  click(check);
  ASSERT_TRUE(waitUntil([&] { return events.all().size() == 1; }));
  EXPECT_TRUE(read([&] { return check->isChecked(); }));
  EXPECT_TRUE(read([&] { return target->isEnabled(); }));
  key(XK_space);  // the click gave it the focus
  ASSERT_TRUE(waitUntil([&] { return events.all().size() == 2; }));
  EXPECT_FALSE(read([&] { return target->isEnabled(); }));
  EXPECT_EQ(events.codes(), (std::vector<std::int32_t>{1, 2}));

  onWindow([&] {
    check->setChecked(false);  // no change: nobody hears
    check->setCheckedQuietly(true);
  });
  EXPECT_TRUE(read([&] { return check->isChecked(); }));
  EXPECT_EQ(events.all().size(), 2u);
  onWindow([&] { check->setChecked(false); });
  EXPECT_EQ(events.codes(), (std::vector<std::int32_t>{1, 2, 2}));
}

// Radio buttons of one parent: a click checks one and unchecks the other;
// setting the state tells the listeners code 0 even when it did not change,
// unless asked not to.
TEST_F(ControlsX11, RadioButtonGroup) {
  auto* maximum = add<win::RadioButton>(120, 20);
  auto* limited = add<win::RadioButton>(120, 20);
  EventLog events;
  onWindow([&] {
    maximum->setText(u"Maximum");
    limited->setText(u"Limited Range");
    maximum->setChecked(true, false);
    maximum->addCheckedListener(&events);
    maximum->addUncheckedListener(&events);
    limited->addCheckedListener(&events);
  });
  click(limited);
  ASSERT_TRUE(waitUntil([&] { return events.all().size() == 2; }));
  EXPECT_FALSE(read([&] { return maximum->isChecked(); }));
  EXPECT_TRUE(read([&] { return limited->isChecked(); }));
  onWindow([&] {
    limited->setChecked(true, true);
    limited->setChecked(true, false);
  });
  EXPECT_EQ(events.all().size(), 3u);
  EXPECT_EQ(events.all().back().source, static_cast<base::IObject*>(limited));
}

// Positions and limits as a table: the position stays in the range and, in
// limit mode, below the limit; the limit stays above the position.
TEST_F(ControlsX11, SliderRangeAndLimitRules) {
  auto* slider = add<win::Slider>(210, 24);
  struct Case {
    bool limitMode;
    std::int32_t limit, position, expectedPosition;
  };
  const Case cases[] = {
      {false, 0, 150, 100}, {false, 0, -5, 0},  {true, 50, 70, 49},
      {true, 50, 49, 49},   {true, 50, 10, 10}, {true, 0, 30, 0},
  };
  for (const Case& c : cases) {
    const std::int32_t got = read([&] {
      slider->setLimitMode(false);
      slider->setRange(0, 100);
      slider->setPosition(0);
      slider->setLimit(c.limit);
      slider->setLimitMode(c.limitMode);
      slider->setPosition(c.position);
      return slider->getPosition();
    });
    EXPECT_EQ(got, c.expectedPosition) << c.limitMode << " " << c.limit << " " << c.position;
  }
  // The limit is pushed above the position.
  EXPECT_EQ(read([&] {
              slider->setLimitMode(true);
              slider->setLimit(100);
              slider->setPosition(60);
              slider->setLimit(20);
              return slider->getLimit();
            }),
            61);
}

// Dragging the thumb moves the position with the pointer and tells the
// listeners; in limit mode a press beside the thumb and the marker does
// nothing, a press on the marker drags the limit. Up moves a page up.
TEST_F(ControlsX11, SliderDragAndKeys) {
  auto* slider = add<win::Slider>(210, 24);  // 200 pixels of track: 2 per value
  EventLog events;
  onWindow([&] {
    slider->setRange(0, 100);
    slider->setTicks(1);
    slider->addPositionListener(&events);
  });
  moveTo(slider, 5, 10);
  button(true);
  moveTo(slider, 105, 10);
  ASSERT_TRUE(waitUntil([&] { return read([&] { return slider->getPosition(); }) == 50; }));
  button(false);
  EXPECT_GE(events.all().size(), 1u);

  onWindow([&] {
    slider->setLimitMode(true);
    slider->setLimit(80);
    slider->setPosition(20);
  });
  events.reset();
  click(slider, 120, 10);   // on neither part
  moveTo(slider, 165, 10);  // the marker at 160..169
  button(true);
  moveTo(slider, 185, 10);
  ASSERT_TRUE(waitUntil([&] { return read([&] { return slider->getLimit(); }) == 90; }));
  button(false);
  EXPECT_EQ(read([&] { return slider->getPosition(); }), 20);

  key(XK_Up);  // the press gave it the focus
  EXPECT_TRUE(waitUntil([&] { return read([&] { return slider->getPosition(); }) == 30; }));
  key(XK_Down);
  EXPECT_TRUE(waitUntil([&] { return read([&] { return slider->getPosition(); }) == 20; }));
}

// A text set from another thread is carried out on the window's; a text
// shown for a while gives way to the one it replaced; a text by id follows
// the language.
TEST_F(ControlsX11, LabelTexts) {
  auto* label = add<win::Label>(160, 20);
  auto localizer = titleLocalizer();
  ASSERT_NE(localizer, nullptr);
  window->setLocalizer(localizer.get());
  std::thread([&] { label->setText(u"Ready", true); }).join();
  EXPECT_EQ(read([&] { return std::u16string(label->getText()); }), u"Ready");

  onWindow([&] { label->showTextFor(u"Done!", 50); });
  EXPECT_EQ(read([&] { return std::u16string(label->getText()); }), u"Done!");
  EXPECT_TRUE(waitUntil(
      [&] { return read([&] { return std::u16string(label->getText()); }) == u"Ready"; }));

  onWindow([&] { label->setTextId(100); });
  EXPECT_EQ(read([&] { return std::u16string(label->getText()); }), u"Tintery");
  localizer->setLanguage(u"German");
  EXPECT_TRUE(waitUntil(
      [&] { return read([&] { return std::u16string(label->getText()); }) == u"Tintery-Werk"; }));
  window->setLocalizer(nullptr);
}

// A plain label lets clicks through to the window; a link label opens its
// target and tells its click listeners.
TEST_F(ControlsX11, LinkLabel) {
  auto* label = add<win::Label>(160, 20);
  std::mutex lock;
  std::vector<std::u16string> opened;
  win::control::setDesktopOpener([&](std::u16string_view target) {
    std::lock_guard<std::mutex> hold(lock);
    opened.emplace_back(target);
    return true;
  });
  EventLog events;
  onWindow([&] {
    label->setText(u"example.org");
    label->addClickListener(&events);
  });
  click(label);
  EXPECT_TRUE(waitUntil([&] { return windowEvents.count(events::window::LEFT_BUTTON_DOWN) == 1; }));
  onWindow([&] { label->setLink(true, u"https://example.org/"); });
  click(label);
  EXPECT_TRUE(waitUntil([&] { return events.count(1) == 1; }));
  win::control::setDesktopOpener({});
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(opened, (std::vector<std::u16string>{u"https://example.org/"}));
  EXPECT_EQ(windowEvents.count(events::window::LEFT_BUTTON_DOWN), 1u);
}

// The status bar sits at the window's bottom across its width, also after
// a resize; clicks on it reach the window, and dragging its grip resizes
// the window.
TEST_F(ControlsX11, StatusBarDockAndGrip) {
  auto* status = win::StatusBar::obtain();
  auto* text = win::Label::obtain();
  onWindow([&] {
    text->setText(u"Ready");
    status->setContent(text, false);
    status->setResizer(true);
    window->setStatusBar(status);
  });
  auto bounds = [&] {
    return read([&] {
      return native::Rect{status->getX(), status->getY(), status->getWidth(), status->getHeight()};
    });
  };
  native::Rect bar = bounds();
  EXPECT_EQ(bar.y + bar.height, 200);
  EXPECT_EQ(bar.width, 300);
  EXPECT_GT(bar.height, 0);

  click(status, 40, 5);
  EXPECT_TRUE(waitUntil([&] { return windowEvents.count(events::window::LEFT_BUTTON_DOWN) == 1; }));

  // Screen points taken before the drag: the bar moves with the window.
  int x = 0, y = 0;
  pointAt(status, 300 - 4, bar.height - 4, x, y);
  XTestFakeMotionEvent(peer, -1, x, y, CurrentTime);
  button(true);
  XTestFakeMotionEvent(peer, -1, x + 20, y + 10, CurrentTime);
  XTestFakeMotionEvent(peer, -1, x + 40, y + 20, CurrentTime);
  button(false);
  EXPECT_TRUE(waitUntil([&] {
    return read([&] { return window->getWidth() == 340 && window->getHeight() == 220; });
  }));
  bar = bounds();
  EXPECT_EQ(bar.y + bar.height, 220);
  EXPECT_EQ(bar.width, 340);
  onWindow([&] {
    window->setStatusBar(nullptr);
    status->recycle();
    text->recycle();
  });
}

}  // namespace
}  // namespace s::gui::test

namespace s::gui::test {
namespace {

// A message box asked for by another thread shows over its owner, centred,
// with the text; the owner takes no input meanwhile. Escape, Enter and the
// OK button each close it and give the owner back its input.
TEST_F(ControlsX11, MessageBoxes) {
  struct Case {
    const char* how;
    std::int32_t kind;
  };
  const Case cases[] = {{"escape", IWindow::MESSAGE_WARNING},
                        {"enter", IWindow::MESSAGE_INFORMATION},
                        {"click", IWindow::MESSAGE_ERROR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::thread([&] {
      window->showMessage(c.kind, u"Tintery",
                          u"The output folder is inaccessible or write-protected.\r\n\"/x\"");
    }).join();
    win::Window* box = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      box = read([&] {
        return window->getMessageBoxes().empty() ? nullptr : window->getMessageBoxes().front();
      });
      return box != nullptr;
    }));
    const auto boxXid = read([&] { return box->getNativeWindow()->nativeId(); });
    ASSERT_TRUE(waitUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(peer, boxXid, &attributes) != 0 &&
             attributes.map_state == IsViewable;
    }));
    auto* messageBox = static_cast<win::MessageBox*>(box);
    EXPECT_EQ(read([&] { return messageBox->getKind(); }), c.kind);
    EXPECT_EQ(read([&] { return std::u16string(messageBox->getMessageText()); }),
              u"The output folder is inaccessible or write-protected.\r\n\"/x\"");
    EXPECT_EQ(read([&] { return box->getTitle(); }), u"Tintery");
    EXPECT_FALSE(read([&] { return window->isEnabled(); }));
    // Centred on the owner (300 x 200 at 100, 80).
    const native::Rect bounds = read([&] {
      return native::Rect{box->getX(), box->getY(), box->getWidth(), box->getHeight()};
    });
    EXPECT_NEAR(bounds.x + bounds.width / 2, 250, 1);
    EXPECT_NEAR(bounds.y + bounds.height / 2, 180, 1);

    if (std::string(c.how) == "escape") {
      key(XK_Escape);
    } else if (std::string(c.how) == "enter") {
      key(XK_Return);
    } else {
      click(read([&] { return messageBox->getOkButton(); }));
    }
    EXPECT_TRUE(waitUntil([&] { return read([&] { return window->getMessageBoxes().empty(); }); }));
    EXPECT_TRUE(read([&] { return window->isEnabled(); }));
  }
}

}  // namespace
}  // namespace s::gui::test

namespace s::gui::test {
namespace {

// Tab and Shift+Tab walk the controls that take the focus in layout order,
// skipping labels and disabled controls; Enter goes to the default button.
TEST_F(ControlsX11, TabWalksTheControlsInLayoutOrder) {
  auto* ok = add<win::Button>(80, 24);
  add<win::Label>(80, 20);
  auto* check = add<win::CheckBox>(120, 20);
  auto* off = add<win::Button>(80, 24);
  auto* slider = add<win::Slider>(120, 24);
  onWindow([&] {
    ok->setText(u"OK");
    check->setText(u"Check");
    off->setText(u"Off");
    off->setEnabled(false);
  });
  click(ok);
  ASSERT_TRUE(waitUntil([&] { return read([&] { return ok->hasFocus(); }); }));
  key(XK_Tab);
  EXPECT_TRUE(waitUntil([&] { return read([&] { return check->hasFocus(); }); }));
  key(XK_Tab);
  EXPECT_TRUE(waitUntil([&] { return read([&] { return slider->hasFocus(); }); }));
  XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, XK_Shift_L), True, CurrentTime);
  key(XK_Tab);
  XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, XK_Shift_L), False, CurrentTime);
  XFlush(peer);
  EXPECT_TRUE(waitUntil([&] { return read([&] { return check->hasFocus(); }); }));

  // Enter that the focused control does not take clicks the default button.
  EventLog events;
  onWindow([&] {
    ok->setDefault(true);
    ok->addActionListener(&events);
  });
  key(XK_Return);
  EXPECT_TRUE(waitUntil([&] { return events.count(win::Button::ACTION) == 1; }));
  EXPECT_TRUE(read([&] { return check->hasFocus(); }));
}

}  // namespace
}  // namespace s::gui::test

namespace s::gui::test {
namespace {

// A group box holds its content inside the frame, below the title, and
// asks for room for both; a progress bar fed by a worker thread changes on
// the window's thread.
TEST_F(ControlsX11, GroupBoxContentAndProgressFromAWorker) {
  auto* group = add<win::GroupBox>(-1, -1);
  auto* inside = win::Label::obtain();
  onWindow([&] {
    group->setTitle(u"Colour variants");
    inside->setText(u"Files dropped here get a folder of variants.");
    group->getBox()->add(inside);
    window->invalidateLayout();
  });
  const auto sizes = read([&] {
    return std::vector<std::int32_t>{group->getPreferredWidth(),  group->getPreferredHeight(),
                                     inside->getPreferredWidth(), inside->getPreferredHeight(),
                                     group->getBox()->getY(),     group->getBox()->getX()};
  });
  EXPECT_GT(sizes[0], sizes[2]);
  EXPECT_GT(sizes[1], sizes[3] + sizes[4] - 1);
  EXPECT_GT(sizes[4], 0);  // below the title
  EXPECT_GT(sizes[5], 0);  // inside the frame

  auto* progress = add<win::ProgressBar>(120, 14);
  std::thread([&] {
    progress->setRange(0, 200);
    progress->setPosition(150);
  }).join();
  EXPECT_EQ(read([&] { return progress->getPosition(); }), 150);
  EXPECT_EQ(read([&] { return progress->getMaximum(); }), 200);
  onWindow([&] {
    group->getBox()->remove(inside);
    inside->recycle();
  });
}

}  // namespace
}  // namespace s::gui::test
