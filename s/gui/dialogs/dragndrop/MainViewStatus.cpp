/*
 * Writes the status labels and the progress bar, and reads them back for tests. The two timed
 * messages first set the label's text id to Ready and then show a passing text over it, so the
 * label shows Ready again once the time is up.
 */
#include "s/gui/dialogs/dragndrop/Dialog.h"
#include "s/gui/dialogs/dragndrop/MainView.h"
#include "s/gui/dialogs/dragndrop/MainViewParts.h"

// The status bar of the drop dialog's window: texts, the maker link and the
// progress area that takes its place during a run.
namespace s::gui::dialogs::dragndrop {

namespace {

// How long the passing texts stay: 2.5 s for Done and 6 s for a note.
constexpr std::int32_t DONE_SHOWN_MS = 2500;
constexpr std::int32_t NOTE_SHOWN_MS = 6000;

}  // namespace

void MainView::showProgressArea(bool running) {
  Parts& p = *parts_;
  // Layout is suspended while both areas change visibility and is then done once, so the row is
  // laid out only after both have changed.
  p.statusRow->suspendLayout();
  p.makerArea->setVisible(!running, false);
  p.progressArea->setVisible(running, false);
  p.statusRow->resumeLayout();
  p.statusRow->doLayout();
}

void MainView::setProgress(std::int32_t range, std::int32_t position) {
  parts_->progress->setRange(0, range);
  parts_->progress->setPosition(position);
}

void MainView::setStatusText(std::u16string_view text) {
  parts_->statusText->setText(text, true);
}

void MainView::setSecondText(std::u16string_view text) {
  parts_->secondText->setText(text, true);
  // The second text's new width can move things in the row, so the row is laid out again.
  parts_->statusRow->doLayout();
}

void MainView::showDone() {
  win::Label& label = *parts_->statusText;
  label.setTextId(Dialog::TEXT_READY);
  // Without a window or a localizer, the English "Done!" is shown.
  label.showTextFor(label.getWindow() != nullptr && label.getWindow()->getLocalizer() != nullptr
                        ? label.getWindow()->getLocalizer()->getText(Dialog::TEXT_DONE)
                        : std::u16string_view(u"Done!"),
                    DONE_SHOWN_MS);
}

void MainView::showStatusNote(std::u16string_view note) {
  // An empty note changes nothing and leaves the current status text.
  if (note.empty()) return;
  win::Label& label = *parts_->statusText;
  label.setTextId(Dialog::TEXT_READY);
  label.showTextFor(note, NOTE_SHOWN_MS);
}

std::u16string MainView::statusText() const {
  return std::u16string(parts_->statusText->getText());
}

std::u16string MainView::secondText() const {
  return std::u16string(parts_->secondText->getText());
}

bool MainView::isProgressShown() const {
  return parts_->progressArea->isVisible();
}

std::int32_t MainView::progressRange() const {
  // The range reads back as the bar's maximum, because setProgress always sets the minimum to 0.
  return parts_->progress->getMaximum();
}

std::int32_t MainView::progressPosition() const {
  return parts_->progress->getPosition();
}

}  // namespace s::gui::dialogs::dragndrop
