#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "s/gui/dialogs/dragndrop/Dialog.h"
#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "s/image/gui/dialogs/tintery/OptionsPanel.h"
#include "s/image/gui/dialogs/tintery/VariantJob.h"
#include "s/thread/Pool.h"

namespace s::gui::win {
class ComboBox;
}

namespace s::image::gui::dialogs::tintery {

// The colour-variant window: the drop dialog with the three channels under
// "Convert to:", their options panels, and the colour-variant job as its
// work. Options are read and stored when a batch is dropped; the job runs
// on the dialog's worker with one writer per processor core.
class Dialog final : public s::gui::dialogs::dragndrop::Dialog, private IVariantJobListener {
 public:
  static constexpr base::ClassTagText CLASS_TAG = u"s_image_gui_dialogs_tintery_Dialog";
  static constexpr std::int32_t TEXT_BAD_COUNT = 1111000;
  static constexpr std::int32_t TEXT_BAD_PERCENT = 1112000;

  explicit Dialog(app::IAppWindow& record);
  ~Dialog() override;

  base::ClassTag getClassTag() const override { return CLASS_TAG; }

  std::int32_t compactWidth() const override { return 260; }
  std::int32_t compactHeight() const override { return 260; }
  std::int32_t largeWidth() const override { return 450; }
  std::int32_t largeHeight() const override { return 300; }
  bool prepareRun() override;
  s::gui::win::ComboBox* conversionChoices() override;
  s::gui::IComponent* advancedPanel() override;
  void registerListeners() override;
  bool handleOwnEvent(base::IObject* source, std::int32_t code) override;
  bool takesFile(std::u16string_view path) const override;
  void languageChanged() override;
  // Each channel's options as typed, those that read as valid values.
  void storeOptions() override;

  // The worker's entry: converts the queued files.
  void run() override;

  const HSVSetting& getSetting() const { return setting_; }
  OptionsPanel& getPanel() { return *panel_; }

 protected:
  void stopWork() override { job_.cancel(); }
  void releaseComponents() override;

 private:
  void onStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                std::u16string_view text) override;
  void complain(std::int32_t textId, std::u16string_view english);

  HSVSetting setting_;
  VariantJob job_;
  bool workersSet_ = false;
  thread::Owned<s::gui::win::ComboBox> choices_;
  std::unique_ptr<OptionsPanel> panel_;
};

}  // namespace s::image::gui::dialogs::tintery
