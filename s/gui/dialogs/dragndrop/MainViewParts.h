/*
 * Holds every component of the drop dialog's window as an owned object, obtained from its pool
 * when the parts are constructed. The components are grouped by where they sit: the menus and
 * outer boxes, the drop column, the options column and the status bar. MainView builds them into
 * the window and reads them back, and tests reach them through parts(). Two raw pointers name the
 * choice list and options panel in use, and the right-click transform flag lives here too.
 */
#pragma once

#include <memory>

#include "s/gui/dialogs/dragndrop/AboutWindow.h"
#include "s/gui/dialogs/dragndrop/MainView.h"
#include "s/gui/win/Box.h"
#include "s/gui/win/Button.h"
#include "s/gui/win/CheckBox.h"
#include "s/gui/win/ComboBox.h"
#include "s/gui/win/GroupBox.h"
#include "s/gui/win/Label.h"
#include "s/gui/win/MenuEx.h"
#include "s/gui/win/PopupMenu.h"
#include "s/gui/win/ProgressBar.h"
#include "s/gui/win/Spacer.h"
#include "s/gui/win/StatusBar.h"
#include "s/gui/win/Window.h"
#include "s/thread/Pool.h"

namespace s::gui::dialogs::dragndrop {

using thread::obtainOwned;
using thread::Owned;

// The window's components. Members leave in the reverse order of their
// declaration: controls before the boxes that hold them.
struct MainView::Parts {
  // Above the options.
  Owned<win::MenuEx> menuBar = obtainOwned<win::MenuEx>();
  // Popup menus, filled once by buildMenus and added to the bar in this order.
  Owned<win::PopupMenu> viewMenu = obtainOwned<win::PopupMenu>();
  Owned<win::PopupMenu> languageMenu = obtainOwned<win::PopupMenu>();
  Owned<win::PopupMenu> aboutMenu = obtainOwned<win::PopupMenu>();
  Owned<win::Box> underMenu = obtainOwned<win::Box>();
  Owned<win::Box> main = obtainOwned<win::Box>();
  Owned<win::Spacer> aboveStatus = obtainOwned<win::Spacer>();

  // The drop column.
  Owned<win::Box> dropColumn = obtainOwned<win::Box>();
  Owned<win::Spacer> aboveKeepOnTop = obtainOwned<win::Spacer>();
  Owned<win::CheckBox> keepOnTop = obtainOwned<win::CheckBox>();
  Owned<win::Spacer> belowKeepOnTop = obtainOwned<win::Spacer>();
  Owned<win::Box> dropArea = obtainOwned<win::Box>();
  Owned<win::GroupBox> dropBox = obtainOwned<win::GroupBox>();
  // Five labels, the lines of text inside the drop box.
  Owned<win::Label> dropLines[5] = {obtainOwned<win::Label>(), obtainOwned<win::Label>(),
                                    obtainOwned<win::Label>(), obtainOwned<win::Label>(),
                                    obtainOwned<win::Label>()};

  // The options column.
  Owned<win::Box> optionsColumn = obtainOwned<win::Box>();
  Owned<win::Box> choiceRow = obtainOwned<win::Box>();
  Owned<win::Label> choiceLabel = obtainOwned<win::Label>();
  Owned<win::ComboBox> emptyChoices = obtainOwned<win::ComboBox>();
  Owned<win::Box> emptyPanel = obtainOwned<win::Box>();
  Owned<win::Box> buttonRow = obtainOwned<win::Box>();
  Owned<win::Button> viewButton = obtainOwned<win::Button>();
  // Raw pointers that own nothing; they are null until a choice list and an options panel are put
  // in place.
  win::ComboBox* choices = nullptr;
  IComponent* panel = nullptr;

  // The status bar.
  Owned<win::StatusBar> statusBar = obtainOwned<win::StatusBar>();
  Owned<win::Box> statusRow = obtainOwned<win::Box>();
  Owned<win::Label> statusText = obtainOwned<win::Label>();
  Owned<win::Label> secondText = obtainOwned<win::Label>();
  Owned<win::Box> makerArea = obtainOwned<win::Box>();
  Owned<win::Label> makerLink = obtainOwned<win::Label>();
  // The progress bar and the cancel button share the status row with the maker area;
  // showProgressArea shows one or the other.
  Owned<win::Box> progressArea = obtainOwned<win::Box>();
  Owned<win::ProgressBar> progress = obtainOwned<win::ProgressBar>();
  Owned<win::Spacer> beforeCancel = obtainOwned<win::Spacer>();
  Owned<win::Button> cancel = obtainOwned<win::Button>();

  // The version window, made on first use.
  std::unique_ptr<AboutWindow> about;

  // Starts on. buildMenus shows it as a check mark, and the right-click command flips it and
  // stores it.
  bool rightClickTransform = true;
};

}  // namespace s::gui::dialogs::dragndrop
