#pragma once

#include <cstdint>
#include <string_view>

#include "s/gui/events/IEventListener.h"
#include "s/gui/win/Button.h"
#include "s/gui/win/Label.h"
#include "s/gui/win/Window.h"
#include "s/gui/win/control/MessageIcon.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// A small modal window on its owner's thread: an icon for its kind, the
// text and an OK button. Enter, Escape, the button and the window
// manager's close button close it; while it shows, its owner takes no
// input. Made by Window::showMessage.
class MessageBox final : public thread::PooledObject<MessageBox, Window> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_MessageBox";
  static constexpr std::int32_t POOL_CAPACITY = 0;
  static constexpr std::int32_t MIN_WIDTH = 260;

  MessageBox() = default;
  ~MessageBox() override;
  MessageBox(const MessageBox&) = delete;
  MessageBox& operator=(const MessageBox&) = delete;

  // On the owner's thread: builds the box on it, centred on the owner, and
  // shows it. `closed` runs (on that thread) once the box has closed.
  bool open(Window& owner, std::int32_t kind, std::u16string_view caption, std::u16string_view text,
            std::function<void()> closed);
  std::u16string_view getMessageText() const { return text_->getText(); }
  std::int32_t getKind() const { return icon_ != nullptr ? icon_->getKind() : 0; }
  Button* getOkButton() const { return ok_; }

 private:
  // Hears the OK button, the keys and the close of the box.
  class Closer final : public events::IEventListener {
   public:
    explicit Closer(MessageBox& box) : box_(box) {}
    void onEvent(base::IObject* source, std::int32_t code) override;

   private:
    MessageBox& box_;
  };

  void closed();
  void release();

  Closer closer_{*this};
  Window* owner_ = nullptr;
  Box* row_ = nullptr;
  Box* buttons_ = nullptr;
  control::MessageIcon* icon_ = nullptr;
  Label* text_ = nullptr;
  Button* ok_ = nullptr;
  std::function<void()> onClosed_;
  bool done_ = false;
};

}  // namespace s::gui::win
