/*
 * Fills the three popup menus (view, language, about) once, adds them to the menu bar with the
 * dialog as the command listener, and turns each chosen command id into a change to the window,
 * the stored settings or an opened page. buildMenus needs the parts to exist; on later calls it
 * only resyncs the view menu's check marks. command tests the language range before anything else,
 * and every other id goes through the switch. Each toggle updates the live state, the menu check
 * mark and the stored setting together.
 */
#include <string>

#include "s/app/IAppBase.h"
#include "s/app/IAppWindow.h"
#include "s/gui/dialogs/dragndrop/AboutWindow.h"
#include "s/gui/dialogs/dragndrop/Dialog.h"
#include "s/gui/dialogs/dragndrop/MainView.h"
#include "s/gui/dialogs/dragndrop/MainViewParts.h"
#include "s/gui/menuitem/MenuItem.h"
#include "s/gui/win/control/DesktopOpen.h"
#include "s/lang/LangPack.h"
#include "s/lang/LanguageChoice.h"
#include "s/lang/Localizer.h"
#include "s/map/IMappedData.h"

// The menu bar of the drop dialog's window and what its commands do.
namespace s::gui::dialogs::dragndrop {

namespace {

// Text ids looked up in the localizer for menu titles and item labels; the menu resolves them, not
// this code.
constexpr std::int32_t TEXT_VIEW = 609000;
constexpr std::int32_t TEXT_KEEP_ON_TOP = 609100;
constexpr std::int32_t TEXT_RIGHT_CLICK = 609200;
constexpr std::int32_t TEXT_EASY_DRAG = 609300;
constexpr std::int32_t TEXT_MIDDLE_CLICK = 609350;
constexpr std::int32_t TEXT_LANGUAGE = 700000;
constexpr std::int32_t TEXT_TRANSLATE = 700001;
constexpr std::int32_t TEXT_ABOUT = 701000;
constexpr std::int32_t TEXT_VERSION = 701100;
constexpr std::int32_t TEXT_SOFTWARE_PAGE = 701200;
constexpr std::int32_t TEXT_TELL_DEVELOPERS = 701300;
constexpr std::int32_t TEXT_MORE_SOFTWARE = 107000;
// Web addresses.
constexpr std::int32_t TEXT_TRANSLATE_PAGE = 108500;
constexpr std::int32_t TEXT_MORE_SOFTWARE_PAGE = 108000;
// Added to the application's own text id base to find its feedback page address, just as
// WEB_PAGE_OFFSET finds its software page.
constexpr std::int32_t TEXT_FEEDBACK_PAGE_OFFSET = 4;

// The label is stored as a text id and resolved through the menu's localizer, not as fixed text;
// the check mark is off unless asked for.
menuitem::MenuItem itemById(std::int32_t textId, std::int32_t command, bool checked = false) {
  menuitem::MenuItem item;
  item.setTextId(textId);
  item.setCommandId(command);
  item.setChecked(checked);
  return item;
}

menuitem::MenuItem separator() {
  menuitem::MenuItem item;
  item.setSeparator(true);
  return item;
}

}  // namespace

// Built again whenever the check marks must follow a changed state from
// outside the menus; the bar keeps its place in the window.
void MainView::buildMenus() {
  Parts& p = *parts_;
  win::Window& window = dialog_.getWindow();
  lang::Localizer& texts = dialog_.getRecord().getAppBase().getLocalizer();
  // The bar is empty only before the first build, so a title count of zero picks the full build
  // and any other count only the resync.
  const bool first = p.menuBar->getTitleCount() == 0;

  // Resync path: the items already exist, so only their check marks are set from the window, the
  // parts' right-click flag and the middle-click action.
  if (!first) {
    p.viewMenu->setChecked(COMMAND_KEEP_ON_TOP, window.isKeptOnTop());
    p.viewMenu->setChecked(COMMAND_RIGHT_CLICK, p.rightClickTransform);
    p.viewMenu->setChecked(COMMAND_EASY_DRAG, window.isEasyDrag());
    p.viewMenu->setChecked(COMMAND_MIDDLE_CLICK_CLOSE,
                           window.getMiddleClickAction() == IWindow::CLOSE);
    return;
  }
  p.viewMenu->setTitleId(TEXT_VIEW);
  p.viewMenu->addItem(itemById(TEXT_KEEP_ON_TOP, COMMAND_KEEP_ON_TOP, window.isKeptOnTop()));
  p.viewMenu->addItem(itemById(TEXT_RIGHT_CLICK, COMMAND_RIGHT_CLICK, p.rightClickTransform));
  p.viewMenu->addItem(itemById(TEXT_EASY_DRAG, COMMAND_EASY_DRAG, window.isEasyDrag()));
  p.viewMenu->addItem(itemById(TEXT_MIDDLE_CLICK, COMMAND_MIDDLE_CLICK_CLOSE,
                               window.getMiddleClickAction() == IWindow::CLOSE));

  p.languageMenu->setTitleId(TEXT_LANGUAGE);
  p.languageMenu->addItem(itemById(TEXT_TRANSLATE, COMMAND_TRANSLATE));
  p.languageMenu->addItem(separator());
  lang::LangPack* current = texts.getCurrentLanguage();
  // Language items carry each pack's true name as fixed text and the id COMMAND_FIRST_LANGUAGE +
  // i. With three packs the ids are 2, 3 and 4, and only the current pack's item is checked.
  for (std::int32_t i = 0; i < texts.getLanguageCount(); ++i) {
    lang::LangPack* language = texts.getLanguage(i);
    menuitem::MenuItem item;
    item.setText(language->getTrueName());
    item.setCommandId(COMMAND_FIRST_LANGUAGE + i);
    item.setChecked(language == current);
    p.languageMenu->addItem(item);
  }

  p.aboutMenu->setTitleId(TEXT_ABOUT);
  p.aboutMenu->addItem(itemById(TEXT_VERSION, COMMAND_VERSION));
  p.aboutMenu->addItem(separator());
  p.aboutMenu->addItem(itemById(TEXT_SOFTWARE_PAGE, COMMAND_SOFTWARE_PAGE));
  p.aboutMenu->addItem(itemById(TEXT_TELL_DEVELOPERS, COMMAND_TELL_DEVELOPERS));
  p.aboutMenu->addItem(separator());
  p.aboutMenu->addItem(itemById(TEXT_MORE_SOFTWARE, COMMAND_MORE_SOFTWARE));

  // Each menu gets the localizer before the bar takes the menus, so refreshTexts below can resolve
  // their text ids.
  for (win::PopupMenu* menu : {p.viewMenu.get(), p.languageMenu.get(), p.aboutMenu.get()})
    menu->setLocalizer(&texts);
  p.menuBar->addMenu(p.viewMenu.get());
  p.menuBar->addMenu(p.languageMenu.get());
  p.menuBar->addMenu(p.aboutMenu.get());
  // The dialog hears chosen commands; runCommand reaches the same command path for tests.
  p.menuBar->addCommandListener(&dialog_);
  // Titles and items by text id take the window's texts now.
  p.menuBar->refreshTexts();
}

void MainView::command(std::int32_t id) {
  Parts& p = *parts_;
  win::Window& window = dialog_.getWindow();
  app::IAppWindow& record = dialog_.getRecord();
  app::IAppBase& base = record.getAppBase();
  const std::int32_t languages = base.getLocalizer().getLanguageCount();
  // An id in [2, 2 + count) becomes language index id − 2, so id 4 selects language 2.
  // COMMAND_TRANSLATE is 0, falls below the range and reaches the switch.
  if (id >= COMMAND_FIRST_LANGUAGE && id < COMMAND_FIRST_LANGUAGE + languages) {
    switchLanguage(id - COMMAND_FIRST_LANGUAGE);
    return;
  }
  switch (id) {
    case COMMAND_TRANSLATE:
      openPage(TEXT_TRANSLATE_PAGE);
      break;
    case COMMAND_KEEP_ON_TOP:
      // Goes through setKeepOnTop so that the drop column's check box follows as well.
      setKeepOnTop(!window.isKeptOnTop());
      break;
    case COMMAND_RIGHT_CLICK:
      // The right-click flag lives only in the parts and the settings, so it flips there and is
      // stored under KEY_RIGHT_CLICK in the window's view section.
      p.rightClickTransform = !p.rightClickTransform;
      p.viewMenu->setChecked(COMMAND_RIGHT_CLICK, p.rightClickTransform);
      record.getSettings().setBool(record.section(app::IAppWindow::VIEW_SECTION), KEY_RIGHT_CLICK,
                                   p.rightClickTransform);
      break;
    case COMMAND_EASY_DRAG:
      // The window is toggled first and then read back, so the check mark and the record show the
      // state the window actually took.
      window.setEasyDrag(!window.isEasyDrag());
      p.viewMenu->setChecked(COMMAND_EASY_DRAG, window.isEasyDrag());
      record.setEasyDrag(window.isEasyDrag());
      break;
    case COMMAND_MIDDLE_CLICK_CLOSE: {
      // Two-way toggle: any action other than CLOSE becomes CLOSE, and CLOSE becomes DO_NOTHING.
      // The record stores what the window reports back.
      const bool close = window.getMiddleClickAction() != IWindow::CLOSE;
      window.setMiddleClickAction(close ? IWindow::CLOSE : IWindow::DO_NOTHING);
      p.viewMenu->setChecked(COMMAND_MIDDLE_CLICK_CLOSE, close);
      record.setOnMClick(window.getMiddleClickAction());
      break;
    }
    case COMMAND_VERSION:
      openVersionWindow();
      break;
    case COMMAND_SOFTWARE_PAGE:
      // The software and feedback pages are texts in the application's own range: its text id base
      // plus an offset, for example base + 4 for the feedback page.
      openPage(base.getTextIdBase() + app::IAppBase::WEB_PAGE_OFFSET);
      break;
    case COMMAND_TELL_DEVELOPERS:
      openPage(base.getTextIdBase() + TEXT_FEEDBACK_PAGE_OFFSET);
      break;
    case COMMAND_MORE_SOFTWARE:
      openPage(TEXT_MORE_SOFTWARE_PAGE);
      break;
    // Ids that match no case do nothing.
    default:
      break;
  }
}

void MainView::switchLanguage(std::int32_t index) {
  Parts& p = *parts_;
  app::IAppBase& base = dialog_.getRecord().getAppBase();
  lang::Localizer& texts = base.getLocalizer();
  // The old index is read before selecting so that its check mark can be cleared. Then the new one
  // is checked, the choice is stored, the dialog is told, and the layout is invalidated so it is
  // redone with the new texts.
  const std::int32_t before = texts.indexOfLanguage(texts.getCurrentLanguage());
  texts.selectLanguage(index);
  p.languageMenu->setChecked(COMMAND_FIRST_LANGUAGE + before, false);
  p.languageMenu->setChecked(COMMAND_FIRST_LANGUAGE + index, true);
  lang::storeCurrentLanguage(texts, base.getSettings());
  dialog_.languageChanged();
  dialog_.getWindow().invalidateLayout();
}

void MainView::setKeepOnTop(bool on) {
  Parts& p = *parts_;
  win::Window& window = dialog_.getWindow();
  window.setKeepOnTop(on);
  // The window, the drop column's check box, the menu mark and the stored record all take the same
  // value.
  p.keepOnTop->setCheckedQuietly(on);
  p.viewMenu->setChecked(COMMAND_KEEP_ON_TOP, on);
  dialog_.getRecord().setKeepOnTop(on);
}

void MainView::openPage(std::int32_t textId) {
  lang::Localizer& texts = dialog_.getRecord().getAppBase().getLocalizer();
  // Page addresses are texts of the language pack; an empty text opens nothing.
  const std::u16string_view address = texts.getText(textId);
  if (!address.empty()) win::control::openWithDesktop(address);
}

void MainView::openVersionWindow() {
  Parts& p = *parts_;
  // The version window is made on first use and kept in the parts. If create fails nothing is
  // kept, so the next command tries again.
  if (p.about == nullptr) {
    auto about = std::make_unique<AboutWindow>();
    if (!about->create(dialog_.getWindow(), dialog_.getRecord().getAppBase())) return;
    p.about = std::move(about);
  }
  p.about->show();
}

}  // namespace s::gui::dialogs::dragndrop
