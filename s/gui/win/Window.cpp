/*
 * Implements the toolkit's top-level window. create either starts a user-interface thread or
 * borrows the owner's, then builds the native window and a column-layout content box on that
 * thread. Sizes, children and layout are forwarded to the content box. Most public operations
 * start with handedToWindowThread: when it returns true, the call has been passed on as a lambda
 * that repeats the same method, and the rest of the body is skipped. Listeners are kept per event
 * code and told through tell, while the content box and the localizer report back through onEvent.
 * clear tears everything down on the window's thread, then resets every field so the window can be
 * created again.
 */
#include "s/gui/win/Window.h"

#include <algorithm>

#include "s/gui/IDecoration.h"
#include "s/gui/events/EventCodes.h"
#include "s/gui/events/WindowEvents.h"
#include "s/gui/native/TextLanguage.h"
#include "s/gui/win/FocusChain.h"
#include "s/lang/LangPack.h"
#include "s/lang/Localizer.h"

namespace s::gui::win {

namespace ev = events::window;
using std::int32_t;

// thread_ starts null, so this clear skips the teardown and only resets the fields.
Window::Window() {
  clear();
}

Window::~Window() {
  clear();
}

// The earlier clear drops any previous thread and native window. If startUiThread yields null,
// thread_ stays null, and the later calls find no native window and do nothing.
bool Window::create(native::INativeToolkit& toolkit) {
  clear();
  ownThread_ = toolkit.startUiThread();
  if (ownThread_ == nullptr) return false;
  thread_ = ownThread_.get();
  return createNative();
}

// The owner check comes before clear, so a refused owner leaves this window untouched. The
// borrowed thread is not owned: ownThread_ stays null.
bool Window::createOn(IWindow& owner) {
  auto* ownerWindow = dynamic_cast<Window*>(&owner);
  if (ownerWindow == nullptr || ownerWindow->thread_ == nullptr) return false;
  clear();
  thread_ = ownerWindow->thread_;
  if (!createNative()) return false;
  thread_->call([&] {
    if (native() != nullptr) top()->setOwner(ownerWindow->top());
  });
  return true;
}

bool Window::createNative() {
  thread_->call([&] {
    const native::Rect bounds{0, 0, INITIAL_WIDTH, INITIAL_HEIGHT};
    native::ITopLevelWindow* window = thread_->createWindow(bounds, this);
    if (window == nullptr) return;
    adoptNative(window);
    noteBounds(bounds);
    setShown(false);
    // The content box is taken from a pool and set up on the window's thread. Registering as its
    // layout listener is what lets onEvent dock the status bar. layoutContent then sizes the box
    // to the initial 240 x 120.
    content_ = Box::obtain();
    // Children one below the other, as the shared vertical layout places
    // them, with the sizes they need reported to the window.
    content_->useColumnLayout();
    content_->addLayoutListener(this);
    content_->setParent(this);
    layoutContent();
  });
  // On failure the thread is dropped. For a createOn window only the borrowed pointer is
  // forgotten, because ownThread_ is already null.
  if (native() == nullptr) {
    ownThread_.reset();
    thread_ = nullptr;
    return false;
  }
  return true;
}

void Window::clear() {
  // The native teardown runs on the window's thread while thread_ is still set. Only after it does
  // the owned thread end.
  if (thread_ != nullptr) {
    thread_->call([&] {
      closeMessageBoxes();
      if (content_ != nullptr) {
        content_->recycle();
        content_ = nullptr;
      }
      if (localizer_ != nullptr) localizer_->removeListener(this);
      hover_.reset();
      if (native() != nullptr) native()->destroy();
      forgetNative();
      adoptNative(nullptr);
    });
    ownThread_.reset();
    thread_ = nullptr;
  }
  // This repeats the removal for a window that never had a thread, where the block above did not
  // run.
  if (localizer_ != nullptr) localizer_->removeListener(this);
  Component::clear();
  listeners_.clear();
  title_.clear();
  titleId_ = versionId_ = -1;
  localizer_ = nullptr;
  skin_ = nullptr;
  statusBar_ = nullptr;
  frameDrawer_ = nullptr;
  closed_.store(false);
  closeCancelled_ = false;
  easyDrag_ = keepOnTop_ = opacityOnlyOnTop_ = false;
  opacity_ = shownOpacity_ = 100;
  hover_.reset();
  clampToScreen_ = checkVisibleOnShow_ = false;
  middleClickAction_ = DO_NOTHING;
  keepMinWidth_ = keepMinHeight_ = false;
  minimized_ = maximized_ = iconized_ = false;
  closeToTray_ = alwaysShowTrayIcon_ = clipboardViewer_ = false;
  trayClickToggles_ = true;
  active_ = false;
  deactivatedAt_ = {};
  hotKeys_.clear();
  lastHotKeyId_ = 0;
  hotKeyReporter_ = nullptr;
  trayMenu_ = nullptr;
  dragArea_ = managerSizing_ = FrameArea::CLIENT;
  minHintWidth_ = minHintHeight_ = 0;
  rightHeld_ = false;
  cursor_ = native::Cursor::Arrow;
  invokeName_.clear();
  invokeText_.clear();
  invokeFirst_ = invokeSecond_ = 0;
  eventKey_ = eventWheelLines_ = eventHotKey_ = eventTimer_ = 0;
}

native::ITopLevelWindow* Window::top() const {
  return static_cast<native::ITopLevelWindow*>(native());
}

// Listeners.

void Window::addWindowListener(int32_t code, events::IEventListener* listener) {
  // Null listeners are ignored, and a listener already on a code's list is not added twice.
  if (listener == nullptr || handedToWindowThread([&] { addWindowListener(code, listener); })) {
    return;
  }
  auto& list = listeners_[code];
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void Window::removeWindowListener(int32_t code, events::IEventListener* listener) {
  if (handedToWindowThread([&] { removeWindowListener(code, listener); })) return;
  auto found = listeners_.find(code);
  if (found == listeners_.end()) return;
  auto& list = found->second;
  // Removing an unknown listener does nothing; the code's list stays in the map even when it
  // becomes empty.
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

// tell does no hand-off, so it must be called on the window's thread. A listener removed while the
// copy is being walked is still told this time, and one added is not.
void Window::tell(int32_t code) {
  auto found = listeners_.find(code);
  if (found == listeners_.end()) return;
  // A listener may add or remove listeners while it is told: work on a copy.
  const std::vector<events::IEventListener*> list = found->second;
  for (events::IEventListener* listener : list)
    listener->onEvent(this, code);
}

// Sizes and children: the content box's, the window's own size aside.

int32_t Window::getMinWidth() const {
  // With no content box (before create or after clear), every size is 0 and the child operations
  // do nothing.
  return content_ != nullptr ? content_->getMinWidth() : 0;
}
int32_t Window::getMinHeight() const {
  return content_ != nullptr ? content_->getMinHeight() : 0;
}
// Client sizes equal the whole sizes because the content box covers the window.
int32_t Window::getMinClientWidth() const {
  return getMinWidth();
}
int32_t Window::getMinClientHeight() const {
  return getMinHeight();
}
int32_t Window::getPreferredWidth() const {
  return content_ != nullptr ? content_->getPreferredWidth() : 0;
}
int32_t Window::getPreferredHeight() const {
  return content_ != nullptr ? content_->getPreferredHeight() : 0;
}
int32_t Window::getPreferredClientWidth() const {
  return getPreferredWidth();
}
int32_t Window::getPreferredClientHeight() const {
  return getPreferredHeight();
}

void Window::add(IComponent* child) {
  if (content_ != nullptr) content_->add(child);
}
void Window::insert(IComponent* child, int32_t index) {
  if (content_ != nullptr) content_->insert(child, index);
}
void Window::remove(IComponent* child) {
  if (content_ != nullptr) content_->remove(child);
}
void Window::invalidateLayout() {
  if (handedToWindowThread([&] { invalidateLayout(); })) return;
  layoutContent();
}
int32_t Window::getChildCount() const {
  return content_ != nullptr ? content_->getChildCount() : 0;
}
IComponent* Window::getChild(int32_t index) const {
  return content_ != nullptr ? content_->getChild(index) : nullptr;
}
const col::_array::ArrayP* Window::getChildren() const {
  return content_ != nullptr ? content_->getChildren() : nullptr;
}

// Each change of the window's bounds reported here resizes and re-lays the content box.
void Window::moved() {
  layoutContent();
}

// The minimum-size hint comes last because it reads the content's minimum, which the layout just
// recomputed.
void Window::layoutContent() {
  if (content_ == nullptr) return;
  content_->setBounds(0, 0, getWidth(), getHeight());
  content_->doLayout();
  applyMinSizeHint();
}

void Window::setStatusBar(IComponent* bar) {
  if (handedToWindowThread([&] { setStatusBar(bar); })) return;
  // Passing the same bar again does nothing. A null bar only removes the old one. Once the box
  // reports LAID_OUT, onEvent docks the new bar.
  if (content_ == nullptr || bar == statusBar_) return;
  if (statusBar_ != nullptr) content_->remove(statusBar_);
  statusBar_ = bar;
  if (bar != nullptr) {
    content_->add(bar);
  }
  content_->doLayout();
}

void Window::dockStatusBar() {
  if (statusBar_ == nullptr || content_ == nullptr) return;
  // For example, a 300 x 200 client area and a bar wanting 20 pixels give the bar the bounds (0,
  // 180, 300, 20).
  const int32_t height = statusBar_->getPreferredHeight();
  statusBar_->setBounds(0, content_->getClientHeight() - height, content_->getClientWidth(),
                        height);
  statusBar_->invalidateLayout();
}

// A switch that is off gives 0 on that axis. For example, with only keepMinWidth_ on and a content
// minimum of 150 x 90, the call becomes setMinSize(150, 0). Unchanged values skip the native call.
void Window::applyMinSizeHint() {
  if (native() == nullptr) return;
  const int32_t width = keepMinWidth_ ? getMinWidth() : 0;
  const int32_t height = keepMinHeight_ ? getMinHeight() : 0;
  if (width == minHintWidth_ && height == minHintHeight_) return;
  minHintWidth_ = width;
  minHintHeight_ = height;
  top()->setMinSize(width, height);
}

// The relayout flag is ignored. Showing resets closed_ so that a window closed before can be
// waited on again. It also lays out and places the window before the native show, so the window
// appears at its final place.
void Window::setVisible(bool show, bool) {
  if (handedToWindowThread([&] { setVisible(show, false); })) return;
  if (native() == nullptr) return;
  setShown(show);
  if (show) {
    closed_.store(false);
    layoutContent();
    placeVisible();
  }
  native()->show(show);
}

// Title.

void Window::setTitle(std::u16string_view title) {
  // The title is stored even when there is no native window. The tray tip follows the title.
  if (handedToWindowThread([&] { setTitle(title); })) return;
  title_ = title;
  if (native() == nullptr) return;
  top()->setTitle(title_);
  top()->setTrayTip(title_);
}

std::u16string Window::getTitle() const {
  return title_;
}

void Window::setTitleIds(int32_t titleId, int32_t versionId) {
  if (handedToWindowThread([&] { setTitleIds(titleId, versionId); })) return;
  titleId_ = titleId;
  versionId_ = versionId;
  rebuildTitle();
}

void Window::setLocalizer(lang::Localizer* localizer) {
  if (handedToWindowThread([&] { setLocalizer(localizer); })) return;
  if (localizer_ != nullptr) localizer_->removeListener(this);
  localizer_ = localizer;
  if (localizer_ != nullptr) localizer_->addListener(this);
  rebuildTitle();
}

void Window::setSkin(drawer::ISkin* skin) {
  if (handedToWindowThread([&] { setSkin(skin); })) return;
  if (skin == skin_) return;
  skin_ = skin;
  tell(ev::SKIN_CHANGED);
  repaint();
}

// The language tag is set even when there is no title id. For example, the texts "Player" and
// "2.1" give the title "Player v2.1", while a versionId_ of -1 leaves off the version part.
void Window::rebuildTitle() {
  if (localizer_ == nullptr) return;
  // Every text of the window is shaped in the interface language.
  if (lang::LangPack* current = localizer_->getCurrentLanguage()) {
    native::setTextLanguage(native::languageTagOfPack(current->getTagName()));
  }
  if (titleId_ < 0) return;
  std::u16string title(localizer_->getText(titleId_));
  if (versionId_ != -1) {
    title += u" v";
    title += localizer_->getText(versionId_);
  }
  setTitle(title);
}

void Window::onEvent(base::IObject* source, int32_t code) {
  // LAID_OUT comes from the content's layout, which runs on the window's thread, so no hand-off is
  // needed. Events from other sources, or with other codes, are ignored.
  if (source != nullptr && source == content_ && code == events::LAID_OUT) {
    dockStatusBar();
    return;
  }
  if (source == nullptr || source != localizer_ || code != lang::Localizer::LANGUAGE_CHANGED) {
    return;
  }
  // The language may change on any thread; the window answers on its own.
  if (handedToWindowThread([&] { onEvent(source, code); })) return;
  rebuildTitle();
  tell(ev::TEXTS_CHANGED);
}

// Closing.

void Window::close() {
  if (handedToWindowThread([&] { close(); })) return;
  // An already closed window ignores the call. A CLOSE_REQUESTED listener cancels through
  // cancelClose. The flag is cleared before and after the round, so an old cancel cannot stop a
  // later close.
  if (native() == nullptr || closed_.load()) return;
  closeCancelled_ = false;
  tell(ev::CLOSE_REQUESTED);
  if (closeCancelled_) {
    closeCancelled_ = false;
    return;
  }
  closeNow();
}

void Window::closeNow() {
  native()->show(false);
  setShown(false);
  top()->watchClipboard(false);
  top()->hideTrayIcon();
  iconized_ = false;
  {
    // closed_ is set under the lock the waiter uses, so a waiter between its check and its wait
    // cannot miss the notification.
    std::lock_guard<std::mutex> lock(closedLock_);
    closed_.store(true);
  }
  closedChanged_.notify_all();
}

void Window::waitUntilClosed() const {
  std::unique_lock<std::mutex> lock(closedLock_);
  // The predicate also passes when there is no native window, so waiting on a window never created
  // returns at once.
  closedChanged_.wait(lock, [&] { return closed_.load() || native() == nullptr; });
}

// Desktop behaviours.

void Window::setKeepOnTop(bool on) {
  if (handedToWindowThread([&] { setKeepOnTop(on); })) return;
  keepOnTop_ = on;
  if (native() != nullptr) top()->setKeepOnTop(on);
  applyOpacity();
}

void Window::setOpacity(int32_t percent) {
  if (handedToWindowThread([&] { setOpacity(percent); })) return;
  // For example, 150 becomes 100 and -5 becomes 0.
  opacity_ = std::clamp(percent, 0, 100);
  applyOpacity();
}

void Window::setOpacityOnlyOnTop(bool on) {
  if (handedToWindowThread([&] { setOpacityOnlyOnTop(on); })) return;
  opacityOnlyOnTop_ = on;
  applyOpacity();
}

void Window::applyOpacity() {
  hover_.setOpacity(opacity_);
  hover_.setOpacityOnlyOnTop(opacityOnlyOnTop_);
  // While fading, the fade owns the opacity and comes back to the new one.
  if (native() == nullptr || hover_.isFading()) return;
  // For example, with an opacity of 60 and only-on-top on, the window shows at 100 while it is not
  // kept on top, and at 60 once it is.
  const bool opaque = opacityOnlyOnTop_ && !keepOnTop_;
  shownOpacity_ = opaque ? 100 : opacity_;
  top()->setOpacity(shownOpacity_);
}

// The switches below are read by the window's thread as it handles the
// pointer: they are set there too.
void Window::setEasyDrag(bool on) {
  if (handedToWindowThread([&] { setEasyDrag(on); })) return;
  easyDrag_ = on;
}

void Window::setMiddleClickAction(std::u16string_view action) {
  if (handedToWindowThread([&] { setMiddleClickAction(action); })) return;
  middleClickAction_ = action;
}

void Window::setKeepMinimumSize(bool width, bool height) {
  if (handedToWindowThread([&] { setKeepMinimumSize(width, height); })) return;
  keepMinWidth_ = width;
  keepMinHeight_ = height;
  applyMinSizeHint();
}

void Window::setFrameDrawer(base::IObject* drawer) {
  if (handedToWindowThread([&] { setFrameDrawer(drawer); })) return;
  frameDrawer_ = drawer;
  // The skin draws the frame: the window manager's goes.
  if (native() != nullptr) top()->setFrameless(drawer != nullptr);
  if (content_ == nullptr) return;
  // The content box covers the window: it paints the frame and the
  // background the skin gives the window.
  content_->setDecorator(dynamic_cast<IDecoration*>(drawer) != nullptr ? drawer : nullptr, false);
  content_->repaint();
}

void Window::minimize() {
  if (handedToWindowThread([&] { minimize(); })) return;
  if (native() == nullptr) return;
  top()->minimize();
  minimized_ = true;
}

void Window::maximize() {
  if (handedToWindowThread([&] { maximize(); })) return;
  if (native() == nullptr) return;
  // Maximizing clears minimized_, but minimizing leaves maximized_ as it was.
  top()->maximize(true);
  maximized_ = true;
  minimized_ = false;
}

// Focus.

IComponent* Window::getFocus() const {
  return content_ != nullptr ? focusedIn(content_) : nullptr;
}

void Window::moveFocus(bool backward) {
  if (handedToWindowThread([&] { moveFocus(backward); })) return;
  if (content_ == nullptr) return;
  // Nothing happens when nextFocus finds no component.
  if (IComponent* next = nextFocus(content_, getFocus(), backward)) next->requestFocus();
}

// Hand-off from other threads.

void Window::sendStatus(std::u16string_view name, int32_t first, int32_t second,
                        std::u16string_view text) {
  if (handedToWindowThread([&] { sendStatus(name, first, second, text); })) return;
  // The values stay readable through the getInvoke getters while the INVOKED listeners run, and
  // until the next send replaces them.
  invokeName_ = name;
  invokeFirst_ = first;
  invokeSecond_ = second;
  invokeText_ = text;
  tell(ev::INVOKED);
}

void Window::startTimer(int32_t id, int32_t periodMs) {
  if (handedToWindowThread([&] { startTimer(id, periodMs); })) return;
  // Negative ids are ignored. For example, id 3 runs as native timer 10003, so custom timers stay
  // at CUSTOM_TIMER_BASE and above.
  if (native() != nullptr && id >= 0) native()->setTimer(CUSTOM_TIMER_BASE + id, periodMs);
}

void Window::stopTimer(int32_t id) {
  if (handedToWindowThread([&] { stopTimer(id); })) return;
  if (native() != nullptr && id >= 0) native()->killTimer(CUSTOM_TIMER_BASE + id);
}

}  // namespace s::gui::win
