#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "s/gui/IPopupMenu.h"
#include "s/gui/win/Font.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

namespace popupmenu {
class MenuChain;
}

// One entry of a pop-up menu: an item, a separator or a sub-menu.
struct MenuEntry {
  enum class Kind : std::int32_t { ITEM, SEPARATOR, SUB_MENU };

  Kind kind = Kind::ITEM;
  std::u16string text;
  std::int32_t textId = -1;
  lang::Localizer* localizer = nullptr;
  std::int32_t commandId = -1;
  bool checked = false;
  bool marked = false;
  bool enabled = true;
  std::int32_t tag = 0;
  // Of a sub-menu entry (its text is the sub-menu's title).
  class PopupMenu* subMenu = nullptr;

  bool isSelectable() const { return kind != Kind::SEPARATOR && enabled; }
};

// The pop-up menu (see IPopupMenu). It keeps its entries; while shown, a
// chain of pop-up windows (popupmenu/MenuChain) shows it and its open
// sub-menus, and popupAt runs the thread's loop until the chain closes.
class PopupMenu final : public thread::PooledObject<PopupMenu, IPopupMenu> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_PopupMenu";

  PopupMenu() { clear(); }
  ~PopupMenu() override { clear(); }
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  void clear() override;
  // IEventListener: the registered localizer's language changes.
  void onEvent(base::IObject* source, std::int32_t code) override;

  void setTitle(std::u16string_view title) override { title_ = title; }
  void setTitleId(std::int32_t textId) override;
  std::u16string getTitle() const override { return title_; }
  const std::u16string& titleView() const { return title_; }
  void addItem(const menuitem::MenuItem& item) override;
  void insertItem(std::int32_t position, const menuitem::MenuItem& item) override;
  void addSubMenu(IPopupMenu* menu) override;
  void enableSubMenu(IPopupMenu* menu, bool on) override;
  std::int32_t getEntryCount() const override { return static_cast<std::int32_t>(entries_.size()); }
  bool findItem(std::int32_t commandId, menuitem::MenuItem& found) const override;
  bool findItemByTag(std::int32_t tag, menuitem::MenuItem& found) const override;
  bool hasCommand(std::int32_t commandId) const override;
  bool isChecked(std::int32_t commandId) const override;
  bool setChecked(std::int32_t commandId, bool on) override;
  bool enable(std::int32_t commandId, bool on) override;
  bool isEnabled(std::int32_t commandId) const override;
  void setLocalizer(lang::Localizer* localizer) override;
  lang::Localizer* getLocalizer() const { return localizer_; }
  void refreshTexts() override;
  void setDrawer(drawer::IMenu* drawer, bool owned) override;
  void setColors(native::Color background, native::Color frame) override;
  void applySkin(drawer::IMenu* drawer, native::Color background, native::Color frame) override;
  std::int32_t popupAt(std::int32_t x, std::int32_t y, native::INativeWindow* owner) override;
  std::int32_t popupAbove(std::int32_t x, std::int32_t y, native::INativeWindow* owner) override;
  std::int32_t dropDownAt(std::int32_t x, std::int32_t y, native::INativeWindow* owner) override;
  std::int32_t getChosenCommand() const override { return chosen_; }
  void setUiThread(native::IUiThread* thread) override { thread_ = thread; }
  bool isOpen() const override { return chain_ != nullptr; }
  void close() override;

  // What the pop-up windows show.
  const std::vector<MenuEntry>& entries() const { return entries_; }
  // The drawer (the basic one unless set), and the fonts taken from it.
  drawer::IMenu* drawer();
  const Font& font() const { return *font_; }
  const Font& hoverFont() const { return *hoverFont_; }
  native::Color background() const { return background_; }
  native::Color frame() const { return frame_; }
  // The open chain, while shown (tests look at its windows).
  popupmenu::MenuChain* chain() const { return chain_; }

 private:
  enum class Placement { AT, ABOVE };
  std::int32_t show(std::int32_t x, std::int32_t y, Placement placement, native::PopupType type,
                    native::INativeWindow* owner);
  MenuEntry* findEntry(std::int32_t commandId);
  const MenuEntry* findEntry(std::int32_t commandId) const;
  const MenuEntry* findEntryByTag(std::int32_t tag) const;
  MenuEntry entryOf(const menuitem::MenuItem& item) const;
  std::u16string textOf(const MenuEntry& entry) const;

  std::vector<MenuEntry> entries_;
  std::u16string title_;
  std::int32_t titleId_ = -1;
  lang::Localizer* localizer_ = nullptr;
  drawer::IMenu* drawer_ = nullptr;
  bool drawerOwned_ = false;
  thread::Owned<Font> font_;
  thread::Owned<Font> hoverFont_;
  native::Color background_ = 0;
  native::Color frame_ = 0;
  native::IUiThread* thread_ = nullptr;
  popupmenu::MenuChain* chain_ = nullptr;
  std::int32_t chosen_ = NO_COMMAND;
};

}  // namespace s::gui::win
