#pragma once

#include <string_view>
#include <vector>

#include "s/base/IObject.h"
#include "s/gui/events/IEventListener.h"
#include "s/thread/Pool.h"

namespace s::app {
class IAppBase;
}
namespace s::gui::win {
class Box;
class Label;
class Window;
}  // namespace s::gui::win

namespace s::gui::dialogs::dragndrop {

// The version-information window: the program's name, version and date,
// the systems it runs on, the maker's page and where the settings are
// kept. 340 x 285 pixels, on the owner's thread; closing it only hides it,
// so that it is made once. Its texts follow language changes.
class AboutWindow final : public base::IObject, public events::IEventListener {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_dialogs_dragndrop_AboutWindow";
  static constexpr std::int32_t WIDTH = 340;
  static constexpr std::int32_t HEIGHT = 285;
  // Its skin.
  static constexpr std::u16string_view SKIN = u"Classic LG";

  AboutWindow();
  ~AboutWindow() override;
  AboutWindow(const AboutWindow&) = delete;
  AboutWindow& operator=(const AboutWindow&) = delete;

  base::ClassTag getClassTag() const override { return CLASS_TAG; }
  base::IObject* newInstance() const override { return nullptr; }

  // On the owner's thread.
  bool create(win::Window& owner, app::IAppBase& base);
  void show();
  win::Window* getWindow() const { return window_.get(); }

  void onEvent(base::IObject* source, std::int32_t code) override;

 private:
  thread::Owned<win::Window> window_;
  thread::Owned<win::Box> column_;
  std::vector<thread::Owned<win::Label>> lines_;
  win::Window* owner_ = nullptr;
};

}  // namespace s::gui::dialogs::dragndrop
