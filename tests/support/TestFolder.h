#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tintery::test {

// A fresh folder for the running test, named after the test and the
// process so that tests run side by side never share one; removed with
// everything in it (read-only folders made writable first) when the object
// goes.
class TestFolder {
 public:
  explicit TestFolder(std::string_view prefix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
             (test != nullptr ? test->name() : "none"));
    remove();
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() { remove(); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  void remove() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(path_, error)) return;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto it = fs::recursive_directory_iterator(path_, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_directory(error)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
      }
    }
    fs::remove_all(path_, error);
  }

  std::filesystem::path path_;
};

}  // namespace tintery::test
