// The short seeded series of the fuzz targets: every target gets its seed files and the inputs
// that once made a reader fail (each a fixture of the fault it showed), and must come through
// them all without a fault under the sanitizers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeeds,
                         ::testing::Values("sdfload", "molfiletext", "jcampcs", "jme", "smiles",
                                           "smileslayout", "molrecord", "inchilist", "emf", "wmf", "pictures",
                                           "componenttext", "recordfile", "idscan", "importfields",
                                           "variantdata", "textreader", "jcampdx", "definition", "intentfile",
                                           "fieldblocks", "indexfile", "diversitystream"),
                         [](const auto& p) { return p.param; });

}  // namespace
