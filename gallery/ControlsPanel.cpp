/*
 * Builds a live panel of real skin controls: a menu bar, title and link labels, buttons, checks
 * and radios, a slider with a progress bar, text fields with a combo, and a group box. They are
 * stacked as rows in one column box, with a status bar kept apart. The constructor creates and
 * configures every control once. Parts owns them all through Owned handles, while the boxes are
 * handed raw pointers. After construction, openMenu, openCombo, box and statusBar give callers
 * access.
 */
#include "gallery/ControlsPanel.h"

#include <initializer_list>

#include "s/gui/combobox/ComboBoxItem.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/Button.h"
#include "s/gui/win/CheckBox.h"
#include "s/gui/win/ComboBox.h"
#include "s/gui/win/GroupBox.h"
#include "s/gui/win/Label.h"
#include "s/gui/win/MenuEx.h"
#include "s/gui/win/PopupMenu.h"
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

// One gap serves both the column's vertical spacing and each row's horizontal spacing.
constexpr std::int32_t GAP = 8;
// Width shared by the three text buttons so they line up.
constexpr std::int32_t BUTTON_WIDTH = 84;

// Builds a menu entry with its command id; entries are unchecked unless asked.
s::gui::menuitem::MenuItem item(std::u16string_view text, std::int32_t command,
                                bool checked = false) {
  s::gui::menuitem::MenuItem entry;
  entry.setText(text);
  entry.setCommandId(command);
  entry.setChecked(checked);
  return entry;
}

s::gui::menuitem::MenuItem separator() {
  s::gui::menuitem::MenuItem entry;
  entry.setSeparator(true);
  return entry;
}

// Values 0 to 6 follow the order of addition, including the header and separator. Index 1 is
// selected, so the combo starts on Hue and not the header.
void buildCombo(win::ComboBox& combo) {
  using s::gui::combobox::ComboBoxItem;
  auto add = [&](std::u16string_view text, std::int32_t value, std::int32_t style) {
    ComboBoxItem* entry = ComboBoxItem::make(text, value);
    entry->setListStyle(style);
    combo.addItem(entry);
  };
  add(u"Variants", 0, s::gui::combobox::LIST_HEADER);
  add(u"Hue", 1, 0);
  add(u"Saturation", 2, 0);
  add(u"Brightness", 3, 0);
  add(u"", 4, s::gui::combobox::LIST_SEPARATOR);
  add(u"Bold item", 5, s::gui::combobox::LIST_BOLD);
  add(u"Grey item", 6, s::gui::combobox::LIST_GREY);
  combo.selectIndex(1, false);
}

}  // namespace

// Members leave in the reverse order of their declaration: controls before
// the boxes that hold them.
struct ControlsPanel::Parts {
  // To keep the rule above, add any new control after the boxes and menus that will hold it. The
  // row boxes follow panel, the group precedes groupText, status precedes statusText, and bar
  // precedes its popup menus.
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
  Owned<win::MenuEx> bar = obtainOwned<win::MenuEx>();
  Owned<win::PopupMenu> fileMenu = obtainOwned<win::PopupMenu>();
  Owned<win::PopupMenu> viewMenu = obtainOwned<win::PopupMenu>();
  Owned<win::PopupMenu> skinMenu = obtainOwned<win::PopupMenu>();
  Owned<win::PopupMenu> aboutMenu = obtainOwned<win::PopupMenu>();
  Owned<win::ComboBox> combo = obtainOwned<win::ComboBox>();
};

namespace {

// Declared here so the constructor can call it before its definition further down.
void buildMenus(ControlsPanel::Parts& p);

}  // namespace

ControlsPanel::ControlsPanel() : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  // The panel is a column: menu bar, labels, then the four row boxes and the group, in the order
  // they are added below.
  p.panel->useColumnLayout();
  p.panel->setVerticalGap(GAP);
  p.panel->setTransparent(false);
  // The four row boxes share layout, gap, middle alignment and opaque drawing.
  for (win::Box* row : {p.buttons.get(), p.checks.get(), p.ranges.get(), p.fields.get()}) {
    row->useRowLayout();
    row->setHorizontalGap(GAP);
    row->alignMiddle();
    row->setTransparent(false);
  }

  // The menus are filled before the bar is added, and the bar is the first item in the column.
  buildMenus(p);
  p.panel->add(p.bar.get());

  p.title->setText(u"Controls: hover, press, type, drag");
  p.title->setBold(true);
  p.title->setTransparent(false);
  p.link->setText(u"kelto.example/tintery");
  // The link's shown text and its target are set separately.
  p.link->setLink(true, u"https://kelto.example/tintery");
  p.link->setTransparent(false);
  p.panel->add(p.title.get());
  p.panel->add(p.link.get());

  p.ok->setText(u"OK");
  p.latched->setText(u"Keep on Top");
  p.latched->setLatchMode(true, true, false, false);
  // The button is latched from the start, so the latched look shows without a click.
  p.latched->setLatched(true);
  p.disabled->setText(u"Disabled");
  p.disabled->setEnabled(false);
  p.glyph->setText(u"#Up");
  // The glyph button has auto-repeat while held.
  p.glyph->setAutoRepeat(true);
  p.swatch->setColor(230, 120, 40);
  for (win::Button* b : {p.ok.get(), p.latched.get(), p.disabled.get()}) {
    // Each text button gets a fixed width but its own preferred height.
    b->setFixedSize(BUTTON_WIDTH, b->getPreferredHeight());
  }
  p.glyph->setFixedSize(24, 24);
  p.swatch->setFixedSize(24, 24);
  // The order of addition sets the left-to-right order in the row.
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
  // The list type is spelled out because the elements have different pointer types, and a braced
  // list needs one common type to deduce from.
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
  // The limit of 70 sits above the starting position of 30.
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
  // The three text fields share a fixed width of 150 px; the combo gets the same below.
  for (win::TextField* field : {p.count.get(), p.password.get(), p.readOnly.get()}) {
    field->setFixedSize(150, -1);
    p.fields->add(field);
  }
  // The combo is filled before it is sized and added to the fields row.
  buildCombo(*p.combo);
  p.combo->setFixedSize(150, -1);
  p.fields->add(p.combo.get());
  p.panel->add(p.fields.get());

  p.group->setTitle(u"Colour variants");
  p.groupText->setText(u"Files dropped here get a folder of variants.");
  p.groupText->setTransparent(false);
  // The label goes into the group's inner box, not onto the group itself.
  p.group->getBox()->add(p.groupText.get());
  p.group->setTransparent(false);
  p.panel->add(p.group.get());

  p.statusText->setText(u"Ready");
  p.statusText->setTransparent(false);
  // The status bar is never added to the panel; callers reach it only through statusBar.
  p.status->setContent(p.statusText.get(), false);
  p.status->setResizer(true);
}

namespace {

void buildMenus(ControlsPanel::Parts& p) {
  p.fileMenu->setTitle(u"File");
  p.fileMenu->addItem(item(u"Open…", 101));
  p.fileMenu->addItem(item(u"Close", 102));
  p.viewMenu->setTitle(u"View");
  p.viewMenu->addItem(item(u"Keep on Top", 201, true));
  p.viewMenu->addItem(item(u"Small View", 202));
  p.viewMenu->addItem(separator());
  p.skinMenu->setTitle(u"Skin");
  p.skinMenu->addItem(item(u"White", 301, true));
  p.skinMenu->addItem(item(u"Khaki", 302));
  p.skinMenu->addItem(item(u"Yellow", 303));
  // The Skin submenu is added after the separator and before the disabled item, so it appears
  // between them.
  p.viewMenu->addSubMenu(p.skinMenu.get());
  p.viewMenu->addItem(item(u"Disabled item", 203));
  // The disabled item is found by its command id, 203.
  p.viewMenu->enable(203, false);
  p.aboutMenu->setTitle(u"About");
  p.aboutMenu->addItem(item(u"Version", 401));
  p.bar->addMenu(p.fileMenu.get());
  p.bar->addMenu(p.viewMenu.get());
  p.bar->addMenu(p.aboutMenu.get());
  p.bar->setLastRight(true);
}

}  // namespace

// Defined here, where Parts is complete, because the unique_ptr holding Parts needs the full type
// to destroy it.
ControlsPanel::~ControlsPanel() = default;

void ControlsPanel::openMenu() {
  // Menus were added to the bar as File, View, About; index 1 is View if the bar counts from zero.
  parts_->bar->openMenu(1);
}
void ControlsPanel::openCombo() {
  // The combo's list opens with the entries and selection set by buildCombo.
  parts_->combo->openList();
}

win::Box& ControlsPanel::box() {
  // The returned column box holds every control except the status bar.
  return *parts_->panel;
}
win::StatusBar& ControlsPanel::statusBar() {
  return *parts_->status;
}

}  // namespace tintery::gallery
