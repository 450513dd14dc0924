/*
 * Shows message boxes over a window. `showMessage` packs the caption and text into one string,
 * joined at a newline. On the window's own thread it opens the box at once; from elsewhere it
 * posts a private message whose code carries the kind. `openMessageBox` keeps each box in
 * `messageBoxes_` until the box's close callback posts its removal, or until `closeMessageBoxes`
 * deletes them all.
 */
#include <algorithm>

#include "s/gui/win/MessageBox.h"
#include "s/gui/win/Window.h"

// Message boxes over a window, on its thread.
namespace s::gui::win {

void Window::showMessage(std::int32_t kind, std::u16string_view caption, std::u16string_view text) {
  std::u16string captionAndText(caption);
  captionAndText += u'\n';
  captionAndText += text;
  const native::NativeHandle handle = native() != nullptr ? native()->handle() : nullptr;
  if (handle == nullptr) return;
  if (handle->isCurrent()) {
    openMessageBox(kind, captionAndText);
    return;
  }
  native::NativeMessage message;
  message.kind = native::MessageKind::Private;
  // The kind is clamped so the posted code always lands on one of the three message box cases. On
  // the current thread it passes unclamped.
  message.code = MESSAGE_BOX_MESSAGE + std::clamp(kind, MESSAGE_INFORMATION, MESSAGE_ERROR);
  message.text = std::move(captionAndText);
  handle->post(message);
}

void Window::openMessageBox(std::int32_t kind, std::u16string_view captionAndText) {
  const std::size_t lineEnd = captionAndText.find(u'\n');
  const std::u16string_view caption = captionAndText.substr(0, lineEnd);
  // Without a newline the whole string is the caption and the text is empty.
  const std::u16string_view text = lineEnd == std::u16string_view::npos
                                       ? std::u16string_view{}
                                       : captionAndText.substr(lineEnd + 1);
  auto* box = new MessageBox();
  messageBoxes_.push_back(box);
  const bool opened = box->open(*this, kind, caption, text, [this, box] {
    // Taken down after its own message has been handled.
    thread_->post([this, box] {
      auto found = std::find(messageBoxes_.begin(), messageBoxes_.end(), box);
      if (found == messageBoxes_.end()) return;
      messageBoxes_.erase(found);
      delete box;
    });
  });
  if (!opened) {
    // The failed box was the last one pushed, so `pop_back` removes exactly it.
    messageBoxes_.pop_back();
    delete box;
  }
}

void Window::activate() {
  if (handedToWindowThread([&] { activate(); })) return;
  if (native() != nullptr) top()->activate();
}

void Window::closeMessageBoxes() {
  // The list is moved out before the deletes, so the member is empty when they run.
  const std::vector<Window*> boxes = std::move(messageBoxes_);
  messageBoxes_.clear();
  for (Window* box : boxes)
    delete box;
}

}  // namespace s::gui::win
