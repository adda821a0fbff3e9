// The short seeded series of the fuzz targets: every target gets its seed files and the inputs
// that once made a reader fail (each a fixture of the fault it showed), and must come through
// them all without a fault under the sanitizers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzzregistry.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FuzzSeeds : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzSeeds, TargetComesThroughItsSeedsAndFormerFaults) {
  const std::string name = GetParam();
  TFuzzEntry entry = nullptr;
  for (const auto& [n, e] : FuzzTargets())
    if (n == name) entry = e;
  ASSERT_NE(entry, nullptr) << name;
  InitFuzzing();
  int inputs = 0;
  for (const char* kind : {"seeds", "faults"}) {
    const fs::path dir = fs::path(ZARN_FUZZ_DATA_DIR) / kind / name;
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
      if (!file.is_regular_file() || file.path().filename() == "README.md") continue;
      const std::string bytes = ReadBytes(file.path());
      SCOPED_TRACE(file.path().string());
      EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0) << "no seed for " << name;
}

// Every target of the fuzz folder: one named <target>_fuzz.cpp there.
std::vector<std::string> TargetsOfTheFolder() {
  std::vector<std::string> names;
  for (const fs::directory_entry& file : fs::directory_iterator(ZARN_FUZZ_SOURCE_DIR)) {
    const std::string name = file.path().filename().string();
    if (name.ends_with("_fuzz.cpp")) names.push_back(name.substr(0, name.size() - 9));
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeeds, ::testing::ValuesIn(TargetsOfTheFolder()),
                         [](const auto& p) { return p.param; });

// The folder's targets are the ones the test program has: none is left out of the series.
TEST(FuzzTargetList, EveryTargetOfTheFolderIsRegistered) {
  std::vector<std::string> registered;
  for (const auto& [name, entry] : FuzzTargets()) registered.push_back(name);
  std::sort(registered.begin(), registered.end());
  const std::vector<std::string> folder = TargetsOfTheFolder();
  EXPECT_GE(folder.size(), 24u);
  EXPECT_EQ(registered, folder);
}

}  // namespace
