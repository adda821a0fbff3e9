#pragma once
// A fresh folder under the test temp folder for one test, removed with everything in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/rtl/types.h"

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "zarn-core-XXXXXX").string();
    FPath = mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(FPath.empty());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(FPath, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return FPath; }
  AnsiString Name(const std::string& name) const { return FPath + "/" + name; }

  // Writes bytes into the named file (creating folders on the way) and returns its full name.
  AnsiString Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p = Name(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  static std::string Read(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string FPath;
};
