#pragma once
// A folder of its own for each file test, removed after it, and the dialog answers the tests give.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/gui/dialogs.h"

namespace file_test {

class TTempDir {
 public:
  TTempDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    // The process number keeps test runs of several checkouts at once apart.
    FPath = std::filesystem::temp_directory_path() / ("zarn_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TTempDir() { std::filesystem::remove_all(FPath); }
  std::string operator/(const std::string& name) const { return (FPath / name).string(); }
  std::string Path() const { return FPath.string() + "/"; }

 private:
  std::filesystem::path FPath;
};

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string TestData(const std::string& name) {
  return std::string(ZARN_TEST_DATA_DIR) + "/" + name;
}

// Answers every common dialog with the function while in scope.
class TDialogScript {
 public:
  explicit TDialogScript(std::function<bool(TOpenDialog& dialog)> answer) {
    TCommonDialog::SetExecuteHook([this, answer](TCommonDialog* d) {
      ++Calls;
      auto* open = dynamic_cast<TOpenDialog*>(d);
      return open != nullptr && answer(*open);
    });
  }
  ~TDialogScript() { TCommonDialog::SetExecuteHook(nullptr); }
  int Calls = 0;
};

// A dialog answer that chooses a file and a filter.
inline std::function<bool(TOpenDialog&)> Choose(const std::string& file, int32_t filter) {
  return [file, filter](TOpenDialog& d) {
    d.SetFileName(file);
    d.SetFilterIndex(filter);
    return true;
  };
}

}  // namespace file_test
