// Finding records by ID: the plain search over the key store, and the sorted side index that must
// give the same record for every value while the store changes.
#include "recordsets/sort/idlookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "platform/rtl/stringlist.h"

namespace {

std::unique_ptr<TVirtArray> Numbers4(const std::vector<int32_t>& values) {
  auto list = std::make_unique<TVirtArray>(0, 4);
  for (int32_t v : values) list->Append(&v, 1);
  return list;
}

void AppendPair(TVirtArray& list, int32_t low, int32_t high) {
  const int32_t halves[2] = {low, high};
  list.Append(halves, 1);
}

std::unique_ptr<TStringList> Texts(const std::vector<std::string>& values) {
  auto list = std::make_unique<TStringList>();
  for (const auto& v : values) list->Add(v);
  return list;
}

TEST(FindRecordByID, NumericStoreWinsOverTextsOnlyWhenItHasItems) {
  const auto texts = Texts({"A-1", "B-2", "C-3"});
  TVirtArray empty(0, 4);
  EXPECT_EQ(FindRecordByID(&empty, texts.get(), 7, 0, "b-2"), 2);
  const auto numbers = Numbers4({5, 6});
  EXPECT_EQ(FindRecordByID(numbers.get(), texts.get(), 7, 0, "b-2"), -1)
      << "a non-empty numeric store never searches texts";
  EXPECT_EQ(FindRecordByID(numbers.get(), texts.get(), 6, 0, "b-2"), 2);
  TIDIndex index;
  EXPECT_EQ(index.Find(&empty, texts.get(), 7, 0, "b-2"), 2);
  EXPECT_EQ(index.Find(numbers.get(), texts.get(), 7, 0, "b-2"), -1);
  EXPECT_EQ(FindRecordByID(nullptr, nullptr, 6, 0, "b-2"), -1);
}

TEST(FindRecordByID, TextsIgnoreCaseAndTheLowestEqualRecordComesBack) {
  const auto texts = Texts({"x", "ABC-1", "abc-1", "Abc-1"});
  EXPECT_EQ(FindRecordByID(nullptr, texts.get(), 0, 0, "abc-1"), 2);
  const auto numbers = Numbers4({3, 9, 9, 3});
  EXPECT_EQ(FindRecordByID(numbers.get(), nullptr, 9, 0, ""), 2);
  EXPECT_EQ(FindRecordByID(numbers.get(), nullptr, 3, 0, ""), 1);
  TIDIndex index;
  EXPECT_EQ(index.Find(nullptr, texts.get(), 0, 0, "abc-1"), 2);
  EXPECT_EQ(index.Find(numbers.get(), nullptr, 9, 0, ""), 2);
}

TEST(FindRecordByID, EightByteIDsMatchOnlyWithBothHalves) {
  TVirtArray codes(0, 8);
  AppendPair(codes, 1, 2);
  AppendPair(codes, 1, 3);
  AppendPair(codes, 4, 3);
  EXPECT_EQ(FindRecordByID(&codes, nullptr, 1, 3, ""), 2);
  EXPECT_EQ(FindRecordByID(&codes, nullptr, 4, 2, ""), -1);
  EXPECT_EQ(FindRecordByID(&codes, nullptr, -1, 3, ""), -1);
  TIDIndex index;
  EXPECT_EQ(index.Find(&codes, nullptr, 1, 3, ""), 2);
  EXPECT_EQ(index.Find(&codes, nullptr, 4, 2, ""), -1);
}

// A store changed by seeded appends, replacements, insertions and deletions, reported to the index
// as the engine reports them (and once resized without a report): after every step, every value
// (present or not) gets from the index what the plain search gives.
struct Kind {
  const char* Name;
  uint32_t ItemSize;  // 0: texts
};

class SideIndex : public ::testing::TestWithParam<Kind> {};

TEST_P(SideIndex, AnswersLikeTheLinearSearch) {
  const uint32_t itemSize = GetParam().ItemSize;
  std::mt19937 rng(83);
  const auto small = [&](int n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)) - n / 4; };
  const char* const words[] = {"abc-1", "ABC-1", "Abc-1", "co-op", "coop", "ZX", "zx", "", "é1", "É1", "q"};
  const auto word = [&] { return std::string(words[rng() % std::size(words)]) + std::to_string(rng() % 3); };

  TVirtArray numbers(0, itemSize == 0 ? 4 : itemSize);
  TStringList texts;
  TIDIndex index;
  const auto count = [&] {
    return itemSize == 0 ? static_cast<uint32_t>(texts.Count()) : numbers.MaxIndex();
  };
  const auto put = [&](uint32_t r, bool insert) {  // r 1-based; past the end appends
    const int32_t halves[2] = {small(12), small(3)};
    const std::string text = word();
    if (itemSize == 0) {
      if (!insert)
        texts.SetStrings(static_cast<int32_t>(r) - 1, text);
      else if (r <= count())
        texts.Insert(static_cast<int32_t>(r) - 1, text);
      else
        texts.Add(text);
    } else if (!insert) {
      numbers.PutItem(r, halves);
    } else if (r <= count()) {
      numbers.Insert(halves, r, 1);
    } else {
      numbers.Append(halves, 1);
    }
  };

  for (int step = 0; step < 400; ++step) {
    const uint32_t op = rng() % 10;
    if (op < 6 || count() == 0) {
      // Now and then more appends than the index keeps unsorted, so that its tail is merged in.
      const int n = step % 100 == 99 ? 5000 : 1 + static_cast<int>(rng() % 40);
      for (int i = 0; i < n; ++i) {
        put(count() + 1, true);
        index.Appended(static_cast<int32_t>(count()));
      }
    } else if (op == 6) {
      put(1 + rng() % count(), false);
      index.Invalidate();
    } else if (op == 7) {
      put(1 + rng() % count(), true);
      index.Invalidate();
    } else if (op == 8) {
      const uint32_t r = 1 + rng() % count();
      if (itemSize == 0)
        texts.Delete(static_cast<int32_t>(r) - 1);
      else
        numbers.Delete(r, 1);
      index.Invalidate();
    } else if (itemSize != 0) {
      numbers.ReDim(count() + 2);  // grown without a report: the index notices by the count
      const int32_t zero[2] = {0, 0};
      numbers.PutItem(count(), zero);
      numbers.PutItem(count() - 1, zero);
    }
    const TVirtArray* list = itemSize == 0 ? nullptr : &numbers;
    for (int32_t low = -4; low < 10; ++low)
      for (int32_t high = -1; high < 3; ++high) {
        const std::string text = word();
        ASSERT_EQ(index.Find(list, &texts, low, high, text), FindRecordByID(list, &texts, low, high, text))
            << "step " << step << ", value " << low << "/" << high << " '" << text << "'";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, SideIndex,
                         ::testing::Values(Kind{"FourByteIntegers", 4}, Kind{"EightByteCodes", 8},
                                           Kind{"Texts", 0}),
                         [](const auto& param) { return std::string(param.param.Name); });

// IDs mostly given in rising order, as they usually are, with a number of places where they fall
// back (and repeats): the store's rising runs are merged, or, past a few dozen, sorted afresh;
// either way every value gets what the plain search gives.
struct Rising {
  const char* Name;
  uint32_t ItemSize;
  int Falls;  // places where the next ID is lower
};

class RisingIDs : public ::testing::TestWithParam<Rising> {};

TEST_P(RisingIDs, AnswersLikeTheLinearSearch) {
  const auto [name, itemSize, falls] = GetParam();
  constexpr int32_t Count = 2000;
  TVirtArray numbers(0, itemSize);
  std::mt19937 rng(97);
  std::vector<int32_t> fallAt;
  for (int i = 0; i < falls; ++i) fallAt.push_back(1 + static_cast<int32_t>(rng() % (Count - 1)));
  int32_t id = 0;
  for (int32_t r = 0; r < Count; ++r) {
    if (std::find(fallAt.begin(), fallAt.end(), r) != fallAt.end())
      id -= static_cast<int32_t>(rng() % 300);
    else if (r % 7 != 0)
      ++id;  // every seventh repeats the ID before it
    const int32_t halves[2] = {id, 0};
    numbers.Append(halves, 1);
  }
  TIDIndex index;
  for (int32_t low = -310; low < Count + 5; ++low)
    for (int32_t high : {0, 1})
      ASSERT_EQ(index.Find(&numbers, nullptr, low, high, ""),
                FindRecordByID(&numbers, nullptr, low, high, ""))
          << "value " << low << "/" << high;
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RisingIDs,
    ::testing::Values(Rising{"FourByteAllRising", 4, 0}, Rising{"FourByteOneFall", 4, 1},
                      Rising{"FourByteFiveFalls", 4, 5}, Rising{"FourByteSixtyThreeFalls", 4, 63},
                      Rising{"FourByteSixtyFourFalls", 4, 64}, Rising{"FourByteManyFalls", 4, 500},
                      Rising{"EightByteFiveFalls", 8, 5}, Rising{"EightByteManyFalls", 8, 500}),
    [](const auto& param) { return std::string(param.param.Name); });

// IDs that never fall are searched in the store itself: appends that go on rising join that
// order, an append that falls back or a replaced ID makes the order anew, and after every step every
// value (present, between two IDs, outside them all) gets what the plain search gives.
TEST(RisingStoreOrder, AnswersLikeTheLinearSearchThroughAppendsAndChanges) {
  for (const uint32_t itemSize : {4u, 8u}) {
    TVirtArray numbers(0, itemSize);
    TIDIndex index;
    int32_t id = 0;
    const auto append = [&](int32_t value) {
      const int32_t halves[2] = {value, 1};
      numbers.Append(halves, 1);
      index.Appended(static_cast<int32_t>(numbers.MaxIndex()));
    };
    const auto check = [&](const char* step) {
      for (int32_t low = -5; low < id + 5; low += low < 400 || low > id - 400 ? 1 : 7)
        for (int32_t high : {0, 1})
          ASSERT_EQ(index.Find(&numbers, nullptr, low, high, ""),
                    FindRecordByID(&numbers, nullptr, low, high, ""))
              << itemSize << "-byte IDs, " << step << ", value " << low << "/" << high;
    };
    for (int r = 0; r < 300; ++r) append(id += 1 + r % 3);
    check("built from rising IDs");
    for (int r = 0; r < 5000; ++r) append(id += 1 + r % 2);
    check("rising appends merged");
    append(id - 7);
    for (int r = 0; r < 5000; ++r) append(++id);
    check("an append fell back");
    // A repeated ID (the lower record is found), and IDs that rise as numbers from negative to
    // positive but not as the keys they are compared by.
    for (const int32_t first : {1, -50}) {
      TVirtArray again(0, itemSize);
      index.Invalidate();
      for (int32_t r = 0; r < 100; ++r) {
        const int32_t halves[2] = {first + 3 * r, 1};
        again.Append(halves, 1);
      }
      const int32_t repeat[2] = {first + 3 * 49, 1};
      again.PutItem(51, repeat);  // record 51 repeats record 50's ID
      for (int32_t low = first - 5; low < first + 310; ++low)
        ASSERT_EQ(index.Find(&again, nullptr, low, 1, ""), FindRecordByID(&again, nullptr, low, 1, ""))
            << itemSize << "-byte IDs from " << first << ", value " << low;
    }
  }
}

// Identity codes spread over all 64 bits, some repeated and some in a close cluster, and IDs of
// the same store given negative: the spans of key values the index cuts its order into hold from
// none to most of the keys, and every value found gets what the plain search gives.
TEST(SpannedOrder, AnswersLikeTheLinearSearchForSpreadAndClusteredKeys) {
  std::mt19937_64 rng(71);
  for (const bool clustered : {false, true}) {
    TVirtArray codes(0, 8);
    std::vector<std::array<int32_t, 2>> present;
    for (int r = 0; r < 3000; ++r) {
      const uint64_t code = clustered && r % 3 != 0 ? 0x7000000000ULL + rng() % 500 : rng();
      std::array<int32_t, 2> halves{static_cast<int32_t>(code), static_cast<int32_t>(code >> 32)};
      if (r % 11 == 5) halves = present[rng() % present.size()];  // a repeat of an earlier code
      present.push_back(halves);
      codes.Append(halves.data(), 1);
    }
    TIDIndex index;
    for (const auto& [low, high] : present)
      ASSERT_EQ(index.Find(&codes, nullptr, low, high, ""), FindRecordByID(&codes, nullptr, low, high, ""))
          << (clustered ? "clustered " : "spread ") << low << "/" << high;
    for (const auto& [low, high] : present)
      for (const int32_t change : {-1, 1})
        ASSERT_EQ(index.Find(&codes, nullptr, low + change, high, ""),
                  FindRecordByID(&codes, nullptr, low + change, high, ""))
            << (clustered ? "clustered " : "spread ") << low + change << "/" << high;
  }
}

}  // namespace
