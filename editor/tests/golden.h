#pragma once
// Committed golden bytes of stored forms: the test compares what the code writes with a file in
// tests/data; on a difference the bytes written are kept beside the temp folder's other files
// (name + ".actual") for a look.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline void ExpectGoldenBytes(const std::string& name, const std::string& actual) {
  const std::string golden = ReadFileBytes(std::string(ZARN_TEST_DATA_DIR) + "/" + name);
  EXPECT_FALSE(golden.empty()) << name << " is missing";
  if (golden == actual) return;
  const std::string kept = testing::TempDir() + name + ".actual";
  WriteFileBytes(kept, actual);
  ADD_FAILURE() << name << ": the bytes written differ from the golden bytes (" << actual.size()
                << " against " << golden.size() << "); written bytes kept in " << kept;
}
