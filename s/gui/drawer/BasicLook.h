#pragma once

#include "s/gui/drawer/IBorder.h"
#include "s/gui/drawer/IButton.h"
#include "s/gui/drawer/ICheckBox.h"
#include "s/gui/drawer/ICombo.h"
#include "s/gui/drawer/ICounter.h"
#include "s/gui/drawer/IGroupBox.h"
#include "s/gui/drawer/IImage.h"
#include "s/gui/drawer/IListBox.h"
#include "s/gui/drawer/IListHeader.h"
#include "s/gui/drawer/IMenu.h"
#include "s/gui/drawer/IRadioButton.h"
#include "s/gui/drawer/IScrollBar.h"
#include "s/gui/drawer/ISlider.h"
#include "s/gui/drawer/IStatusBar.h"
#include "s/gui/drawer/ITabBox.h"
#include "s/gui/drawer/IText.h"

// The drawers of controls that hold no drawer from a skin: the "Basic"
// drawers where a kind has one (text, menu, counter, list box, status bar,
// group box, image), and for the other kinds the thin drawers in the
// system's colours. Each call obtains a fresh drawer that the caller owns
// (null when none can be had).
namespace s::gui::drawer::basic {

IText* obtainText();
IMenu* obtainMenu();
ICounter* obtainCounter();
IListBox* obtainListBox();
IStatusBar* obtainStatusBar();
IGroupBox* obtainGroupBox();
IImage* obtainImage();
IButton* obtainButton();
ICheckBox* obtainCheckBox();
IRadioButton* obtainRadioButton();
ICombo* obtainCombo();
IScrollBar* obtainScrollBar();
ISlider* obtainSlider();
IListHeader* obtainListHeader();
ITabBox* obtainTabBox();
// A window frame in the system's colours.
IBorder* obtainWindow();

}  // namespace s::gui::drawer::basic
