#pragma once

#include <cstdint>

#include "s/gui/IStatusBar.h"
#include "s/gui/drawer/IGroupBox.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/control/Composite.h"
#include "s/gui/win/control/DrawerChoice.h"
#include "s/thread/Pool.h"

namespace s::gui::win {

// A frame with its title on the top edge, painted by the group-box drawer,
// around a box of its own that holds the content.
class GroupBox final : public thread::PooledObject<GroupBox, control::Composite<IGroupBox>> {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_gui_win_GroupBox";
  // Between the frame and the box.
  static constexpr std::int32_t PADDING = 6;

  GroupBox();
  ~GroupBox() override;
  GroupBox(const GroupBox&) = delete;
  GroupBox& operator=(const GroupBox&) = delete;

  void clear() override;
  IBox* getBox() const override { return box_; }
  void setTitle(std::u16string_view title) override { setText(title); }
  void setTitleId(std::int32_t textId) override { setTextId(textId); }
  void setDrawer(drawer::IGroupBox* drawer, bool owned);
  Font& getDisabledFont() { return *disabledFont_; }

 protected:
  void paint(IDrawContext& dc, const drawer::DrawRect& client) override;
  TextSize measure(IDrawContext& dc, TextSize& minimum) const override;
  void layoutParts() override;

 private:
  TextSize titleSize() const;

  mutable control::DrawerChoice<drawer::IGroupBox> drawer_;
  Box* box_ = nullptr;
  Font* disabledFont_ = nullptr;
};

}  // namespace s::gui::win
