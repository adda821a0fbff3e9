// The orders of the index on seeded random stores: each order is its records sorted by the value
// order of its kind, and it is exactly the permutation that the plain recursive partition sort
// gives (index files store orders, and which of equal records a lookup reports follows from them).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/undef.h"
#include "engine/tests/indextest.h"

namespace {

// The value orders, written from their definitions.
int ReferenceKeyOrder(const char* A, const char* B) {
  for (int w = 0; w < 3; ++w) {
    int32_t a = 0, b = 0;
    for (int i = 3; i >= 0; --i) {
      a = static_cast<int32_t>(static_cast<uint32_t>(a) << 8 | static_cast<uint8_t>(A[4 * w + i]));
      b = static_cast<int32_t>(static_cast<uint32_t>(b) << 8 | static_cast<uint8_t>(B[4 * w + i]));
    }
    if (a != b) return a < b ? -1 : 1;
  }
  for (int i = 12; i < 27; ++i)
    if (A[i] != B[i]) return static_cast<uint8_t>(A[i]) < static_cast<uint8_t>(B[i]) ? -1 : 1;
  return 0;
}
int ReferenceTextOrder(const std::string& A, const std::string& B) {
  for (size_t i = 0; i < A.size() && i < B.size(); ++i)
    if (A[i] != B[i]) return static_cast<uint8_t>(A[i]) < static_cast<uint8_t>(B[i]) ? -1 : 1;
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// The partition sort as the plain recursion over positions L..R.
void ReferenceSort(std::vector<int32_t>& O, int32_t L, int32_t R,
                   const std::function<int(int32_t, int32_t)>& Cmp) {
  int32_t i = L, j = R;
  const int32_t pivot = O[static_cast<size_t>((L + R) / 2)];
  do {
    while (Cmp(O[static_cast<size_t>(i)], pivot) < 0) ++i;
    while (Cmp(O[static_cast<size_t>(j)], pivot) > 0) --j;
    if (i <= j) {
      std::swap(O[static_cast<size_t>(i)], O[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (L < j) ReferenceSort(O, L, j, Cmp);
  if (i < R) ReferenceSort(O, i, R, Cmp);
}

struct StoreCase {
  const char* name;
  uint32_t seed;
  int32_t records;
  int alphabet;  // distinct characters: few give many equal values and shared prefixes
};

class IndexOrderTest : public testing::TestWithParam<StoreCase>, public TIndexedRecords {};

TEST_P(IndexOrderTest, OrdersAreTheExactPartitionSortOfTheirValueOrder) {
  const StoreCase& c = GetParam();
  std::mt19937 random(c.seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  // Letters, digits and 8-bit characters, so that signed words and unsigned bytes differ.
  const std::string chars = std::string("AZ9-\x80\xFF") + "QRSTUVWXYZ";
  std::vector<std::string> keys, texts;
  std::vector<int32_t> integers;
  for (int32_t r = 0; r < c.records; ++r) {
    std::string key;
    if (pick(20) != 0) {
      for (int i = 0; i < 27; ++i) key += chars[static_cast<size_t>(pick(c.alphabet))];
    }
    std::string text;
    const int length = pick(6);
    for (int i = 0; i < length; ++i) text += chars[static_cast<size_t>(pick(c.alphabet))];
    const int kind = pick(10);
    const int32_t value = kind == 0   ? UndefInteger
                          : kind == 1 ? INT32_MAX
                                      : pick(2 * c.alphabet) - c.alphabet;
    keys.push_back(key);
    texts.push_back(text);
    integers.push_back(value);
    Append(key, text, value, text + "x");
  }
  Index.SynchronizeAppended();

  const auto& structures = *Of(kIxStructure)->Structures;
  std::vector<std::string> stored(static_cast<size_t>(c.records) + 1);
  for (int32_t r = 1; r <= c.records; ++r)
    stored[static_cast<size_t>(r)] =
        std::string(reinterpret_cast<const char*>(structures.ItemPtr(static_cast<uint32_t>(r))), 27);
  auto keyAt = [&](int32_t r) { return stored[static_cast<size_t>(r)].c_str(); };
  auto textAt = [&](int32_t r) { return texts[static_cast<size_t>(r - 1)]; };
  const struct {
    int32_t field;
    std::function<int(int32_t, int32_t)> order;
  } kinds[] = {
      {kIxStructure, [&](int32_t a, int32_t b) { return ReferenceKeyOrder(keyAt(a), keyAt(b)); }},
      {kIxCount,
       [&](int32_t a, int32_t b) {
         const int32_t x = integers[static_cast<size_t>(a - 1)], y = integers[static_cast<size_t>(b - 1)];
         return x < y ? -1 : x > y ? 1 : 0;
       }},
      {kIxName, [&](int32_t a, int32_t b) { return ReferenceTextOrder(textAt(a), textAt(b)); }},
  };
  for (const auto& kind : kinds) {
    const std::vector<int32_t> order = Order(kind.field);
    ASSERT_EQ(order.size(), static_cast<size_t>(c.records));
    for (size_t p = 1; p < order.size(); ++p)
      ASSERT_LE(kind.order(order[p - 1], order[p]), 0) << "field " << kind.field << " position " << p;
    std::vector<int32_t> expected;
    for (int32_t r = 1; r <= c.records; ++r) expected.push_back(r);
    if (c.records > 1) ReferenceSort(expected, 0, c.records - 1, kind.order);
    EXPECT_EQ(order, expected) << "field " << kind.field;
  }
  // An empty key is 27 zero bytes, and texts keep their bytes but for a..z.
  for (int32_t r = 1; r <= c.records; ++r) {
    if (keys[static_cast<size_t>(r - 1)].empty()) {
      EXPECT_EQ(stored[static_cast<size_t>(r)], std::string(27, '\0'));
    }
    EXPECT_EQ(Index.GetString(kIxName, r), texts[static_cast<size_t>(r - 1)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, IndexOrderTest,
                         testing::Values(StoreCase{"OneRecord", 1, 1, 16}, StoreCase{"TwoRecords", 2, 2, 2},
                                         StoreCase{"ManyEqualValues", 3, 3000, 2},
                                         StoreCase{"SharedPrefixes", 4, 3000, 4},
                                         StoreCase{"MostlyDistinct", 5, 3000, 16}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
