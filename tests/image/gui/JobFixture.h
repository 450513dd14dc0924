#pragma once

// What the colour-variant job's tests share: a listener that writes every
// event down as a line, settings made as the window's panel makes them, and
// a way to run a job as an ordinary user.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

// Runs `body` in a child process as an ordinary user (root may read and
// write anything) and returns what it printed to the pipe it is given.
template <typename Body>
inline std::string runAsOrdinaryUser(Body body) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    ::close(ends[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const std::string text = body();
    const bool sent =
        ::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(sent ? 0 : 3);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "(child failed)";
  return text;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

}  // namespace tintery_test
