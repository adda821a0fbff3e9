// The CAS cache: the fixture the build writes beside this test program, found through the program's
// lookup, and damaged files read without reading past their end.
#include "recordsets/caskeycache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Stream buffer iterators copy each byte as it is, where formatted reading would skip those that
// look like white space.
std::string FixtureBytes() {
  std::ifstream in(ZARN_ICDATA_FIXTURE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lookup uses the number without its check digit, so 50-00-9 finds the same key as 50-00-0
// although it is no valid CAS number.
TEST(CasKeyCache, TheProgramsLookupFindsTheFixtureWhateverTheCheckDigit) {
  AnsiString key;
  FindInChIKeyByCAS("50-00-0", key);
  EXPECT_EQ(key, "WSFSSNUMVMOOMR-UHFFFAOYSA-N");
  FindInChIKeyByCAS("50-00-9", key);
  EXPECT_EQ(key, "WSFSSNUMVMOOMR-UHFFFAOYSA-N");
  FindInChIKeyByCAS("7732-18-5", key);
  EXPECT_EQ(key, "XLYOFNOQVPJJNP-UHFFFAOYSA-N");
  FindInChIKeyByCAS("58-08-2", key);
  EXPECT_EQ(key, "RYYVLZVUVIJVGH-UHFFFAOYSA-N");
  // The key still holds the last one found, so an empty result proves that a miss clears it.
  // "5000" is the number 50-00-0 is stored under, but without hyphens it is not accepted.
  for (const char* missing : {"71-43-2", "0-00-0", "x", "", "5000", "ab-cd-e"}) {
    FindInChIKeyByCAS(missing, key);
    EXPECT_EQ(key, "") << missing;
  }
}

// A copy of the fixture changed by the test, in a folder of this process's own.
class DamagedCache : public testing::Test {
 protected:
  // mkdtemp writes the unique name over the X characters in place, so the pattern has to be a
  // modifiable string.
  void SetUp() override {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "zarn-icdata-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // The stream is a temporary, closed at the end of its statement, so the bytes are on file before
  // the cache reads them. Loading must succeed even for damaged bytes; the damage shows only in
  // later lookups.
  TCasKeyCache Load(const std::string& bytes) {
    const std::string file = folder + "/icdata.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    TCasKeyCache cache;
    EXPECT_TRUE(cache.LoadFromFile(file));
    return cache;
  }
  std::string folder;
};

TEST_F(DamagedCache, ABadLengthByteHoldsNoKeyAndACutRecordIsIgnored) {
  std::string bytes = FixtureBytes();
  ASSERT_EQ(bytes.size(), 4u * CasRecordSize);
  // Sorted: 50-00-0 (5000), 58-08-2 (5808), 64-17-5 (6417), 7732-18-5 (773218).
  bytes[CasRecordSize] = 26;
  // The changed byte is the first of the second record, 58-08-2. An InChIKey has 27 characters, so
  // a length of 26 makes that record count as having no key, while its neighbour 64-17-5 is still
  // found.
  TCasKeyCache bad = Load(bytes);
  EXPECT_EQ(bad.Find("58-08-2"), "");
  EXPECT_EQ(bad.Find("64-17-5"), "LFQSCWFLJHTTHZ-UHFFFAOYSA-N");

  // Leaves three whole records and 1 or 29 bytes of the fourth, which must be neither counted nor
  // read.
  for (size_t cut : {size_t{1}, size_t{29}}) {
    TCasKeyCache cutCache = Load(FixtureBytes().substr(0, 3 * CasRecordSize + cut));
    EXPECT_EQ(cutCache.Count(), 3);
    EXPECT_EQ(cutCache.Find("7732-18-5"), "") << cut;
    EXPECT_EQ(cutCache.Find("64-17-5"), "LFQSCWFLJHTTHZ-UHFFFAOYSA-N");
  }
  // An empty file loads as a cache without records, whereas a missing one reports false; a lookup
  // gives an empty key in both cases.
  TCasKeyCache empty = Load("");
  EXPECT_EQ(empty.Find("50-00-0"), "");
  TCasKeyCache none;
  EXPECT_FALSE(none.LoadFromFile(folder + "/missing.bin"));
  EXPECT_EQ(none.Find("50-00-0"), "");
}

}  // namespace
