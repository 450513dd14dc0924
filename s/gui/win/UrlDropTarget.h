#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "s/gui/events/IEventListener.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// What a box with URL dropping on owns to take URLs dragged from browsers:
// it turns the text a drop carries into one URL, keeps the URL of the last
// drop and tells the box it serves `onEvent(target, URL_RECEIVED)`, which
// the box turns into its URL event.
//
// The rules for the data a drag offers are here too, free of any window
// system, so that the native layer only fetches the bytes:
//   text/x-moz-url - UTF-16 (with or without a byte-order mark; without one
//                    the first character, a letter of the scheme, tells the
//                    byte order) or UTF-8; the URL is the first line, a title
//                    may follow on the next;
//   text/uri-list  - the first line that is not a comment, unless it names a
//                    local file (a file: URI: that is a file drop).
// A URL is refused (the result is empty) when it is empty, longer than
// MAX_URL_BYTES as UTF-8 or holds a control character.
class UrlDropTarget final : public thread::PooledObject<UrlDropTarget> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_UrlDropTarget";
  static constexpr std::size_t MAX_URL_BYTES = 8 * 1024;

  UrlDropTarget() { clear(); }
  ~UrlDropTarget() override { clear(); }
  UrlDropTarget(const UrlDropTarget&) = delete;
  UrlDropTarget& operator=(const UrlDropTarget&) = delete;

  void clear() override;

  // The URL in the bytes of a text/x-moz-url or text/uri-list drop; empty
  // when there is none that may be taken.
  static std::u16string urlFromMozUrl(std::string_view bytes);
  static std::u16string urlFromUriList(std::string_view bytes);
  // The URL on the first line of a drop's text, without the spaces around
  // it; empty when it may not be taken.
  static std::u16string urlFromText(std::u16string_view text);

  // The box (or any listener) told of each drop taken; not owned.
  void setListener(events::IEventListener* listener) { listener_ = listener; }
  // Takes the URL of a drop's text: keeps it and tells the listener. False,
  // and nothing changes, when the text holds no URL that may be taken.
  bool drop(std::u16string_view text);
  // The URL of the last drop taken.
  const std::u16string& getUrl() const { return url_; }

 private:
  events::IEventListener* listener_;
  std::u16string url_;
};

}  // namespace s::gui::win
