/*
 * Hands native messages straight to one box's headless window and checks how the box routes them:
 * drops, clicks, hover, hit tests, wheel turns, painting, keys, dialog queries and the box's
 * private requests. Each test builds a Routed, which sets a 100 × 80 box on a Screen's headless
 * root, so screen points are the root's (50, 60) plus the box's (10, 20) plus local ones. Results
 * are read from Recorder listeners, from the fields the box writes back into a message and from
 * the calls HeadlessDisplay counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GuiFixtures.h"
#include "s/gui/events/EventCodes.h"

namespace s::gui {
namespace {

using native::MessageKind;
using native::NativeMessage;
using native::headless::Op;
using native::headless::RecordingPainter;
using test::Leaf;
using test::Recorder;
using test::Screen;

// Only the kind and screen position are set; every other field keeps NativeMessage's default.
NativeMessage at(MessageKind kind, std::int32_t x, std::int32_t y) {
  NativeMessage message;
  message.kind = kind;
  message.screenX = x;
  message.screenY = y;
  return message;
}

// A box of 100 × 80 at (10, 20) in the window at (50, 60): its screen
// rectangle runs from (60, 80) to (160, 160).
struct Routed {
  Routed() {
    box = screen.box(100, 80);
    box->setLocation(10, 20);
  }
  // Goes through the box's own native window, as the platform would deliver it; the result is
  // whether the box handled the message.
  bool send(NativeMessage& message) { return box->getNativeWindow()->send(message); }
  // Lets a temporary be sent, though anything the handler writes back, such as result, is lost
  // with it.
  bool send(NativeMessage&& message) { return send(message); }

  Screen screen;
  thread::Owned<win::Box> box;
};

TEST(BoxRouting, FilesDroppedReplaceTheListAndFinishTheDrop) {
  Routed r;
  Recorder drops;
  r.box->setAcceptFiles(true);
  EXPECT_TRUE(r.screen.headless(*r.box)->acceptsFiles());
  r.box->addDropListener(&drops);

  NativeMessage first;
  first.kind = MessageKind::FilesDropped;
  first.paths = {u"/tmp/a.png", u"/tmp/b.gif"};
  EXPECT_TRUE(r.send(first));

  // Long paths arrive whole.
  NativeMessage second;
  second.kind = MessageKind::FilesDropped;
  const std::u16string longPath = u"/data/" + std::u16string(300, u'x') + u".jpg";
  second.paths = {longPath};
  EXPECT_TRUE(r.send(second));

  // Each drop notifies once and is finished once on the native window, while the second drop
  // replaces the list, leaving its single path of 310 characters.
  ASSERT_EQ(drops.events.size(), 2u);
  EXPECT_EQ(drops.events[1].source, r.box.get());
  EXPECT_EQ(drops.events[1].code, events::FILES_DROPPED);
  const str::StrArray* files = r.box->getDroppedFiles();
  ASSERT_EQ(files->getLength(), 1);
  EXPECT_EQ(files->view(0), longPath);
  EXPECT_EQ(r.screen.display.count(Op::FINISH_DROP, r.box->getNativeWindow()), 2);
}

TEST(BoxRouting, ClickNeedsListeners) {
  Routed r;
  auto* window = r.screen.headless(*r.box);
  // With no click listener the box declines the press and the window's default handler runs once.
  EXPECT_FALSE(r.send(at(MessageKind::LeftButtonDown, 70, 90)));
  EXPECT_EQ(window->defaultHandled(), 1);

  Recorder first, second;
  r.box->setMousePassThrough(true);
  r.box->addClickListener(&first);
  r.box->addClickListener(&second);
  // Both listeners hear the press once each, and the default handler does not run again.
  EXPECT_TRUE(r.send(at(MessageKind::LeftButtonDown, 70, 90)));
  EXPECT_EQ(window->defaultHandled(), 1);
  ASSERT_EQ(first.events.size(), 1u);
  EXPECT_EQ(first.events[0].code, events::CLICKED);
  EXPECT_EQ(second.events.size(), 1u);

  // A click listener turned pass-through off: the box keeps the pointer.
  NativeMessage hit = at(MessageKind::HitTest, 70, 90);
  // The answer is read from result; send's return value is not checked here.
  r.send(hit);
  EXPECT_EQ(hit.result, native::HIT_CLIENT);
}

TEST(BoxRouting, HoverFollowsCrossingsAndRepaintsOncePerChange) {
  Routed r;
  auto* native = r.box->getNativeWindow();
  auto& display = r.screen.display;
  display.clearCalls();

  // The enter and the move after it make one change of hover state, so they cause one repaint.
  r.send(at(MessageKind::MouseEnter, 60, 80));  // the corner is inside
  r.send(at(MessageKind::MouseMove, 100, 100));
  EXPECT_TRUE(r.box->isHovered());
  EXPECT_EQ(display.count(Op::REPAINT, native), 1);

  // Into a child window: the pointer is still over the box.
  r.send(at(MessageKind::MouseLeave, 100, 100));
  // (100, 100) lies inside (60, 80)–(160, 160), so this leave is taken as passing into a child.
  EXPECT_TRUE(r.box->isHovered());

  // (170, 100) is outside the box; the second leave changes nothing, so the repaint count only
  // reaches 2.
  r.send(at(MessageKind::MouseLeave, 170, 100));
  r.send(at(MessageKind::MouseLeave, 171, 100));
  EXPECT_FALSE(r.box->isHovered());
  EXPECT_EQ(display.count(Op::REPAINT, native), 2);
  // Hovering never takes the pointer: capture is for drags and pop-ups.
  EXPECT_EQ(display.count(Op::CAPTURE, native), 0);

  // A box made under the pointer learns of it from the first move.
  r.send(at(MessageKind::MouseMove, 100, 100));
  EXPECT_TRUE(r.box->isHovered());
  EXPECT_EQ(display.count(Op::REPAINT, native), 3);
}

TEST(BoxRouting, PassThroughNeitherHoversNorKeepsThePointer) {
  Routed r;
  r.box->setMousePassThrough(true);
  // A pass-through box takes no hover from a move and captures nothing.
  r.send(at(MessageKind::MouseMove, 100, 100));
  EXPECT_FALSE(r.box->isHovered());
  EXPECT_EQ(r.screen.display.captured(), nullptr);
  NativeMessage hit = at(MessageKind::HitTest, 100, 100);
  // The hit test goes unhandled and answers HIT_TRANSPARENT.
  EXPECT_FALSE(r.send(hit));
  EXPECT_EQ(hit.result, native::HIT_TRANSPARENT);
}

TEST(BoxRouting, WheelGoesToTheInnermostListeningBox) {
  Routed r;
  // The wheel step comes from system settings, saved here and put back at the end.
  native::SystemSettings saved = native::systemSettings();
  native::SystemSettings changed = saved;
  changed.wheelScrollLines = 4;
  native::setSystemSettings(changed);
  auto inner = thread::obtainOwned<win::Box>();
  auto other = thread::obtainOwned<win::Box>();
  // The pile layout sets both 40 × 40 children at the box's corner, (60, 80) to (100, 120) on
  // screen, until other's offset moves it.
  r.box->usePileLayout();
  r.box->add(other.get());
  r.box->add(inner.get());
  other->setFixedWidth(40, false);
  other->setFixedHeight(40, false);
  inner->setFixedWidth(40, false);
  inner->setFixedHeight(40, false);
  other->setOffset(50, 0);  // (110, 80) to (150, 120) on the screen
  r.box->doLayout();
  Recorder outerWheel, innerWheel, otherWheel;
  r.box->addWheelListener(&outerWheel);
  inner->addWheelListener(&innerWheel);
  other->addWheelListener(&otherWheel);

  // (70, 90) lies inside inner only, so inner alone hears the turn: one notch at 4 lines a notch
  // gives 4.
  NativeMessage away = at(MessageKind::MouseWheel, 70, 90);
  away.wheelNotches = 1;
  EXPECT_TRUE(r.send(away));
  ASSERT_EQ(innerWheel.events.size(), 1u);
  EXPECT_EQ(innerWheel.events[0].code, events::WHEEL_TURNED);
  EXPECT_EQ(inner->getWheelLines(), 4);
  EXPECT_TRUE(outerWheel.events.empty());
  EXPECT_TRUE(otherWheel.events.empty());

  // Outside the children: the box's own listeners, negative towards the user.
  NativeMessage towards = at(MessageKind::MouseWheel, 155, 150);
  // (155, 150) lies past other's right edge at 150 and inner's bottom at 120; the test expects −4
  // wheel lines for −2 notches here.
  towards.wheelNotches = -2;
  EXPECT_TRUE(r.send(towards));
  ASSERT_EQ(outerWheel.events.size(), 1u);
  EXPECT_EQ(r.box->getWheelLines(), -4);

  // A hidden child is passed over.
  inner->setVisible(false, false);
  // With inner hidden, the same point falls through to the box's own listener.
  EXPECT_TRUE(r.send(away));
  EXPECT_EQ(outerWheel.events.size(), 2u);
  native::setSystemSettings(saved);
}

// Once, even when boxes without wheel listeners are nested under the pointer.
TEST(BoxRouting, WheelWithoutListenersGoesToTheWindowOnce) {
  Routed r;
  auto inner = thread::obtainOwned<win::Box>();
  auto innermost = thread::obtainOwned<win::Box>();
  // Both nested boxes fill their parent, so (70, 90) lies inside all three boxes and none of them
  // listens to the wheel.
  r.box->usePileLayout();
  inner->usePileLayout();
  inner->fillParent();
  innermost->fillParent();
  r.box->add(inner.get());
  inner->add(innermost.get());
  r.box->doLayout();
  ASSERT_TRUE(innermost->containsScreenPoint(70, 90));
  auto* root = static_cast<native::headless::HeadlessWindow*>(r.screen.root->nativeRoot);
  NativeMessage wheel = at(MessageKind::MouseWheel, 70, 90);
  wheel.wheelNotches = 1;
  // Unhandled by every box, the turn reaches the top-level window's default handler a single time,
  // not once per level, and the offered flag stays false.
  EXPECT_FALSE(r.send(wheel));
  EXPECT_EQ(root->defaultHandled(), 1);
  EXPECT_FALSE(wheel.offered);
}

TEST(BoxRouting, PaintFillsTheBackgroundUnlessTransparent) {
  Routed r;
  r.box->setBackgroundColor(10, 20, 30, false);
  RecordingPainter painter;
  NativeMessage paint;
  paint.kind = MessageKind::Paint;
  paint.dc = &painter;
  EXPECT_TRUE(r.send(paint));
  ASSERT_EQ(painter.fills.size(), 1u);
  // The fill covers the box's whole 100 × 80 area in local coordinates.
  EXPECT_EQ(painter.fills[0].rect, (native::Rect{0, 0, 100, 80}));
  EXPECT_EQ(painter.fills[0].color, native::rgb(10, 20, 30));

  // The paint colour set after the background colour is the one the next fill uses.
  r.box->setPaintColor(1, 2, 3);
  r.send(paint);
  EXPECT_EQ(painter.fills[1].color, native::rgb(1, 2, 3));

  r.box->setTransparent(false);
  r.send(paint);
  EXPECT_EQ(painter.fills.size(), 2u);

  NativeMessage erase;
  erase.kind = MessageKind::EraseBackground;
  // EraseBackground is reported as handled.
  EXPECT_TRUE(r.send(erase));
}

TEST(BoxRouting, KeysGoToTheParentAndDialogQueriesWantAllKeys) {
  Routed r;
  auto inner = thread::obtainOwned<win::Box>();
  r.box->add(inner.get());
  NativeMessage key;
  key.kind = MessageKind::KeyDown;
  key.key = 65;
  // Each box passes it up, so it ends with the top-level window.
  EXPECT_TRUE(inner->getNativeWindow()->send(key));
  // The box in the middle runs no default handler for the key; only the top-level window's runs,
  // once.
  EXPECT_EQ(r.screen.headless(*r.box)->defaultHandled(), 0);
  auto* root = static_cast<native::headless::HeadlessWindow*>(r.screen.root->nativeRoot);
  EXPECT_EQ(root->defaultHandled(), 1);

  NativeMessage query;
  query.kind = MessageKind::DialogCode;
  // The box keeps the bits already in result and adds WANTS_ALL_KEYS, yet it still returns false.
  query.result = native::WANTS_ARROWS;
  EXPECT_FALSE(r.send(query));
  EXPECT_EQ(query.result, native::WANTS_ARROWS | native::WANTS_ALL_KEYS);
}

TEST(BoxRouting, PrivateMessages) {
  Routed r;
  Recorder urls;
  r.box->addUrlListener(&urls);
  r.box->setAcceptUrls(true);
  EXPECT_TRUE(r.screen.headless(*r.box)->acceptsUrls());

  NativeMessage url;
  url.kind = MessageKind::Private;
  // The dropped text is stored, and URL_DROPPED goes to the URL listener.
  url.code = win::Box::URL_DROPPED_MESSAGE;
  url.text = u"https://example.org/p.png";
  EXPECT_TRUE(r.send(url));
  EXPECT_EQ(r.box->getDroppedUrl(), u"https://example.org/p.png");
  ASSERT_EQ(urls.events.size(), 1u);
  EXPECT_EQ(urls.events[0].code, events::URL_DROPPED);

  // The create child request attaches the component it carries.
  auto leaf = thread::own(Leaf::make(1, 1, 1, 1));
  NativeMessage create;
  create.kind = MessageKind::Private;
  create.code = win::Box::CREATE_CHILD_MESSAGE;
  create.component = static_cast<IComponent*>(leaf.get());
  EXPECT_TRUE(r.send(create));
  EXPECT_EQ(leaf->getParent(), r.box.get());
  EXPECT_EQ(r.screen.headless(*leaf)->parent(), r.box->getNativeWindow());
  // The leaf is taken off the box again before the test goes on.
  leaf->setParent(nullptr);

  NativeMessage unknown;
  unknown.kind = MessageKind::Private;
  unknown.code = 1234;
  // A private code the box does not know is left unhandled.
  EXPECT_FALSE(r.send(unknown));

  // Detach: the box lets go of its window without destroying it.
  auto child = thread::own(Leaf::make(1, 1, 1, 1));
  r.box->add(child.get());
  auto* window = r.screen.headless(*r.box);
  NativeMessage detach;
  detach.kind = MessageKind::Private;
  detach.code = win::Box::DETACH_MESSAGE;
  // Detaching clears the native windows of both the box and its child, but keeps the child in the
  // box and leaves the window alive, so the test destroys it itself.
  EXPECT_TRUE(r.send(detach));
  EXPECT_EQ(r.box->getNativeWindow(), nullptr);
  EXPECT_FALSE(window->isDestroyed());
  EXPECT_EQ(child->getNativeWindow(), nullptr);
  EXPECT_EQ(child->getParent(), r.box.get());
  window->destroy();
}

TEST(BoxRouting, BoxIgnoresEventsSentToIt) {
  Routed r;
  Recorder layouts;
  r.box->addLayoutListener(&layouts);
  // Events whose source is the box itself cause no layout notification and no dropped files.
  for (std::int32_t code : {0, 1, 2, 3, 4, 6, 7, 20})
    r.box->onEvent(r.box.get(), code);
  EXPECT_TRUE(layouts.events.empty());
  EXPECT_EQ(r.box->getDroppedFiles()->getLength(), 0);
}

}  // namespace
}  // namespace s::gui
