// The value orders of the index file: structure keys of real structures against the orders that
// Python computes from the same keys (data/make_keyorders.py), and the corner cases of each order.
#include "recordsets/sort/keyorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TKeyFixture {
  std::vector<std::string> keys;
  std::vector<int> order27, order14;
};

TKeyFixture ReadFixture() {
  TKeyFixture f;
  std::ifstream in(ZARN_TEST_DATA_DIR "/keyorders.txt");
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.rfind("# ", 0) == 0) {
      section = line.substr(2);
      continue;
    }
    if (section == "keys") {
      f.keys.push_back(line);
      continue;
    }
    std::istringstream numbers(line);
    auto& order = section == "order27" ? f.order27 : f.order14;
    for (int n; numbers >> n;) order.push_back(n);
  }
  return f;
}

std::vector<int> StableOrder(const std::vector<std::string>& keys, int length) {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareStructureKeys(keys[a].c_str(), keys[b].c_str(), length) < 0;
  });
  return order;
}

TEST(KeyOrders, StructureKeysOfARealSampleSortAsPythonSortsThem) {
  const TKeyFixture f = ReadFixture();
  ASSERT_EQ(f.keys.size(), 128u);
  EXPECT_EQ(StableOrder(f.keys, 27), f.order27);
  EXPECT_EQ(StableOrder(f.keys, 14), f.order14);
  // The stereo-free keys share their first 14 characters with a key of the sample, so the two
  // orders differ.
  EXPECT_NE(f.order27, f.order14);
}

struct TStructureCase {
  const char* name;
  std::string a, b;
  int length, expected;
};

TEST(KeyOrders, StructureKeyBytes) {
  const std::string base = "AAAAAAAAAAAAAA-BBBBBBBBBB-N";
  auto with = [&](size_t at, char c) {
    std::string k = base;
    k[at] = c;
    return k;
  };
  const TStructureCase cases[] = {
      {"equal", base, base, 27, 0},
      // Byte 3 is the most significant byte of word 0: a high byte there is negative.
      {"byte3HighIsNegative", with(3, '\x80'), base, 27, -1},
      {"byte0IsLeastSignificant", with(0, 'B'), with(3, 'B'), 27, -1},
      {"word1AfterWord0", with(4, 'Z'), with(0, 'B'), 27, -1},
      {"tailBytesUnsigned", with(20, '\x80'), base, 27, 1},
      {"tailIgnoredAt14", with(20, 'Z'), base, 14, 0},
      {"byte13CountsAt14", with(13, 'B'), base, 14, 1},
      {"zeroKeyFirst", std::string(27, '\0'), base, 27, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareStructureKeys(c.a.c_str(), c.b.c_str(), c.length), c.expected) << c.name;
    EXPECT_EQ(CompareStructureKeys(c.b.c_str(), c.a.c_str(), c.length), -c.expected) << c.name;
  }
}

TEST(KeyOrders, IntegersSignedAndTextsByUnsignedBytes) {
  EXPECT_EQ(CompareIntegerKeys(-1, 0), -1);
  EXPECT_EQ(CompareIntegerKeys(static_cast<int32_t>(0x80000001u), -5), -1);
  EXPECT_EQ(CompareIntegerKeys(7, 7), 0);
  EXPECT_EQ(CompareTextKeys("ABC", "ABD"), -1);
  EXPECT_EQ(CompareTextKeys("AB", "ABC"), -1);
  EXPECT_EQ(CompareTextKeys("\xE9", "z"), 1);
  EXPECT_EQ(CompareTextKeys("", ""), 0);
}

}  // namespace
