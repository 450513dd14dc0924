/*
 * Drives the colour-variant batch dialog on top of the drag-and-drop dialog. It fills the "Convert
 * to:" box, builds the options panel, keeps each mode's two range buttons exclusive, and reads the
 * typed count and percent. prepareRun resets setting_, then takes the selected mode's options,
 * warns about bad values, saves the accepted ones and computes the shifts. run then hands the
 * queued paths to job_, which was built over setting_ and reports back through onStatus. After
 * releaseComponents, handleOwnEvent returns false.
 */
#include "s/image/gui/dialogs/tintery/Dialog.h"

#include <vector>

#include "s/app/IAppBase.h"
#include "s/app/IAppWindow.h"
#include "s/file/win/PathWin.h"
#include "s/gui/combobox/ComboBoxItem.h"
#include "s/gui/dialogs/dragndrop/PackText.h"
#include "s/gui/win/ComboBox.h"
#include "s/gui/win/Window.h"
#include "s/lang/Localizer.h"
#include "s/map/IMappedData.h"
#include "s/str/Utf.h"

namespace s::image::gui::dialogs::tintery {

namespace {

// Localizer text ids in combo-box order: entry i names mode i + 1.
constexpr std::int32_t TEXT_CHOICES[OptionsPanel::MODES] = {1101000, 1102000, 1103000};
constexpr std::u16string_view BAD_COUNT =
    u"Please enter the number of variants as a whole number from 0 to 1000.";
constexpr std::u16string_view BAD_PERCENT =
    u"Please enter the range as a whole number of percent from -100000 to 100000.";

}  // namespace

// setting_ is declared before job_, so it is built before the job that takes it and this dialog as
// listener.
Dialog::Dialog(app::IAppWindow& record)
    : s::gui::dialogs::dragndrop::Dialog(record),
      job_(setting_, *this),
      choices_(thread::obtainOwned<s::gui::win::ComboBox>()),
      panel_(std::make_unique<OptionsPanel>()) {}

Dialog::~Dialog() {
  // No run of the job may outlive the setting and the job it uses.
  shutdown();
}

void Dialog::releaseComponents() {
  // handleOwnEvent tests panel_ for null because of this reset.
  panel_.reset();
  choices_.reset();
}

s::gui::win::ComboBox* Dialog::conversionChoices() {
  lang::Localizer& texts = getRecord().getAppBase().getLocalizer();
  for (std::int32_t i = 0; i < OptionsPanel::MODES; ++i) {
    // Each item's value is i + 1, the HsvMode it selects; entry 0 gives Hue = 1.
    choices_->addItem(s::gui::combobox::ComboBoxItem::make(texts.getText(TEXT_CHOICES[i]), i + 1));
  }
  return choices_.get();
}

s::gui::IComponent* Dialog::advancedPanel() {
  app::IAppWindow& record = getRecord();
  panel_->build(record.getSettings(),
                [&record](std::u16string_view section) { return record.section(section); });
  return &panel_->pile();
}

void Dialog::registerListeners() {
  for (std::int32_t i = 0; i < OptionsPanel::MODES; ++i) {
    // Both buttons of every mode report here so that handleOwnEvent can keep them exclusive.
    panel_->mode(i).limited->addCheckedListener(this);
    panel_->mode(i).maximum->addCheckedListener(this);
  }
}

// The two range buttons of a mode sit in different boxes, so they do not
// uncheck each other by themselves: checking one clears the other.
bool Dialog::handleOwnEvent(base::IObject* source, std::int32_t /*code*/) {
  // Window events (a timer) may still come while the window is taken down.
  if (panel_ == nullptr) return false;
  for (std::int32_t i = 0; i < OptionsPanel::MODES; ++i) {
    ModePanel& m = panel_->mode(i);
    // Only a button turned on clears its partner, and unchecking one leaves the other alone; the
    // partner is repainted either way.
    if (source == m.limited.get()) {
      if (m.limited->isChecked()) m.maximum->setChecked(false, false);
      m.maximum->repaint();
      return true;
    }
    if (source == m.maximum.get()) {
      if (m.maximum->isChecked()) m.limited->setChecked(false, false);
      m.limited->repaint();
      return true;
    }
  }
  return false;
}

bool Dialog::takesFile(std::u16string_view path) const {
  auto source = thread::own(file::win::PathWin::obtain(path));
  return source != nullptr && hasSupportedExtension(*source);
}

void Dialog::languageChanged() {
  lang::Localizer& texts = getRecord().getAppBase().getLocalizer();
  // Also bounded by the item count, so a call before conversionChoices filled the box touches no
  // item.
  for (std::int32_t i = 0; i < OptionsPanel::MODES && i < choices_->getItemCount(); ++i)
    choices_->getItem(i)->setText(texts.getText(TEXT_CHOICES[i]));
  choices_->repaint();
}

void Dialog::complain(std::int32_t textId, std::u16string_view english) {
  s::gui::win::Window& window = getWindow();
  const std::u16string_view message =
      s::gui::dialogs::dragndrop::packTextOr(window.getLocalizer(), textId, english);
  window.showMessage(s::gui::IWindow::MESSAGE_WARNING, window.getTitle(), message);
}

namespace {

// A channel panel's typed count and percent, read as the options take them.
struct TypedOptions {
  ParsedOption count;
  ParsedOption percent;
};

TypedOptions typedOptions(const ModePanel& m) {
  // These bounds, 0 to 1000 and -100000 to 100000, are the ones the warning texts state.
  return {parseOption(m.count->getText(), 0, HSVSetting::MAX_SAMPLES),
          parseOption(m.percent->getText(), -HSVSetting::MAX_PERCENT, HSVSetting::MAX_PERCENT)};
}

}  // namespace

void Dialog::storeOptions() {
  app::IAppWindow& record = getRecord();
  map::IMappedData& settings = record.getSettings();
  for (std::int32_t i = 0; i < OptionsPanel::MODES; ++i) {
    ModePanel& m = panel_->mode(i);
    const std::u16string section = record.section(settingsSection(i + 1));
    const auto [count, percent] = typedOptions(m);
    // A field giving no value leaves the stored one as it was; the range choice is always written.
    if (count.value) settings.setS32(section, u"NumOfSamples", *count.value);
    if (percent.value) settings.setS32(section, u"Percent", *percent.value);
    settings.setBool(section, u"InMaximumRange", m.maximum->isChecked());
  }
}

bool Dialog::prepareRun() {
  // With no mode selected (index -1), clear() leaves hue, 10 variants over the whole range.
  setting_.clear();
  const std::int32_t index = choices_->getSelectedIndex();
  if (index >= 0 && index < OptionsPanel::MODES) {
    ModePanel& m = panel_->mode(index);
    const auto [count, percent] = typedOptions(m);
    // A value that is not a number, or out of bounds, runs nothing: the
    // person is told which one to mend.
    if (count.bad) {
      complain(TEXT_BAD_COUNT, BAD_COUNT);
      m.count->requestFocus();
      return false;
    }
    // The count is checked first, so when both fields are bad only the count is reported and
    // focused.
    if (percent.bad) {
      complain(TEXT_BAD_PERCENT, BAD_PERCENT);
      m.percent->requestFocus();
      return false;
    }
    setting_.mode = index + 1;
    setting_.inMaximumRange = m.maximum->isChecked();
    // A field with no value that is not bad keeps the default from clear().
    if (count.value) setting_.numOfSamples = *count.value;
    if (percent.value) setting_.percent = *percent.value;
    map::IMappedData& settings = getRecord().getSettings();
    const std::u16string section = getRecord().section(settingsSection(setting_.mode));
    settings.setS32(section, u"NumOfSamples", setting_.numOfSamples);
    settings.setBool(section, u"InMaximumRange", setting_.inMaximumRange);
    settings.setS32(section, u"Percent", setting_.percent);
  }
  computeShifts(setting_);
  return true;
}

void Dialog::run() {
  const std::vector<std::u16string> queue = queuedPaths();
  if (!workersSet_) {
    // Made here, so that the writers inherit the worker's lower priority.
    job_.setWorkerCount(0);
    workersSet_ = true;
  }
  // Cleared before each batch and set again at once if a stop was already asked for, so an earlier
  // stop still reaches the job.
  job_.resetCancel();
  if (isCancelling()) job_.cancel();
  job_.run(queue);
}

void Dialog::onStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                      std::u16string_view text) {
  // The job's status goes out unchanged through the base dialog's status channel.
  sendStatus(name, first, second, text);
}

}  // namespace s::image::gui::dialogs::tintery
