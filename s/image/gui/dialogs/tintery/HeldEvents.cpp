/*
 * Turns each job callback into a closure that keeps its own copies of the texts. The closure is
 * delivered to the target at once, or queued in held_ while holding_ is set. hold() starts a span
 * and release() ends it, replaying the queue in arrival order. After that, events pass straight
 * through until hold() is called again.
 */
#include "s/image/gui/dialogs/tintery/HeldEvents.h"

#include <string>
#include <utility>

namespace s::image::gui::dialogs::tintery {

void HeldEvents::release() {
  holding_ = false;
  // Taken out first: an event may not add to the list while it is walked.
  std::vector<std::function<void(IVariantJobListener&)>> events = std::move(held_);
  // A moved-from vector's state is unspecified; clear() makes sure the list starts empty.
  held_.clear();
  for (const auto& event : events)
    event(target_);
}

void HeldEvents::pass(std::function<void(IVariantJobListener&)> event) {
  if (holding_) {
    held_.push_back(std::move(event));
  } else {
    event(target_);
  }
}

void HeldEvents::onStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                          std::u16string_view text) {
  // The views are copied into owned strings because a held event may run after the caller's texts
  // are gone.
  pass([name = std::u16string(name), first, second, text = std::u16string(text)](
           IVariantJobListener& to) { to.onStatus(name, first, second, text); });
}

void HeldEvents::onFileSkipped(std::u16string_view path, SkipReason reason,
                               std::string_view detail) {
  pass([path = std::u16string(path), reason, detail = std::string(detail)](
           IVariantJobListener& to) { to.onFileSkipped(path, reason, detail); });
}

void HeldEvents::onFileWarning(std::u16string_view path, std::string_view problem) {
  pass([path = std::u16string(path), problem = std::string(problem)](IVariantJobListener& to) {
    to.onFileWarning(path, problem);
  });
}

void HeldEvents::onFolderCreated(std::u16string_view folder) {
  pass([folder = std::u16string(folder)](IVariantJobListener& to) { to.onFolderCreated(folder); });
}

void HeldEvents::onVariantFailed(std::u16string_view variantPath, VariantFailure failure,
                                 int error) {
  pass([variantPath = std::u16string(variantPath), failure, error](IVariantJobListener& to) {
    to.onVariantFailed(variantPath, failure, error);
  });
}

void HeldEvents::onVariantPlanned(std::u16string_view variantPath) {
  pass([variantPath = std::u16string(variantPath)](IVariantJobListener& to) {
    to.onVariantPlanned(variantPath);
  });
}

void HeldEvents::onFileDone(std::u16string_view path, std::u16string_view folder,
                            std::int32_t written, std::int32_t failed) {
  pass([path = std::u16string(path), folder = std::u16string(folder), written,
        failed](IVariantJobListener& to) { to.onFileDone(path, folder, written, failed); });
}

}  // namespace s::image::gui::dialogs::tintery
