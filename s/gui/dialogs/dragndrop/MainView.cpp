/*
 * Builds and arranges the components of a drag-and-drop Dialog, which live in Parts, and switches
 * them between a compact stacked view and a large side-by-side view. Sizes, position, the chosen
 * conversion and the view are kept in the record's settings, read when the view is built and
 * written on toggle and close. build needs the Dialog's window to exist already. It ends by
 * restoring the stored state, which shows the window. The Dialog hands window and control events
 * to windowEvent and controlEvent, and asks isDropArea and isCancelButton to tell sources apart.
 */
#include "s/gui/dialogs/dragndrop/MainView.h"

#include <algorithm>
#include <initializer_list>

#include "s/app/IAppBase.h"
#include "s/app/IAppWindow.h"
#include "s/gui/IDrawContext.h"
#include "s/gui/combobox/ComboBoxItem.h"
#include "s/gui/dialogs/dragndrop/Dialog.h"
#include "s/gui/dialogs/dragndrop/MainViewParts.h"
#include "s/gui/drawer/Skinner.h"
#include "s/gui/drawer/border/win/Thin.h"
#include "s/gui/events/WindowEvents.h"
#include "s/map/IMappedData.h"
#include "s/str/strbuffer/StrBuffer.h"

namespace s::gui::dialogs::dragndrop {

namespace {

// Texts of the window.
constexpr std::int32_t TEXT_KEEP_ON_TOP = 1000000;
constexpr std::int32_t TEXT_DROP_BOX = 1001000;
constexpr std::int32_t TEXT_DROP_HERE = 1002000;
constexpr std::int32_t TEXT_FORMATS = 1003000;
constexpr std::int32_t TEXT_CONVERT_TO = 1004000;
constexpr std::int32_t TEXT_ADVANCED = 1005000;
constexpr std::int32_t TEXT_MINIMIZE = 1006000;
constexpr std::int32_t TEXT_MAKER_PAGE = 101000;

constexpr std::int32_t UNDER_MENU_HEIGHT = 7;
constexpr std::int32_t MAIN_INSET = 8;
constexpr std::int32_t COLUMN_GAP_SIDE_BY_SIDE = 10;
constexpr std::int32_t COLUMN_GAP_STACKED = 7;
constexpr std::int32_t OPTIONS_LEFT_INSET = 4;
constexpr std::int32_t ABOVE_STATUS = 3;
constexpr std::int32_t KEEP_ON_TOP_ABOVE_LARGE = 5;
constexpr std::int32_t KEEP_ON_TOP_BELOW_LARGE = 9;
constexpr std::int32_t CANCEL_WIDTH = 18;
constexpr std::int32_t STATUS_GAP = 8;
constexpr std::int32_t PROGRESS_WIDTH = 90;
constexpr std::int32_t PROGRESS_GAP = 2;
constexpr native::Color GREY_LINE = native::rgb(119, 119, 119);
constexpr native::Color LINK_TEXT = native::rgb(51, 51, 51);
constexpr native::Color LINK_HOVER = native::rgb(0, 0, 238);
constexpr std::u16string_view MAKER_SHORT_NAME = u"kelto";

}  // namespace

// Parts makes every component up front; build only configures and places them.
MainView::MainView(Dialog& dialog) : dialog_(dialog), parts_(std::make_unique<Parts>()) {}

MainView::~MainView() = default;

void MainView::build() {
  Parts& p = *parts_;
  win::Window& window = dialog_.getWindow();
  app::IAppWindow& record = dialog_.getRecord();
  app::IAppBase& base = record.getAppBase();

  window.setLocalizer(&base.getLocalizer());
  window.setTitleIds(record.getTitleId(), record.getVersionId());
  drawer::Skinner* skinner = base.getSkinner();
  // Without a skinner or current theme, the window keeps its own frame and look.
  drawer::ISkin* skin = skinner != nullptr ? skinner->getCurrentTheme() : nullptr;
  if (skin != nullptr) {
    window.setFrameDrawer(skin->getWindow());
    window.setSkin(skin);
  }
  window.setKeepMinimumSize(true, true);
  // These four window events reach Dialog::onEvent, which forwards what concerns the view.
  for (std::int32_t code : {events::window::CLOSE_REQUESTED, events::window::INVOKED,
                            events::window::RIGHT_BUTTON_DOWN, events::window::TIMER}) {
    window.addWindowListener(code, &dialog_);
  }

  buildMenus();
  // The strip under the menu bar: the skin's background with the line of
  // its frame along the top.
  auto* underMenu = drawer::border::win::UnderWindowMenu::obtain();
  // The strip takes the frame's colour only when the skin has a window drawer; otherwise the
  // decorator keeps its own.
  if (underMenu != nullptr && skin != nullptr && skin->getWindow() != nullptr) {
    underMenu->setColor(0, skin->getWindow()->getColor(0));
  }
  p.underMenu->setDecorator(underMenu, true);
  p.underMenu->setTransparent(false);
  p.underMenu->setFixedHeight(UNDER_MENU_HEIGHT, false);
  p.underMenu->setWidthPercent(100, false);

  p.main->setHorizontalInsets(MAIN_INSET, MAIN_INSET);
  // The columns are filled before they join main; main's row or column layout is chosen later by
  // applyView.
  buildDropColumn();
  buildOptionsColumn();
  p.main->add(p.dropColumn.get());
  p.main->add(p.optionsColumn.get());
  p.aboveStatus->setVertical();
  p.aboveStatus->setFixedHeight(ABOVE_STATUS);

  win::Box& content = *window.getContent();
  // A zero gap keeps the menu, the strip, main and the spacer touching one another.
  content.useColumnLayout();
  content.setVerticalGap(0);
  window.add(p.menuBar.get());
  window.add(p.underMenu.get());
  window.add(p.main.get());
  window.add(p.aboveStatus.get());
  buildStatusBar();
  window.setStatusBar(p.statusBar.get());

  // The boxes let the skin's background show through.
  for (IComponent* box : std::initializer_list<IComponent*>{
           p.main.get(), p.dropColumn.get(), p.dropArea.get(), p.optionsColumn.get(),
           p.choiceRow.get(), p.buttonRow.get(), p.statusRow.get(), p.makerArea.get(),
           p.progressArea.get(), p.panel, p.keepOnTop.get()}) {
    // p.panel is set only in buildOptionsColumn, so this pass must come after it. It covers the
    // derived class's panel and the empty fallback alike.
    box->setTransparent(false);
  }

  // The derived class hooks its controls only once they are placed. applyStoredState goes last
  // because it makes the window visible.
  dialog_.registerListeners();
  applyStoredState();
  built_ = true;
}

void MainView::buildDropColumn() {
  Parts& p = *parts_;
  p.dropColumn->useColumnLayout();
  p.dropColumn->setVerticalGap(0);
  p.keepOnTop->setTextId(TEXT_KEEP_ON_TOP);
  p.keepOnTop->addCheckedListener(&dialog_);
  p.keepOnTop->addUncheckedListener(&dialog_);
  p.aboveKeepOnTop->setVertical();
  p.belowKeepOnTop->setVertical();
  p.dropColumn->add(p.aboveKeepOnTop.get());
  p.dropColumn->add(p.keepOnTop.get());
  p.dropColumn->add(p.belowKeepOnTop.get());

  // The drop area takes the files; the group box and its lines inside let
  // them through to it.
  // A pile: its least height is the group's least height, whatever the
  // group has grown to.
  p.dropArea->usePileLayout();
  p.dropArea->setStretch(true, true);
  p.dropArea->setAcceptFiles(true);
  // The Dialog gets the drop event and recognises this area through isDropArea before reading
  // droppedFiles.
  p.dropArea->addDropListener(&dialog_);
  p.dropBox->setTitleId(TEXT_DROP_BOX);
  p.dropBox->setFillParent(true, true);
  // A -1 entry becomes a one-space label that serves as a blank line. Example: entries 1 and 3
  // carry the two texts, and 0, 2 and 4 pad around them.
  const std::int32_t lines[5] = {-1, TEXT_DROP_HERE, -1, TEXT_FORMATS, -1};
  IBox* group = p.dropBox->getBox();
  group->useColumnLayout();
  for (std::int32_t i = 0; i < 5; ++i) {
    win::Label& line = *p.dropLines[i];
    if (lines[i] >= 0) {
      line.setTextId(lines[i]);
    } else {
      line.setText(u" ");
    }
    line.setFontTextColor(GREY_LINE);
    group->add(&line);
  }
  p.dropArea->add(p.dropBox.get());
  p.dropColumn->add(p.dropArea.get());
}

void MainView::buildOptionsColumn() {
  Parts& p = *parts_;
  p.optionsColumn->useColumnLayout();
  p.optionsColumn->setStretch(true, false);
  p.optionsColumn->setLeftInset(OPTIONS_LEFT_INSET);
  p.optionsColumn->setVerticalGap(0);

  p.choiceRow->useRowLayout();
  p.choiceRow->alignMiddle();
  p.choiceLabel->setTextId(TEXT_CONVERT_TO);
  p.choices = dialog_.conversionChoices();
  // The fallback keeps p.choices non-null, so later code needs no null check.
  if (p.choices == nullptr) p.choices = p.emptyChoices.get();
  p.choices->addSelectionListener(&dialog_);
  p.choiceRow->add(p.choiceLabel.get());
  // p.choices is added by pointer: the derived class or Parts keeps ownership.
  p.choiceRow->add(p.choices);
  p.optionsColumn->add(p.choiceRow.get());

  p.panel = dialog_.advancedPanel();
  if (p.panel == nullptr) p.panel = p.emptyPanel.get();
  p.optionsColumn->add(p.panel);

  p.buttonRow->useRowLayout();
  p.buttonRow->alignLeft();
  p.viewButton->setTextId(TEXT_ADVANCED);
  p.viewButton->addClickListener(&dialog_);
  // Hidden when the derived class offers only one view. windowEvent checks the same hook before a
  // right-click toggle.
  p.viewButton->setVisible(dialog_.viewToggleAvailable(), false);
  p.buttonRow->add(p.viewButton.get());
  p.optionsColumn->add(p.buttonRow.get());
}

void MainView::buildStatusBar() {
  Parts& p = *parts_;
  lang::Localizer& texts = dialog_.getRecord().getAppBase().getLocalizer();
  p.statusRow->useRowLayout();
  p.statusRow->alignMiddle();
  p.statusRow->setHorizontalGap(STATUS_GAP);
  p.statusText->setTextId(Dialog::TEXT_READY);
  p.secondText->setText(u"");
  p.makerLink->setText(MAKER_SHORT_NAME);
  p.makerLink->setLink(true, texts.getText(TEXT_MAKER_PAGE));
  p.makerLink->getLinkFont(0).setTextColor(LINK_TEXT);
  p.makerLink->getLinkFont(1).setTextColor(LINK_HOVER);
  p.makerArea->useRowLayout();
  p.makerArea->alignMiddle();
  p.makerArea->add(p.makerLink.get());

  p.progressArea->useRowLayout();
  p.progressArea->alignMiddle();
  // The bar works in thousandths of a run unless its range is changed later.
  p.progress->setRange(0, 1000);
  p.progress->setFixedSize(PROGRESS_WIDTH, 12);
  p.beforeCancel->setHorizontal();
  p.beforeCancel->setFixedWidth(PROGRESS_GAP);
  p.cancel->setText(u"#X");  // the cross glyph
  p.cancel->setFixedSize(CANCEL_WIDTH, CANCEL_WIDTH);
  p.cancel->addClickListener(&dialog_);
  p.progressArea->add(p.progress.get());
  p.progressArea->add(p.beforeCancel.get());
  p.progressArea->add(p.cancel.get());
  // Hidden and zero wide while idle, so the status text takes the whole row.
  p.progressArea->setVisible(false, false);
  p.progressArea->setFixedWidth(0, false);

  p.statusText->setFillParent(true, false);
  p.statusRow->add(p.statusText.get());
  p.statusRow->add(p.secondText.get());
  p.statusRow->add(p.makerArea.get());
  p.statusRow->add(p.progressArea.get());
  p.statusRow->setStretch(true, false);
  p.statusBar->setContent(p.statusRow.get(), false);
  p.statusBar->setResizer(true);
}

// Detaches the strips and status bar from the window but keeps them alive in Parts. Clearing
// built_ turns a later storeOnClose into a no-op.
void MainView::tearDown() {
  Parts& p = *parts_;
  win::Window& window = dialog_.getWindow();
  p.about.reset();
  window.setStatusBar(nullptr);
  for (IComponent* c :
       {static_cast<IComponent*>(p.menuBar.get()), static_cast<IComponent*>(p.underMenu.get()),
        static_cast<IComponent*>(p.main.get()), static_cast<IComponent*>(p.aboveStatus.get())}) {
    window.remove(c);
  }
  built_ = false;
}

void MainView::applyStoredState() {
  Parts& p = *parts_;
  win::Window& window = dialog_.getWindow();
  app::IAppWindow& record = dialog_.getRecord();
  map::IMappedData& settings = record.getSettings();
  const std::u16string view = record.section(app::IAppWindow::VIEW_SECTION);

  // The right-click toggle is on unless the settings turn it off.
  p.rightClickTransform = settings.getBool(view, KEY_RIGHT_CLICK, true);
  window.setEasyDrag(record.isEasyDrag());
  window.setMiddleClickAction(record.getOnMClick());
  // Keep-on-top is set before the menus are rebuilt, so their check marks match it.
  setKeepOnTop(record.isKeepOnTop());
  buildMenus();  // the check marks follow the window's state
  // The choice is selected before the view is applied, so the panel already shows the matching
  // page.
  selectStoredChoice();

  // On a first start, the derived class's hook decides the view.
  compact_ = settings.getBool(view, KEY_COMPACT_VIEW, dialog_.compactViewOnFirstStart());
  applyView(compact_);
  const auto [width, height] = storedViewSize();
  const std::optional<std::int32_t> x = record.getX();
  const std::optional<std::int32_t> y = record.getY();
  // Without both coordinates, only the size is set and the window system places the window.
  if (x && y) {
    window.setBounds(*x, *y, width, height);
  } else {
    window.setSize(width, height);
  }
  window.setVisible(true, true);
  // Maximizing after showing lets the stored normal bounds serve as the restore size.
  if (record.isMaximized()) window.maximize();
}

// Layout is suspended while both columns change, so main is laid out once at resumeLayout.
void MainView::applyView(bool compact) {
  Parts& p = *parts_;
  compact_ = compact;
  p.main->suspendLayout();
  if (compact) {
    p.main->useColumnLayout();
    p.main->setVerticalGap(COLUMN_GAP_STACKED);
    p.dropColumn->setWidthPercent(100, false);
    p.dropColumn->setStretch(true, true);
    p.dropColumn->setMinWidthFloor(0);
    p.aboveKeepOnTop->setFixedHeight(0);
    p.belowKeepOnTop->setFixedHeight(0);
    p.dropBox->getBox()->alignCenter();
    p.viewButton->setTextId(TEXT_ADVANCED);
  } else {
    p.main->useRowLayout();
    p.main->setHorizontalGap(COLUMN_GAP_SIDE_BY_SIDE);
    p.dropColumn->setWidthPercent(-1, false);
    p.dropColumn->setStretch(false, true);
    // In the large view the drop column keeps its natural width, but never less than the hook's
    // floor (125 by default).
    p.dropColumn->setMinWidthFloor(dialog_.dropColumnMinWidth());
    p.aboveKeepOnTop->setFixedHeight(KEEP_ON_TOP_ABOVE_LARGE);
    p.belowKeepOnTop->setFixedHeight(KEEP_ON_TOP_BELOW_LARGE);
    p.dropBox->getBox()->alignLeft();
    p.viewButton->setTextId(TEXT_MINIMIZE);
  }
  p.panel->setVisible(!compact, false);
  // Only a container panel can collapse. A plain component is just hidden.
  if (p.panel->isContainer()) {
    // Collapsed to nothing in the compact view, so that its size counts
    // for nothing there.
    auto* panel = static_cast<IBox*>(p.panel);
    panel->setCollapsedWidth(compact);
    panel->setCollapsedHeight(compact);
    panel->setFixedHeight(compact ? 0 : -1, false);
  }
  p.main->setStretch(true, true);
  p.main->resumeLayout();
  dialog_.getWindow().invalidateLayout();
}

// storeViewSize reads compact_, so it must run before applyView flips it. Otherwise the old size
// would be filed under the new view. Example: a compact window dragged to 300x280 is stored as the
// small size, then the large size is read back (450x450 with no stored value).
void MainView::toggleView() {
  win::Window& window = dialog_.getWindow();
  app::IAppWindow& record = dialog_.getRecord();
  const std::u16string view = record.section(app::IAppWindow::VIEW_SECTION);
  map::IMappedData& settings = record.getSettings();
  // Hidden during the switch so the relayout and resize are not seen step by step.
  window.setVisible(false, false);
  storeViewSize();
  applyView(!compact_);
  const auto [width, height] = storedViewSize();
  window.setSize(width, height);
  settings.setBool(view, KEY_COMPACT_VIEW, compact_);
  window.setVisible(true, true);
}

// Each view has its own pair of keys. A missing key falls back to the derived class's default for
// that view.
std::pair<std::int32_t, std::int32_t> MainView::storedViewSize() {
  app::IAppWindow& record = dialog_.getRecord();
  map::IMappedData& settings = record.getSettings();
  const std::u16string view = record.section(app::IAppWindow::VIEW_SECTION);
  if (compact_) {
    return {settings.getS32(view, KEY_SMALL_WIDTH, dialog_.compactWidth()),
            settings.getS32(view, KEY_SMALL_HEIGHT, dialog_.compactHeight())};
  }
  return {settings.getS32(view, KEY_LARGE_WIDTH, dialog_.largeWidth()),
          settings.getS32(view, KEY_LARGE_HEIGHT, dialog_.largeHeight())};
}

void MainView::storeViewSize() {
  win::Window& window = dialog_.getWindow();
  app::IAppWindow& record = dialog_.getRecord();
  // A maximized or minimized size is not stored, so the kept size stays that of the normal window.
  if (window.isMaximized() || window.isMinimized()) return;
  const std::u16string view = record.section(app::IAppWindow::VIEW_SECTION);
  map::IMappedData& settings = record.getSettings();
  settings.setS32(view, compact_ ? KEY_SMALL_WIDTH : KEY_LARGE_WIDTH, window.getWidth());
  settings.setS32(view, compact_ ? KEY_SMALL_HEIGHT : KEY_LARGE_HEIGHT, window.getHeight());
}

// Does nothing before build or after tearDown. Position and size are kept only for a normal
// window, and flush writes the settings at the end.
void MainView::storeOnClose() {
  if (!built_) return;
  win::Window& window = dialog_.getWindow();
  app::IAppWindow& record = dialog_.getRecord();
  storeViewSize();
  record.setMaximized(window.isMaximized());
  if (!window.isMaximized() && !window.isMinimized()) {
    record.setPosition(window.getX(), window.getY());
    record.setSize(window.getWidth(), window.getHeight());
  }
  record.setKeepOnTop(window.isKeptOnTop());
  record.setEasyDrag(window.isEasyDrag());
  record.setOnMClick(window.getMiddleClickAction());
  record.getSettings().flush();
}

void MainView::selectStoredChoice() {
  Parts& p = *parts_;
  app::IAppWindow& record = dialog_.getRecord();
  const std::u16string stored = record.getSettings().getString(
      record.section(app::IAppWindow::VIEW_SECTION), KEY_CONVERT_TO, u"", nullptr, false);
  std::int32_t chosen = -1;
  // The first item whose text matches the stored one, ignoring case, wins.
  for (std::int32_t i = 0; i < p.choices->getItemCount() && chosen < 0; ++i) {
    combobox::ComboBoxItem* item = p.choices->getItem(i);
    if (item != nullptr &&
        str::strbuffer::StrBuffer::compareTextsIgnoreCase(item->getText(), stored) == 0)
      chosen = i;
  }
  // The default index is capped at the last item. Example: with 3 items and a default of 5, item 2
  // is chosen; with no items, the result is -1 and nothing is selected.
  if (chosen < 0) chosen = std::min(dialog_.defaultChoiceIndex(), p.choices->getItemCount() - 1);
  if (chosen >= 0) p.choices->selectIndex(chosen, false);
  if (p.panel != p.emptyPanel.get() && p.panel->isContainer() && chosen >= 0) {
    // The panel's pages line up with the choice items by index, so only the chosen one shows.
    static_cast<IBox*>(p.panel)->showOnly(chosen);
  }
}

void MainView::choiceSelected() {
  Parts& p = *parts_;
  const std::int32_t index = p.choices->getSelectedIndex();
  if (index < 0) return;
  if (p.panel != p.emptyPanel.get() && p.panel->isContainer()) {
    static_cast<IBox*>(p.panel)->showOnly(index);
  }
  dialog_.getWindow().invalidateLayout();
  app::IAppWindow& record = dialog_.getRecord();
  combobox::ComboBoxItem* item = p.choices->getItem(index);
  if (item != nullptr) {
    // The item's text is stored, not its index, so reordered items keep the user's choice.
    record.getSettings().setString(record.section(app::IAppWindow::VIEW_SECTION), KEY_CONVERT_TO,
                                   item->getText());
  }
}

void MainView::windowEvent(std::int32_t code) {
  // A right click toggles only when the setting allows it, the derived class offers a toggle and
  // no run is active, since the switch hides the window.
  if (code == events::window::RIGHT_BUTTON_DOWN && parts_->rightClickTransform &&
      dialog_.viewToggleAvailable() && !dialog_.isRunning()) {
    toggleView();
  }
}

// Sources are told apart by identity. An event from a component not listed here is ignored.
void MainView::controlEvent(base::IObject* source, std::int32_t code) {
  Parts& p = *parts_;
  if (source == p.menuBar.get()) {
    if (code == win::MenuEx::COMMAND) command(p.menuBar->getCommand());
    return;
  }
  if (source == p.keepOnTop.get()) {
    // Both the checked and the unchecked event land here, so the box's current state is read
    // rather than the code.
    setKeepOnTop(p.keepOnTop->isChecked());
    return;
  }
  if (source == p.viewButton.get()) {
    if (code == IButton::CLICKED) toggleView();
    return;
  }
  if (source == p.choices) {
    // Any event from the box re-reads the selection. choiceSelected ignores a missing selection
    // (index -1).
    choiceSelected();
    return;
  }
}

bool MainView::isDropArea(const base::IObject* source) const {
  return source == parts_->dropArea.get();
}

bool MainView::isCancelButton(const base::IObject* source) const {
  return source == parts_->cancel.get();
}

// Copies the drop area's list into owned strings, so the result does not depend on the area's list
// after this returns.
std::vector<std::u16string> MainView::droppedFiles() const {
  std::vector<std::u16string> paths;
  const str::StrArray* dropped = parts_->dropArea->getDroppedFiles();
  for (std::int32_t i = 0; i < dropped->getLength(); ++i)
    paths.emplace_back(dropped->view(i));
  return paths;
}

std::int32_t MainView::droppedOtherCount() const {
  return parts_->dropArea->getDroppedOtherCount();
}

}  // namespace s::gui::dialogs::dragndrop
