/*
 * Implements the in-memory windows of the headless layer, together with the display and the
 * user-interface thread that create and drive them. HeadlessDisplay::make appends each window to
 * windows_, which owns it for the display's lifetime, and the window's id is its index there. Most
 * calls append an entry to the display's call log through record. A sent message runs the hook and
 * the default handling at once, while posted messages and work queued through a handle wait in
 * posted_ until deliverPosted, which runPosted calls after the thread's own tasks. Destruction
 * only marks windows, so calls on a stale pointer meet destroyed_ and return early.
 */
#include "s/gui/native/headless/HeadlessWindow.h"

#include <algorithm>

namespace s::gui::native::headless {

// The handle of a headless window: the display keeps every window it made,
// so the pointer stays valid; a destroyed window refuses the calls.
class HeadlessHandle final : public INativeHandle {
 public:
  explicit HeadlessHandle(HeadlessWindow& window) : window_(window) {}

  // Always true, since everything runs on the calling thread; call also runs its work immediately.
  bool isCurrent() const override { return true; }
  bool isAlive() const override { return !window_.isDestroyed(); }
  bool call(const std::function<void(INativeWindow&)>& work) override {
    if (window_.isDestroyed()) return false;
    work(window_);
    return true;
  }
  // The work shares the posted_ deque with posted messages, so it runs in order with them. It is
  // skipped if the window is destroyed by the time deliverPosted reaches it.
  bool queue(std::function<void(INativeWindow&)> work) override {
    if (window_.isDestroyed()) return false;
    window_.display_.posted_.push_back({&window_, NativeMessage{}, std::move(work)});
    return true;
  }
  bool send(NativeMessage& message) override { return window_.send(message); }
  bool post(const NativeMessage& message) override { return window_.post(message); }

 private:
  HeadlessWindow& window_;
};

// make constructs the window before pushing it, so the id is the number of windows made before it:
// the third window gets id 2. Ids are never reused, because destroyed windows stay in windows_.
HeadlessWindow::HeadlessWindow(HeadlessDisplay& display, HeadlessWindow* parent, const Rect& bounds,
                               bool visible, IMessageHook* hook)
    : display_(display),
      handle_(std::make_shared<HeadlessHandle>(*this)),
      parent_(parent),
      hook_(hook),
      bounds_(bounds),
      id_(static_cast<std::int32_t>(display.windows_.size())),
      visible_(visible) {}

INativeWindow* HeadlessWindow::createChild(const Rect& bounds, bool visible, IMessageHook* hook) {
  HeadlessWindow* child = display_.make(this, bounds, visible, hook);
  // The child inherits the parent's thread, so uiThread answers for children too.
  child->thread_ = thread_;
  children_.push_back(child);
  display_.record(Op::CREATE, *child, bounds, visible);
  return child;
}

// The DESTROY entry is logged first, then windowGone lets the capture code let go of what this
// window held.
void HeadlessWindow::destroy() {
  if (destroyed_) return;
  display_.record(Op::DESTROY, *this);
  display_.windowGone(this);
  // The pop-ups that went with its capture may have destroyed it meanwhile.
  if (destroyed_) return;
  // Unlinking keeps the parent's children() from listing a dead child and stops a later
  // markDestroyed of the parent from reaching it again.
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  markDestroyed();
}

// Descendants are marked recursively, but only the window destroy was called on gets a DESTROY log
// entry. Clearing hook_ makes send stop calling the hook.
void HeadlessWindow::markDestroyed() {
  destroyed_ = true;
  hook_ = nullptr;
  timers_.clear();
  // The icon, the hot keys and the clipboard watch go with the window.
  trayWanted_ = false;
  trayDocked_ = false;
  hotKeys_.clear();
  watchesClipboard_ = false;
  if (display_.captured_ == this) display_.captured_ = nullptr;
  for (HeadlessWindow* child : children_)
    child->markDestroyed();
  children_.clear();
}

void HeadlessWindow::setBounds(const Rect& bounds) {
  bounds_ = bounds;
  display_.record(Op::SET_BOUNDS, *this, bounds);
}

void HeadlessWindow::show(bool visible) {
  visible_ = visible;
  display_.record(Op::SHOW, *this, {}, visible);
  // Only hiding informs the capture code; showing does not.
  if (!visible) display_.windowHidden();
}

bool HeadlessWindow::isViewable() const {
  // A visible child of a hidden parent is not viewable.
  for (const HeadlessWindow* window = this; window != nullptr; window = window->parent_) {
    if (window->destroyed_ || !window->visible_) return false;
  }
  return true;
}

void HeadlessWindow::setEnabled(bool enabled) {
  enabled_ = enabled;
  display_.record(Op::ENABLE, *this, {}, enabled);
}

void HeadlessWindow::repaintRect(const Rect& rect, bool erase) {
  display_.record(Op::REPAINT, *this, rect, erase);
}

void HeadlessWindow::clientOriginOnScreen(std::int32_t& x, std::int32_t& y) const {
  x = 0;
  y = 0;
  // Adds up every ancestor's origin: a child at (5, 5) inside a top-level window at (100, 200)
  // gives (105, 205).
  for (const HeadlessWindow* window = this; window != nullptr; window = window->parent_) {
    x += window->bounds_.x;
    y += window->bounds_.y;
  }
}

void HeadlessWindow::setCapture(bool on) {
  // The call is logged even on a destroyed window; only a live one starts or ends a drag.
  display_.record(Op::CAPTURE, *this, {}, on);
  if (destroyed_) return;
  if (on) {
    display_.beginDrag(this);
  } else {
    display_.endDrag(this);
  }
}

bool HeadlessWindow::hasCapture() const {
  return display_.captured_ == this;
}

bool HeadlessWindow::capturePopup(bool on) {
  // Releasing always reports true. Asking on a destroyed window, or when pushPopup refuses,
  // reports false and logs value 0.
  bool held = true;
  if (on) {
    held = !destroyed_ && display_.pushPopup(this);
  } else {
    display_.releasePopup(this);
  }
  display_.record(Op::CAPTURE_POPUP, *this, {}, on, held ? 1 : 0);
  return held;
}

bool HeadlessWindow::hasPopupCapture() const {
  const auto& stack = display_.popups_;
  return std::find(stack.begin(), stack.end(), this) != stack.end();
}

void HeadlessWindow::acceptDrops(bool files, bool urls) {
  acceptFiles_ = files;
  acceptUrls_ = urls;
  display_.record(Op::ACCEPT_DROPS, *this, {}, files);
}

void HeadlessWindow::finishDrop() {
  display_.record(Op::FINISH_DROP, *this);
}

namespace {

// Follows parent links to the window that has none.
HeadlessWindow* topOf(HeadlessWindow* window) {
  while (window->parent() != nullptr)
    window = window->parent();
  return window;
}

}  // namespace

HeadlessWindow* HeadlessWindow::keyTarget() {
  HeadlessWindow* top = topOf(this);
  HeadlessWindow* focused = top->focused_;
  // Falls back to the top-level window when nothing is focused or the focused window is destroyed.
  return focused != nullptr && !focused->isDestroyed() ? focused : top;
}

void HeadlessWindow::setFocus() {
  if (destroyed_) return;
  HeadlessWindow* top = topOf(this);
  HeadlessWindow* previous = keyTarget();
  if (previous == this) return;
  // Focusing the top-level window stores null, so keyTarget falls back to it. The new target is
  // set before FocusLost goes out, and that hook may move the focus or destroy this window, in
  // which case FocusGained is withheld.
  top->focused_ = this == top ? nullptr : this;
  NativeMessage out;
  out.kind = MessageKind::FocusLost;
  previous->send(out);
  if (keyTarget() != this || destroyed_) return;
  NativeMessage in;
  in.kind = MessageKind::FocusGained;
  send(in);
}

bool HeadlessWindow::hasFocus() const {
  // keyTarget is not const but changes nothing.
  return const_cast<HeadlessWindow*>(this)->keyTarget() == this;
}

bool HeadlessWindow::send(NativeMessage& message) {
  if (destroyed_) return false;
  // Returns true only when beforeDefault claims the message; otherwise the default runs,
  // defaultHandled_ grows, and false is returned.
  IMessageHook* hook = hook_;
  if (hook != nullptr && hook->beforeDefault(message)) return true;
  ++defaultHandled_;
  // The default answer of a hit test is the client area; a close request
  // hides the window and closes it; other messages have no default handling
  // here.
  if (message.kind == MessageKind::HitTest) message.result = HIT_CLIENT;
  if (message.kind == MessageKind::Close) {
    show(false);
    closed_ = true;
  }
  // hook_ is read again because a Close can clear it, and afterDefault must not reach a hook that
  // was let go.
  if (hook_ != nullptr) hook_->afterDefault(message);
  return false;
}

bool HeadlessWindow::post(const NativeMessage& message) {
  if (destroyed_) return false;
  // The message kind is logged as the value; delivery later goes through send.
  display_.record(Op::POST, *this, {}, false, static_cast<std::int32_t>(message.kind));
  display_.posted_.push_back({this, message, {}});
  return true;
}

void HeadlessWindow::setCursor(Cursor cursor) {
  cursor_ = cursor;
  display_.record(Op::CURSOR, *this, {}, false, static_cast<std::int32_t>(cursor));
}

void HeadlessWindow::setTimer(std::int32_t id, std::int32_t periodMs) {
  if (destroyed_) return;
  // Timers are only bookkeeping, fired by fireTimer alone. Setting an existing id replaces its
  // period.
  timers_[id] = periodMs;
  display_.record(Op::SET_TIMER, *this, {}, false, id);
}

void HeadlessWindow::killTimer(std::int32_t id) {
  timers_.erase(id);
  display_.record(Op::KILL_TIMER, *this, {}, false, id);
}

bool HeadlessWindow::fireTimer(std::int32_t id) {
  // Destroying a window clears its timers, so firing on a destroyed window returns false.
  if (timers_.count(id) == 0) return false;
  NativeMessage message;
  message.kind = MessageKind::Timer;
  message.code = id;
  send(message);
  return true;
}

void HeadlessWindow::setTitle(std::u16string_view title) {
  title_ = title;
  display_.record(Op::TITLE, *this);
}

void HeadlessWindow::setKeepOnTop(bool on) {
  keptOnTop_ = on;
  display_.record(Op::KEEP_ON_TOP, *this, {}, on, on ? 1 : 0);
}

void HeadlessWindow::setOpacity(std::int32_t percent) {
  // 150 becomes 100 and -5 becomes 0.
  opacity_ = std::clamp(percent, 0, 100);
  display_.record(Op::OPACITY, *this, {}, false, opacity_);
}

void HeadlessWindow::beginMove(std::int32_t screenX, std::int32_t screenY) {
  display_.record(Op::BEGIN_MOVE, *this, {screenX, screenY, 0, 0});
  // Releases the captures after logging, as a window manager taking over the pointer would.
  display_.releaseForWindowManager();
}

void HeadlessWindow::beginResize(ResizeEdge edge, std::int32_t screenX, std::int32_t screenY) {
  display_.record(Op::BEGIN_RESIZE, *this, {screenX, screenY, 0, 0}, false,
                  static_cast<std::int32_t>(edge));
  display_.releaseForWindowManager();
}

bool HeadlessWindow::windowManagerCanMoveResize() const {
  return display_.windowManagerCanMoveResize();
}

void HeadlessWindow::setFrameless(bool on) {
  frameless_ = on;
  display_.record(Op::FRAMELESS, *this, {}, on);
}

void HeadlessWindow::setOwner(ITopLevelWindow* owner) {
  owner_ = owner;
  // The owner is logged by its native id, or -1 for none.
  const auto ownerId = owner != nullptr ? static_cast<std::int32_t>(owner->nativeId()) : -1;
  display_.record(Op::OWNER, *this, {}, false, ownerId);
}

void HeadlessWindow::setMinSize(std::int32_t width, std::int32_t height) {
  // Negative sizes become 0: (-10, 40) is stored as (0, 40).
  minWidth_ = std::max(width, 0);
  minHeight_ = std::max(height, 0);
  display_.record(Op::MIN_SIZE, *this, {0, 0, minWidth_, minHeight_});
}

void HeadlessWindow::requestClose() {
  NativeMessage message;
  message.kind = MessageKind::Close;
  // Goes through send, so a hook's beforeDefault can keep the window open; otherwise the default
  // hides and closes it.
  send(message);
}

HeadlessWindow* HeadlessDisplay::createRoot(const Rect& bounds) {
  // Visible, with no hook and no thread.
  HeadlessWindow* root = make(nullptr, bounds, true, nullptr);
  record(Op::CREATE, *root, bounds, true);
  return root;
}

HeadlessWindow* HeadlessDisplay::createTopLevel(const Rect& bounds, IMessageHook* hook) {
  HeadlessWindow* window = make(nullptr, bounds, false, hook);
  record(Op::CREATE, *window, bounds, false);
  return window;
}

HeadlessWindow* HeadlessDisplay::createPopup(const Rect& bounds, IMessageHook* hook,
                                             PopupType type) {
  HeadlessWindow* popup = make(nullptr, bounds, false, hook);
  popup->popup_ = true;
  popup->popupType_ = type;
  record(Op::CREATE, *popup, bounds, false);
  return popup;
}

HeadlessWindow* HeadlessDisplay::find(std::uint64_t nativeId) const {
  for (const auto& window : windows_) {
    // A destroyed window counts as absent, although its id stays taken.
    if (window->nativeId() == nativeId && !window->isDestroyed()) return window.get();
  }
  return nullptr;
}

std::int32_t HeadlessDisplay::deliverPosted() {
  std::int32_t delivered = 0;
  while (!posted_.empty()) {
    // Each entry is moved out and popped before it runs, so anything it posts is appended and
    // delivered in the same call. Entries for destroyed windows are dropped and not counted.
    Posted posted = std::move(posted_.front());
    posted_.pop_front();
    if (posted.window->isDestroyed()) continue;
    if (posted.work) {
      posted.work(*posted.window);
    } else {
      posted.window->send(posted.message);
    }
    ++delivered;
  }
  return delivered;
}

HeadlessWindow* HeadlessDisplay::make(HeadlessWindow* parent, const Rect& bounds, bool visible,
                                      IMessageHook* hook) {
  windows_.push_back(std::make_unique<HeadlessWindow>(*this, parent, bounds, visible, hook));
  return windows_.back().get();
}

void HeadlessDisplay::record(Op op, const HeadlessWindow& window, const Rect& rect, bool flag,
                             std::int32_t value) {
  calls_.push_back({op, window.id(), rect, flag, value});
}

std::int32_t HeadlessDisplay::count(Op op, const INativeWindow* window) const {
  // Assumes the window is a HeadlessWindow; a null window matches no entry.
  const auto* headless = static_cast<const HeadlessWindow*>(window);
  return static_cast<std::int32_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.op == op && headless != nullptr && c.window == headless->id();
  }));
}

std::int32_t HeadlessDisplay::count(Op op) const {
  return static_cast<std::int32_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
}

}  // namespace s::gui::native::headless

namespace s::gui::native::headless {

namespace {

// Post-order: each child's subtree comes before the window itself.
void collectChildrenFirst(HeadlessWindow* window, std::vector<HeadlessWindow*>& order) {
  for (HeadlessWindow* child : window->children())
    collectChildrenFirst(child, order);
  order.push_back(window);
}

}  // namespace

HeadlessUiThread::~HeadlessUiThread() {
  std::vector<HeadlessWindow*> order;
  for (HeadlessWindow* window : windows_) {
    if (!window->isDestroyed()) collectChildrenFirst(window, order);
  }
  // The display keeps every window it made, so a window a hook destroyed
  // meanwhile is still there to be skipped.
  for (HeadlessWindow* window : order) {
    NativeMessage message;
    message.kind = MessageKind::Detached;
    window->send(message);
  }
  // destroy returns early for windows a Detached hook already destroyed.
  for (HeadlessWindow* window : windows_)
    window->destroy();
}

ITopLevelWindow* HeadlessUiThread::createWindow(const Rect& bounds, IMessageHook* hook) {
  HeadlessWindow* window = display_.createTopLevel(bounds, hook);
  window->thread_ = this;
  windows_.push_back(window);
  return window;
}

INativeWindow* HeadlessUiThread::createPopup(const Rect& bounds, IMessageHook* hook,
                                             PopupType type) {
  HeadlessWindow* window = display_.createPopup(bounds, hook, type);
  window->thread_ = this;
  windows_.push_back(window);
  return window;
}

bool HeadlessUiThread::runUntil(const std::function<bool()>& done) {
  while (!done()) {
    // deliverPosted here also delivers. If no task is waiting and nothing was delivered, nothing
    // can change done, so its current answer is returned, possibly false.
    if (tasks_.empty() && display_.deliverPosted() == 0) return done();
    runPosted();
  }
  return true;
}

IUiThread* HeadlessWindow::uiThread() const {
  return thread_;
}

Rect HeadlessUiThread::virtualScreen() {
  const std::vector<Monitor>& monitors = display_.monitors();
  // An empty list gives a default Rect.
  if (monitors.empty()) return {};
  Rect box = monitors[0].bounds;
  // Grows a bounding box. Monitors (0, 0, 1024, 768) and (1024, -100, 800, 600) give x 0, y -100,
  // width 1824 and height 868.
  for (const Monitor& monitor : monitors) {
    const Rect& bounds = monitor.bounds;
    const std::int32_t right = std::max(box.x + box.width, bounds.x + bounds.width);
    const std::int32_t bottom = std::max(box.y + box.height, bounds.y + bounds.height);
    box.x = std::min(box.x, bounds.x);
    box.y = std::min(box.y, bounds.y);
    box.width = right - box.x;
    box.height = bottom - box.y;
  }
  return box;
}

bool HeadlessToolkit::postToWindow(std::uint64_t nativeId, std::int32_t code) {
  HeadlessWindow* window = display.find(nativeId);
  // Only codes from 1024 to 0x7FFF inclusive pass, so 1023 and 0x8000 are refused, as are unknown
  // or destroyed ids.
  if (window == nullptr || code < 1024 || code > 0x7FFF) return false;
  NativeMessage message;
  message.kind = MessageKind::Private;
  message.code = code;
  return window->post(message);
}

void HeadlessUiThread::runPosted() {
  // Tasks posted by running tasks run in this same loop, before any posted message is delivered.
  while (!tasks_.empty()) {
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
  }
  display_.deliverPosted();
}

}  // namespace s::gui::native::headless
