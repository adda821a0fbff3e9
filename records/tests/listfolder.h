#pragma once
// A test's own folder of value list files and the list directory over it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "schema/listmaintain.h"

class ListFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("zarn_records_lists_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "program");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / "program" / name, std::ios::binary) << text;
  }
  // The directory over the files written so far.
  std::unique_ptr<TListMaintain> Directory() const {
    return std::make_unique<TListMaintain>((folder / "program").string(), (folder / "user").string());
  }
  std::filesystem::path folder;
};
