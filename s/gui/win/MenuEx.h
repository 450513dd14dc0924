#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "s/gui/IMenuEx.h"
#include "s/gui/drawer/IMenu.h"
#include "s/gui/win/Control.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/gui/win/control/Listeners.h"
#include "s/thread/Pool.h"

namespace s::gui::menuitem {
class MenuItem;
}

namespace s::gui::win {

class PopupMenu;

// The menu bar (see IMenuEx). Titles are measured and painted by the menu
// drawer (its own, else the window skin's, else the basic one), whose fonts
// the bar takes. A drop-down opens under its title as a drop-down menu and
// the bar waits in it (PopupMenu's own loop) until it closes; moving to
// another drop-down's title meanwhile closes it and opens that one
// (menubar/BarPointer.cpp).
class MenuEx final : public thread::PooledObject<MenuEx, Control<IMenuEx>> {
 public:
  static constexpr std::int32_t DEFAULT_MARGIN_H = 8;
  static constexpr std::int32_t DEFAULT_MARGIN_V = 3;
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_MenuEx";
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  MenuEx() { clear(); }
  ~MenuEx() override;
  MenuEx(const MenuEx&) = delete;
  MenuEx& operator=(const MenuEx&) = delete;

  void clear() override;
  // IEventListener: the window's language changes re-text the bar.
  void onEvent(base::IObject* source, std::int32_t code) override;

  void setTitleMargins(std::int32_t horizontal, std::int32_t vertical) override;
  void addItem(const menuitem::MenuItem& item) override;
  void addMenu(IPopupMenu* menu) override;
  std::int32_t getTitleCount() const override { return static_cast<std::int32_t>(entries_.size()); }
  bool hasCommand(std::int32_t commandId) const override;
  bool isChecked(std::int32_t commandId) const override;
  bool setChecked(std::int32_t commandId, bool on) override;
  std::int32_t getCommand() const override { return command_; }
  void fireCommand(std::int32_t commandId) override;
  void addCommandListener(events::IEventListener* listener) override;
  void removeCommandListener(events::IEventListener* listener) override;
  void addLanguageListener(events::IEventListener* listener) override;
  void removeLanguageListener(events::IEventListener* listener) override;
  void addOpenListener(events::IEventListener* listener) override;
  void removeOpenListener(events::IEventListener* listener) override;
  void setDrawer(drawer::IMenu* drawer, bool owned) override;
  Font& getHoverFont() override { return *hoverFont_; }
  void setSingleButton(bool on) override;
  bool isSingleButton() const override { return singleButton_; }
  void refreshTexts() override;
  void setOpenOnHover(bool on) override { openOnHover_ = on; }
  bool isOpenOnHover() const override { return openOnHover_; }
  void setLastRight(bool on) override;
  bool isLastRight() const override { return lastRight_; }
  void setSpecialLast(bool on) override;
  bool isSpecialLast() const override { return specialLast_; }
  void setKeptSwitch(bool on) override { keptSwitch_ = on; }
  bool isKeptSwitch() const override { return keptSwitch_; }
  void setFixedWidth(std::int32_t width, bool relayout) override;
  void setFixedHeight(std::int32_t height, bool relayout) override;
  void setWidthPercent(std::int32_t percent, bool relayout) override;
  void setHeightPercent(std::int32_t percent, bool relayout) override;
  void setInsets(std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) override;

  std::int32_t getMinWidth() const override;
  std::int32_t getMinHeight() const override;
  std::int32_t getMinClientWidth() const override;
  std::int32_t getMinClientHeight() const override;
  std::int32_t getPreferredWidth() const override;
  std::int32_t getPreferredHeight() const override;
  std::int32_t getPreferredClientWidth() const override;
  std::int32_t getPreferredClientHeight() const override;

  // Not part of the interface: what tests and the program read back.
  // The title's rectangle in the bar's window, as painted now.
  drawer::DrawRect getTitleRect(std::int32_t index);
  std::u16string getTitleText(std::int32_t index) const;
  // The title under the pointer (-1: none), and the one whose drop-down
  // is open.
  std::int32_t getHotTitle() const { return hot_; }
  std::int32_t getOpenTitle() const { return open_; }
  // The time the reopen guard reads (the steady clock unless set).
  void setClock(Clock clock);
  // Opens the drop-down of title `index` as a press on it does; returns
  // once it has closed.
  void openMenu(std::int32_t index) { openFrom(index); }

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;
  void textChanged() override { relayout(); }
  void fontChanged() override;
  void skinChanged() override;
  bool isMouseTransparent() const override { return false; }
  bool otherMessage(native::NativeMessage& message) override;
  std::int32_t insetsH() const override { return leftInset_ + rightInset_; }
  std::int32_t insetsV() const override { return topInset_ + bottomInset_; }
  void moved() override { laidOut_ = false; }

 private:
  struct Entry {
    menuitem::MenuItem* item = nullptr;  // owned
    PopupMenu* menu = nullptr;           // not owned
  };

  drawer::IMenu* menuDrawer() const;
  // The drawer's fonts, when the drawer changed since they were taken.
  void takeFonts() const;
  std::u16string titleTextOf(const Entry& entry) const;
  // Measures the titles (in `dc`, else the measuring context) and places
  // them in the client area.
  void layOut(IDrawContext* dc);
  drawer::DrawRect titleArea() const;
  drawer::MenuBarSizes measureTitles(IDrawContext& dc) const;
  std::int32_t percentOf(std::int32_t whole, std::int32_t percent) const {
    return whole * percent / 100;
  }

  // menubar/BarPointer.cpp
  std::int32_t titleAtScreen(const native::NativeMessage& message);
  void setHot(std::int32_t index);
  void pointerOver(const native::NativeMessage& message);
  void pressedOn(const native::NativeMessage& message);
  void releasedOn(const native::NativeMessage& message);
  // Opens the drop-down of title `index`, then the one the pointer moved
  // to meanwhile, until none is asked for.
  void openFrom(std::int32_t index);
  bool guarded() const;

  std::vector<Entry> entries_;
  mutable std::vector<std::u16string> texts_;
  mutable std::vector<drawer::MenuTitle> titles_;
  std::vector<drawer::DrawRect> placed_;
  bool laidOut_ = false;
  mutable control::DrawerChoice<drawer::IMenu> drawer_;
  mutable const drawer::IMenu* fontsFrom_ = nullptr;
  Font* hoverFont_ = nullptr;
  std::int32_t marginH_ = 0;
  std::int32_t marginV_ = 0;
  bool singleButton_ = false;
  bool openOnHover_ = false;
  bool lastRight_ = false;
  bool specialLast_ = false;
  bool keptSwitch_ = false;
  std::int32_t fixedWidth_ = -1;
  std::int32_t fixedHeight_ = -1;
  std::int32_t widthPercent_ = -1;
  std::int32_t heightPercent_ = -1;
  std::int32_t leftInset_ = 0;
  std::int32_t topInset_ = 0;
  std::int32_t rightInset_ = 0;
  std::int32_t bottomInset_ = 0;
  std::int32_t command_ = -1;
  control::ListenerList commandListeners_;
  control::ListenerList languageListeners_;
  control::ListenerList openListeners_;
  std::int32_t hot_ = -1;
  std::int32_t open_ = -1;
  std::int32_t pending_ = -1;
  std::int32_t pressed_ = -1;
  std::optional<std::chrono::steady_clock::time_point> closedAt_;
  Clock clock_;
};

}  // namespace s::gui::win
