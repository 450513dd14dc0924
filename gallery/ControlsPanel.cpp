#include "gallery/ControlsPanel.h"

#include <initializer_list>

#include "s/gui/win/Box.h"
#include "s/gui/win/Button.h"
#include "s/gui/win/CheckBox.h"
#include "s/gui/win/GroupBox.h"
#include "s/gui/win/Label.h"
#include "s/gui/win/ProgressBar.h"
#include "s/gui/win/RadioButton.h"
#include "s/gui/win/Slider.h"
#include "s/gui/win/StatusBar.h"
#include "s/gui/win/TextField.h"
#include "s/thread/Pool.h"

namespace tintery::gallery {

namespace win = s::gui::win;
using s::thread::obtainOwned;
using s::thread::Owned;

namespace {

constexpr std::int32_t GAP = 8;
constexpr std::int32_t BUTTON_WIDTH = 84;

}  // namespace

// Members leave in the reverse order of their declaration: controls before
// the boxes that hold them.
struct ControlsPanel::Parts {
  Owned<win::Box> panel = obtainOwned<win::Box>();
  Owned<win::Box> buttons = obtainOwned<win::Box>();
  Owned<win::Box> checks = obtainOwned<win::Box>();
  Owned<win::Box> ranges = obtainOwned<win::Box>();
  Owned<win::Box> fields = obtainOwned<win::Box>();
  Owned<win::GroupBox> group = obtainOwned<win::GroupBox>();
  Owned<win::StatusBar> status = obtainOwned<win::StatusBar>();
  Owned<win::Label> statusText = obtainOwned<win::Label>();
  Owned<win::Label> title = obtainOwned<win::Label>();
  Owned<win::Label> link = obtainOwned<win::Label>();
  Owned<win::Button> ok = obtainOwned<win::Button>();
  Owned<win::Button> latched = obtainOwned<win::Button>();
  Owned<win::Button> disabled = obtainOwned<win::Button>();
  Owned<win::Button> glyph = obtainOwned<win::Button>();
  Owned<win::Button> swatch = obtainOwned<win::Button>();
  Owned<win::CheckBox> check = obtainOwned<win::CheckBox>();
  Owned<win::CheckBox> checkOff = obtainOwned<win::CheckBox>();
  Owned<win::RadioButton> maximum = obtainOwned<win::RadioButton>();
  Owned<win::RadioButton> limited = obtainOwned<win::RadioButton>();
  Owned<win::Slider> slider = obtainOwned<win::Slider>();
  Owned<win::ProgressBar> progress = obtainOwned<win::ProgressBar>();
  Owned<win::Label> groupText = obtainOwned<win::Label>();
  Owned<win::TextField> count = obtainOwned<win::TextField>();
  Owned<win::TextField> password = obtainOwned<win::TextField>();
  Owned<win::TextField> readOnly = obtainOwned<win::TextField>();
};

ControlsPanel::ControlsPanel() : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.panel->useColumnLayout();
  p.panel->setVerticalGap(GAP);
  p.panel->setTransparent(false);
  for (win::Box* row : {p.buttons.get(), p.checks.get(), p.ranges.get(), p.fields.get()}) {
    row->useRowLayout();
    row->setHorizontalGap(GAP);
    row->alignMiddle();
    row->setTransparent(false);
  }

  p.title->setText(u"Controls: hover, press, type, drag");
  p.title->setBold(true);
  p.title->setTransparent(false);
  p.link->setText(u"kelto.example/tintery");
  p.link->setLink(true, u"https://kelto.example/tintery");
  p.link->setTransparent(false);
  p.panel->add(p.title.get());
  p.panel->add(p.link.get());

  p.ok->setText(u"OK");
  p.latched->setText(u"Keep on Top");
  p.latched->setLatchMode(true, true, false, false);
  p.latched->setLatched(true);
  p.disabled->setText(u"Disabled");
  p.disabled->setEnabled(false);
  p.glyph->setText(u"#Up");
  p.glyph->setAutoRepeat(true);
  p.swatch->setColor(230, 120, 40);
  for (win::Button* b : {p.ok.get(), p.latched.get(), p.disabled.get()}) {
    b->setFixedSize(BUTTON_WIDTH, b->getPreferredHeight());
  }
  p.glyph->setFixedSize(24, 24);
  p.swatch->setFixedSize(24, 24);
  for (win::Button* b :
       {p.ok.get(), p.latched.get(), p.disabled.get(), p.glyph.get(), p.swatch.get()}) {
    p.buttons->add(b);
  }
  p.panel->add(p.buttons.get());

  p.check->setText(u"Sharpen & keep");
  p.check->setChecked(true);
  p.checkOff->setText(u"Disabled");
  p.checkOff->setEnabled(false);
  p.maximum->setText(u"Maximum");
  p.limited->setText(u"Limited Range");
  p.limited->setChecked(true, false);
  for (s::gui::IComponent* c : std::initializer_list<s::gui::IComponent*>{
           p.check.get(), p.checkOff.get(), p.maximum.get(), p.limited.get()}) {
    c->setTransparent(false);
    p.checks->add(c);
  }
  p.panel->add(p.checks.get());

  p.slider->setRange(0, 100);
  p.slider->setTicks(10);
  p.slider->showTicks(true);
  p.slider->setLimitMode(true);
  p.slider->setLimit(70);
  p.slider->setPosition(30);
  p.slider->setFixedSize(180, -1);
  p.progress->setRange(0, 100);
  p.progress->setPosition(45);
  p.progress->setFixedSize(140, 14);
  p.ranges->add(p.slider.get());
  p.ranges->add(p.progress.get());
  p.panel->add(p.ranges.get());

  p.count->setText(u"10 variants, ±25 %", false);
  p.password->setPassword(true);
  p.password->setText(u"secret", false);
  p.readOnly->setText(u"/home/kim/Pictures/色相", false);
  p.readOnly->setEditable(false);
  for (win::TextField* field : {p.count.get(), p.password.get(), p.readOnly.get()}) {
    field->setFixedSize(150, -1);
    p.fields->add(field);
  }
  p.panel->add(p.fields.get());

  p.group->setTitle(u"Colour variants");
  p.groupText->setText(u"Files dropped here get a folder of variants.");
  p.groupText->setTransparent(false);
  p.group->getBox()->add(p.groupText.get());
  p.group->setTransparent(false);
  p.panel->add(p.group.get());

  p.statusText->setText(u"Ready");
  p.statusText->setTransparent(false);
  p.status->setContent(p.statusText.get(), false);
  p.status->setResizer(true);
}

ControlsPanel::~ControlsPanel() = default;

win::Box& ControlsPanel::box() {
  return *parts_->panel;
}
win::StatusBar& ControlsPanel::statusBar() {
  return *parts_->status;
}

}  // namespace tintery::gallery
