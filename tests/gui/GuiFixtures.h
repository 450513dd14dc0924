#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "s/gui/IWindow.h"
#include "s/gui/native/headless/HeadlessWindow.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/Component.h"
#include "s/gui/win/Window.h"
#include "s/lang/Localizer.h"
#include "s/thread/Pool.h"

namespace s::gui::test {

// A language pack of two languages for window titles: text 100 is the
// title ("Tintery", in German "Tintery-Werk"), text 110 the version
// ("1.25"); the localizer starts in English.
inline thread::Owned<lang::Localizer> titleLocalizer() {
  const std::string pack =
      "<lang><languages>"
      "<entry tagName=\"en\" engName=\"English\" trueName=\"English\"/>"
      "<entry tagName=\"de\" engName=\"German\" trueName=\"Deutsch\"/>"
      "</languages><entries>"
      "<entry id=\"100\"><en>Tintery</en><de>Tintery-Werk</de></entry>"
      "<entry id=\"110\"><en>1.25</en><de>1.25</de></entry>"
      "</entries></lang>";
  thread::Owned<lang::Localizer> localizer = thread::own(
      lang::Localizer::createLocalizer(pack, u"ENGLISH", lang::Localizer::systemMajorVersion()));
  if (localizer != nullptr) localizer->setLanguage(u"English");
  return localizer;
}

// A leaf component with plain minimum and preferred sizes, standing in for
// the controls.
class Leaf final : public thread::PooledObject<Leaf, win::Component<IComponent>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_test_Leaf";

  Leaf() { clear(); }
  ~Leaf() override { clear(); }

  static Leaf* make(std::int32_t minWidth, std::int32_t minHeight, std::int32_t preferredWidth,
                    std::int32_t preferredHeight) {
    Leaf* leaf = obtain();
    leaf->minWidth = minWidth;
    leaf->minHeight = minHeight;
    leaf->preferredWidth = preferredWidth;
    leaf->preferredHeight = preferredHeight;
    return leaf;
  }

  void clear() override {
    Component::clear();
    minWidth = minHeight = preferredWidth = preferredHeight = 0;
    editable = false;
  }
  void onEvent(base::IObject*, std::int32_t) override {}
  std::int32_t getMinWidth() const override { return minWidth; }
  std::int32_t getMinHeight() const override { return minHeight; }
  std::int32_t getMinClientWidth() const override { return minWidth; }
  std::int32_t getMinClientHeight() const override { return minHeight; }
  std::int32_t getPreferredWidth() const override { return preferredWidth; }
  std::int32_t getPreferredHeight() const override { return preferredHeight; }
  std::int32_t getPreferredClientWidth() const override { return preferredWidth; }
  std::int32_t getPreferredClientHeight() const override { return preferredHeight; }
  bool isEditable() const override { return editable; }
  void setEditable(bool on) override { editable = on; }

  std::int32_t minWidth, minHeight, preferredWidth, preferredHeight;
  bool editable;
};

// A window whose tree hangs on a native top-level window the test made
// itself (a headless root or an X11 window with the test's own hook),
// counting the relayout requests it gets.
class RootWindow final : public thread::PooledObject<RootWindow, win::Window> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_test_RootWindow";

  RootWindow() { clear(); }
  void clear() override {
    Window::clear();
    nativeRoot = nullptr;
    relayouts = 0;
  }
  std::int32_t getPreferredWidth() const override { return getWidth(); }
  std::int32_t getPreferredHeight() const override { return getHeight(); }
  std::int32_t getPreferredClientWidth() const override { return getWidth(); }
  std::int32_t getPreferredClientHeight() const override { return getHeight(); }
  void invalidateLayout() override { ++relayouts; }
  native::INativeWindow* getNativeWindow() const override { return nativeRoot; }

  native::INativeWindow* nativeRoot;
  std::int32_t relayouts;
};

// Records the events it is told.
class Recorder final : public events::IEventListener {
 public:
  struct Event {
    base::IObject* source;
    std::int32_t code;
  };
  void onEvent(base::IObject* source, std::int32_t code) override {
    events.push_back({source, code});
  }
  std::vector<Event> events;
};

// Notes every event it is told (source, code, thread, time); any thread
// may read it while events come in. `also` (when set) runs inside each
// event, on the thread that tells it, to read values that only hold then.
class EventLog final : public events::IEventListener {
 public:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    base::IObject* source;
    std::int32_t code;
    std::thread::id thread;
    Clock::time_point at;
  };

  void onEvent(base::IObject* source, std::int32_t code) override {
    if (also) also(source, code);
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({source, code, std::this_thread::get_id(), Clock::now()});
  }
  std::vector<Entry> all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }
  std::vector<std::int32_t> codes() const {
    std::vector<std::int32_t> out;
    for (const Entry& entry : all())
      out.push_back(entry.code);
    return out;
  }
  std::size_t size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
  }
  std::size_t count(std::int32_t code) const {
    std::size_t n = 0;
    for (const Entry& entry : all())
      n += entry.code == code ? 1 : 0;
    return n;
  }
  std::size_t count(const base::IObject* source, std::int32_t code) const {
    std::size_t n = 0;
    for (const Entry& entry : all())
      n += entry.source == source && entry.code == code ? 1 : 0;
    return n;
  }
  // The code of the last event, -1 before any.
  std::int32_t last() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.empty() ? -1 : entries_.back().code;
  }
  std::vector<std::thread::id> threads() const {
    std::vector<std::thread::id> out;
    for (const Entry& entry : all())
      out.push_back(entry.thread);
    return out;
  }
  void reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }

  std::function<void(base::IObject*, std::int32_t)> also;

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

// A headless display with one top-level window of 400 × 300 at (50, 60).
struct Screen {
  Screen() {
    root = thread::obtainOwned<RootWindow>();
    root->nativeRoot = display.createRoot({50, 60, 400, 300});
    root->setSize(400, 300);
  }
  // A box attached to the window, `width` × `height`.
  thread::Owned<win::Box> box(std::int32_t width, std::int32_t height) {
    auto box = thread::obtainOwned<win::Box>();
    box->setParent(root.get());
    box->setSize(width, height);
    return box;
  }
  native::headless::HeadlessWindow* headless(const IComponent& component) {
    return static_cast<native::headless::HeadlessWindow*>(component.getNativeWindow());
  }

  native::headless::HeadlessDisplay display;
  thread::Owned<RootWindow> root;
};

}  // namespace s::gui::test
