#pragma once

// What the colour-variant job's tests share: a listener that writes every
// event down as a line, and settings made as the window's panel makes them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "s/image/gui/dialogs/tintery/HSVSetting.h"
#include "s/image/gui/dialogs/tintery/VariantJob.h"
#include "s/str/Utf.h"
#include "s/thread/Pool.h"

namespace tintery_test {

using s::image::gui::dialogs::tintery::describe;
using s::image::gui::dialogs::tintery::IVariantJobListener;
using s::image::gui::dialogs::tintery::SkipReason;
using s::image::gui::dialogs::tintery::systemReason;
using s::image::gui::dialogs::tintery::VariantFailure;

// A path or text as messages show it (bytes of a name that is not UTF-8 as
// "\xNN").
inline std::string shown(std::u16string_view text) {
  return s::str::displayPath(text);
}

// A setting of `count` variants; the limited range when percent > 0.
inline s::thread::Owned<s::image::gui::dialogs::tintery::HSVSetting> jobSetting(
    std::int32_t mode, std::int32_t count, std::int32_t percent) {
  auto setting = s::thread::obtainOwned<s::image::gui::dialogs::tintery::HSVSetting>();
  setting->mode = mode;
  setting->numOfSamples = count;
  setting->inMaximumRange = percent <= 0;
  setting->percent = percent;
  s::image::gui::dialogs::tintery::computeShifts(*setting);
  return setting;
}

// Writes every call of the job as one line, with the test's folder shown as
// "~", so that whole runs compare as lists.
class RecordingListener : public IVariantJobListener {
 public:
  explicit RecordingListener(std::string folder) : folder_(std::move(folder)) {}

  void onStatus(std::u16string_view name, std::int32_t first, std::int32_t second,
                std::u16string_view text) override {
    std::string line = shown(name) + " " + std::to_string(first) + " " + std::to_string(second);
    if (!text.empty()) line += " " + shown(text);
    add(line);
    ++statusCount;
    if (onUpdate && name == u"ProcessStatusUpdate") onUpdate(statusCount);
  }
  void onFileSkipped(std::u16string_view path, SkipReason reason,
                     std::string_view detail) override {
    std::string line = "skipped " + shown(path) + ": " + std::string(describe(reason));
    if (!detail.empty()) line += ": " + std::string(detail);
    add(line);
  }
  void onFileWarning(std::u16string_view path, std::string_view problem) override {
    add("warning " + shown(path) + ": " + std::string(problem));
  }
  void onFolderCreated(std::u16string_view folder) override { add("folder " + shown(folder)); }
  void onVariantFailed(std::u16string_view path, VariantFailure failure, int error) override {
    std::string line = "failed " + shown(path) + ": " + std::string(describe(failure));
    if (error != 0) line += ": " + systemReason(error);
    add(line);
  }
  void onVariantPlanned(std::u16string_view path) override { add("planned " + shown(path)); }
  void onFileDone(std::u16string_view path, std::u16string_view folder, std::int32_t written,
                  std::int32_t failed) override {
    add("done " + shown(path) + " in " + shown(folder) + " " + std::to_string(written) + "/" +
        std::to_string(failed));
  }

  std::vector<std::string> log;
  int statusCount = 0;
  std::function<void(int)> onUpdate;

 private:
  void add(const std::string& line) {
    std::string shown;
    std::size_t from = 0;
    for (std::size_t at = line.find(folder_); at != std::string::npos;
         at = line.find(folder_, from)) {
      shown.append(line, from, at - from).push_back('~');
      from = at + folder_.size();
    }
    shown.append(line, from);
    log.push_back(std::move(shown));
  }

  std::string folder_;
};

}  // namespace tintery_test
