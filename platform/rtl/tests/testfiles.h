/*
 * Gives a test its own empty folder under the system's temporary directory and reads and writes
 * whole files as raw bytes.
 */
#pragma once
// A scratch folder per test, removed afterwards, and small file helpers for the runtime's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep tests and parallel runs of the program out of
    // each other's folders.
    FPath = std::filesystem::temp_directory_path() / ("zarn_rtl_" + std::string(info->test_suite_name()) +
                                                      "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~ScratchDir() {
    std::error_code ec;
    // A test may have taken away rights on the folder, which would stop the removal, so the
    // owner's are added back first. Errors go into ec because a destructor must not throw.
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(FPath, ec);
  }
  std::string Path(const std::string& name) const { return (FPath / name).string(); }
  std::string Folder() const { return FPath.string(); }

 private:
  std::filesystem::path FPath;
};

// Replaces existing content; binary mode keeps line ends unchanged.
inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
