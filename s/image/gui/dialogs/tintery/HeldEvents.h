#pragma once

#include <functional>
#include <vector>

#include "s/image/gui/dialogs/tintery/VariantJob.h"

namespace s::image::gui::dialogs::tintery {

// Passes a run's events on to its listener, or, while held, keeps them to
// pass on later in the same order. A file whose variants start while the
// file before it still has variants being written holds its events until
// that file has told its end, so that the listener hears of the files one
// after the other, as when they are done one at a time.
class HeldEvents final : public IVariantJobListener {
 public:
  explicit HeldEvents(IVariantJobListener& target) : target_(target) {}

  void hold() { holding_ = true; }
  // Passes on what was kept, then every event as it comes.
  void release();

  void onStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                std::u16string_view text) override;
  void onFileSkipped(std::u16string_view path, SkipReason reason, std::string_view detail) override;
  void onFileWarning(std::u16string_view path, std::string_view problem) override;
  void onFolderCreated(std::u16string_view folder) override;
  void onVariantFailed(std::u16string_view variantPath, VariantFailure failure, int error) override;
  void onVariantPlanned(std::u16string_view variantPath) override;
  void onFileDone(std::u16string_view path, std::u16string_view folder, std::int32_t written,
                  std::int32_t failed) override;

 private:
  // Runs `event` on the target now, or keeps it; the event owns copies of
  // its texts.
  void pass(std::function<void(IVariantJobListener&)> event);

  IVariantJobListener& target_;
  bool holding_ = false;
  std::vector<std::function<void(IVariantJobListener&)>> held_;
};

}  // namespace s::image::gui::dialogs::tintery
